/* Build-host tool: draws the pictures of the shell's dialogs and writes them as PNG files.
 *
 *   make_banners <long-operation banner> <settings picture>
 *
 * The long-operation banner (opaque, 360 x 48) is the strip above the long-operation window's
 * client area; its width sets the window's. A night-blue field that lightens to the right, a
 * band of soft swells along its bottom and, at the left, an hourglass in a ring. The settings
 * picture (61 x 61, with alpha) stands in the settings dialog's white header: a blue gear. */
#include "paint_colors.h"
#include "png_writer.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static unsigned char byte_of(double v) { return (unsigned char)lround(clamp01(v) * 255); }

/* --- long-operation banner ------------------------------------------------------------------ */

enum { BANNER_W = 360, BANNER_H = 48 };

/* Signed distance to a segment of the given half-thickness. */
static double segment_distance(double x, double y, double ax, double ay, double bx, double by, double half)
{
    const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    double t = (px * dx + py * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return hypot(px - t * dx, py - t * dy) - half;
}

static rgb banner_colour(double x, double y)
{
    rgb colour = mix(hex(0x0E2341), hex(0x2F6E9E), smoothstep(0, BANNER_W, x));
    colour = mix(colour, hex(0x0A1A30), 0.35 * smoothstep(BANNER_H * 0.2, 0, y));
    /* Two swells along the bottom, the nearer one lighter. */
    const double far = 36 + 2.5 * sin(x / 23.0 + 0.4) + 1.5 * sin(x / 9.0);
    const double near = 41 + 2.0 * sin(x / 31.0 + 2.0) + 1.2 * sin(x / 11.0 + 1.0);
    colour = mix(colour, hex(0x2B628F), 0.7 * clamp01(y + 0.5 - far));
    colour = mix(colour, hex(0x3F86B5), 0.8 * clamp01(y + 0.5 - near));
    colour = mix(colour, hex(0x9CCBE6), 0.5 * clamp01(1 - fabs(y + 0.5 - near)));

    /* A ring with an hourglass inside, at the left. */
    const double cx = 26, cy = 23, radius = 15;
    const double ring = fabs(hypot(x - cx, y - cy) - radius) - 1.4;
    colour = mix(colour, hex(0xE9F1F8), coverage(ring));
    const double frame = fmin(segment_distance(x, y, cx - 6, cy - 9, cx + 6, cy - 9, 1.0),
                              segment_distance(x, y, cx - 6, cy + 9, cx + 6, cy + 9, 1.0));
    const double sides = fmin(segment_distance(x, y, cx - 5, cy - 8, cx + 5, cy + 8, 0.9),
                              segment_distance(x, y, cx + 5, cy - 8, cx - 5, cy + 8, 0.9));
    colour = mix(colour, hex(0xE9F1F8), coverage(fmin(frame, sides)));
    /* Sand: the lower bulb filled, a grain falling through the neck. */
    if (y > cy + 3 && fabs(x - cx) < (y - cy) * 5.0 / 8.0 - 1.0 && y < cy + 8)
        colour = mix(colour, hex(0xF3C76B), 0.9);
    colour = mix(colour, hex(0xF3C76B), coverage(hypot(x - cx, y - cy - 0.5) - 0.9));
    return colour;
}

static int write_banner(const char* path)
{
    unsigned char* pixels = malloc(BANNER_W * BANNER_H * 3);
    if (!pixels)
        return 1;
    for (int py = 0; py < BANNER_H; ++py)
        for (int px = 0; px < BANNER_W; ++px) {
            /* 3 x 3 samples per pixel. */
            rgb sum = {0, 0, 0};
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    const rgb c = banner_colour(px + (sx + 0.5) / 3, py + (sy + 0.5) / 3);
                    sum.r += c.r / 9;
                    sum.g += c.g / 9;
                    sum.b += c.b / 9;
                }
            unsigned char* p = pixels + (py * BANNER_W + px) * 3;
            p[0] = byte_of(sum.r);
            p[1] = byte_of(sum.g);
            p[2] = byte_of(sum.b);
        }
    const int result = write_png(path, pixels, BANNER_W, BANNER_H, 3);
    free(pixels);
    return result;
}

/* --- settings picture ----------------------------------------------------------------------- */

enum { GEAR_SIZE = 61 };

/* Signed distance to a gear of 8 teeth with a hole. */
static double gear_distance(double x, double y)
{
    const double cx = 30.5, cy = 30.5;
    const double dx = x - cx, dy = y - cy;
    const double r = hypot(dx, dy), a = atan2(dy, dx);
    /* Teeth: the outline's radius alternates between 21 and 27 with soft flanks. */
    const double tooth = 0.5 + 0.5 * cos(8 * a);
    const double outline = 21 + 6 * smoothstep(0.35, 0.65, tooth);
    const double body = r - outline;
    const double hole = 8.5 - r;
    return fmax(body, hole);
}

static int write_gear(const char* path)
{
    unsigned char pixels[GEAR_SIZE * GEAR_SIZE * 4];
    for (int py = 0; py < GEAR_SIZE; ++py)
        for (int px = 0; px < GEAR_SIZE; ++px) {
            double alpha = 0;
            rgb sum = {0, 0, 0};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double x = px + (sx + 0.5) / 4, y = py + (sy + 0.5) / 4;
                    const double cover = coverage(gear_distance(x, y) * 4); /* a quarter-pixel ramp per sample */
                    /* Lit from the top left: a light rim and a darker lower right. */
                    rgb c = mix(hex(0x5C9BD1), hex(0x1F4F86), smoothstep(5, 56, x + y - 30));
                    const double rim = clamp01(1 - fabs(gear_distance(x, y) + 1.2) / 1.2);
                    c = mix(c, hex(0xA9CFEE), 0.45 * rim);
                    alpha += cover / 16;
                    sum.r += c.r * cover / 16;
                    sum.g += c.g * cover / 16;
                    sum.b += c.b * cover / 16;
                }
            unsigned char* p = pixels + (py * GEAR_SIZE + px) * 4;
            p[0] = byte_of(alpha > 0 ? sum.r / alpha : 0);
            p[1] = byte_of(alpha > 0 ? sum.g / alpha : 0);
            p[2] = byte_of(alpha > 0 ? sum.b / alpha : 0);
            p[3] = byte_of(alpha);
        }
    return write_png(path, pixels, GEAR_SIZE, GEAR_SIZE, 4);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: make_banners <long-operation banner> <settings picture>\n");
        return 2;
    }
    if (write_banner(argv[1]) != 0 || write_gear(argv[2]) != 0) {
        fprintf(stderr, "make_banners: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
