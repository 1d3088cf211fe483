/* Build-host tool: draws the shell's default splash picture and writes it as an RGBA PNG.
 *
 * A white card with rounded corners and a soft shadow (the only translucent pixels) on a fully
 * transparent field. Its upper part is a night harbour: sky, moon, stars, a lighthouse with its
 * beam, and the water line as a wave; the lower part is plain light paper on which the splash
 * window draws its labels and progress texts in black (the boxes of the default settings lie at
 * x 24 to 456, y 150 to 274, where the card is opaque). */
#include "paint_colors.h"
#include "png_writer.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

enum { WIDTH = 480, HEIGHT = 300 };

/* The card inside the picture; the margin holds the shadow. */
static const double card_left = 8, card_top = 6, card_right = 472, card_bottom = 292, card_radius = 12;

typedef struct { double r, g, b, a; } rgba; /* premultiplied */

static rgba canvas[HEIGHT][WIDTH];

/* Signed distance from a point to a rounded rectangle (negative inside). */
static double rounded_rect_distance(double x, double y, double l, double t, double r, double b, double radius)
{
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double hx = (r - l) / 2 - radius, hy = (b - t) / 2 - radius;
    const double qx = fabs(x - cx) - hx, qy = fabs(y - cy) - hy;
    const double ox = qx > 0 ? qx : 0, oy = qy > 0 ? qy : 0;
    const double inside = qx > qy ? qx : qy;
    return sqrt(ox * ox + oy * oy) + (inside < 0 ? inside : 0) - radius;
}

static double circle_distance(double x, double y, double cx, double cy, double radius)
{
    return hypot(x - cx, y - cy) - radius;
}


/* Inside a convex polygon whose corners run clockwise on the screen. */
static int inside_convex(const double (*pts)[2], int n, double x, double y)
{
    for (int i = 0; i < n; ++i) {
        const double* a = pts[i];
        const double* b = pts[(i + 1) % n];
        if ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0)
            return 0;
    }
    return 1;
}

/* Coverage of pixel (px, py) by a convex polygon, 4 x 4 samples. */
static double polygon_coverage(const double (*pts)[2], int n, int px, int py)
{
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            hits += inside_convex(pts, n, px + (sx + 0.5) / 4, py + (sy + 0.5) / 4);
    return hits / 16.0;
}

/* The water line: the sky above, the paper below. */
static double water_line(double x) { return 132 + 3.5 * sin(x / 41.0 + 0.6) + 1.8 * sin(x / 17.0 + 2.1); }
/* The crest of the far swell, between sky and water line. */
static double swell_line(double x) { return 117 + 3.0 * sin(x / 29.0 + 1.3) + 2.0 * sin(x / 13.0); }

/* Fraction of the pixel at (px, py) that lies below a curve. */
static double below(double (*curve)(double), int px, int py)
{
    return clamp01(py + 1 - curve(px + 0.5));
}

/* Stars: fixed pseudo-random places, so that every build draws the same picture. */
enum { STAR_COUNT = 70 };
static double stars[STAR_COUNT][4]; /* x, y, radius, brightness */

static void place_stars(void)
{
    unsigned long seed = 20240611UL;
    int placed = 0;
    while (placed < STAR_COUNT) {
        double v[4];
        for (int i = 0; i < 4; ++i) {
            seed = seed * 1103515245UL + 12345UL;
            v[i] = ((seed >> 8) & 0xFFFF) / 65535.0;
        }
        const double x = card_left + 10 + v[0] * (card_right - card_left - 20);
        const double y = card_top + 8 + v[1] * v[1] * 96; /* denser towards the top */
        if (hypot(x - 92, y - 50) < 34 || (x > 380 && x < 430 && y > 36))
            continue; /* not on the moon's halo or the lighthouse */
        stars[placed][0] = x;
        stars[placed][1] = y;
        stars[placed][2] = 0.35 + 0.75 * v[2] * v[2];
        stars[placed][3] = 0.35 + 0.65 * v[3];
        ++placed;
    }
}

/* The colour of the card at a pixel (opaque). */
static rgb card_colour(int px, int py)
{
    const double x = px + 0.5, y = py + 0.5;

    /* Paper: white fading to a cool light grey at the bottom. */
    rgb colour = mix(hex(0xFFFFFF), hex(0xEDF1F6), smoothstep(140, card_bottom, y));

    /* Sky with the moon's halo. */
    rgb sky = mix(hex(0x081326), hex(0x1A4570), smoothstep(card_top, 128, y));
    const double moon_x = 92, moon_y = 50;
    const double halo = exp(-pow(hypot(x - moon_x, y - moon_y) / 52.0, 2));
    sky = mix(sky, hex(0x4B74A3), 0.55 * halo);

    for (int i = 0; i < STAR_COUNT; ++i) {
        const double d = circle_distance(x, y, stars[i][0], stars[i][1], stars[i][2]);
        if (d < 1.5)
            sky = mix(sky, hex(0xFFFFFF), stars[i][3] * clamp01(0.6 - d));
    }

    /* Crescent moon: a disc with an offset disc taken away. */
    const double crescent = fmax(circle_distance(x, y, moon_x, moon_y, 17),
                                 -circle_distance(x, y, moon_x + 8, moon_y - 5, 15));
    sky = mix(sky, hex(0xF7ECC9), coverage(crescent));

    /* Lighthouse beams, behind the tower: a long one to the left, a faint short one to the right. */
    const double lamp_x = 404, lamp_y = 55;
    {
        const double dx = lamp_x - x, dy = y - lamp_y;
        if (dx > 0) {
            const double spread = fabs(dy + dx * 0.04) / (2 + dx * 0.17);
            const double strength = (1 - smoothstep(0.55, 1.0, spread)) * (1 - smoothstep(40, 260, dx));
            sky = mix(sky, hex(0xFFE6A3), 0.38 * strength);
        } else {
            const double spread = fabs(dy - dx * 0.05) / (2 - dx * 0.16);
            const double strength = (1 - smoothstep(0.55, 1.0, spread)) * (1 - smoothstep(10, 80, -dx));
            sky = mix(sky, hex(0xFFE6A3), 0.22 * strength);
        }
        sky = mix(sky, hex(0xFFF1C4), 0.5 * exp(-pow(hypot(x - lamp_x, y - lamp_y) / 10.0, 2)));
    }

    /* Tower: white with two red bands, then gallery, lantern and roof. */
    static const double tower[4][2] = {{398, 68}, {410, 68}, {415, 118}, {393, 118}};
    const double tower_cover = polygon_coverage(tower, 4, px, py);
    if (tower_cover > 0) {
        const int band = (py >= 79 && py < 87) || (py >= 98 && py < 106);
        rgb wall = band ? hex(0xC4443B) : hex(0xEEF1F5);
        wall = mix(wall, hex(0x7D8CA3), 0.35 * smoothstep(398, 414, x)); /* shade the far side */
        sky = mix(sky, wall, tower_cover);
    }
    static const double gallery[4][2] = {{394, 64}, {414, 64}, {414, 68}, {394, 68}};
    sky = mix(sky, hex(0x0B1B30), polygon_coverage(gallery, 4, px, py));
    static const double lantern[4][2] = {{398, 50}, {410, 50}, {410, 64}, {398, 64}};
    sky = mix(sky, hex(0xFFD872), polygon_coverage(lantern, 4, px, py));
    static const double roof[3][2] = {{404, 40}, {412, 50}, {396, 50}};
    sky = mix(sky, hex(0x0B1B30), polygon_coverage(roof, 3, px, py));

    /* The far swell, then the near water line down to the paper with a light crest. */
    sky = mix(sky, mix(hex(0x1E5683), hex(0x2D6E9A), smoothstep(114, 136, y)), below(swell_line, px, py));

    /* Rocks under the lighthouse, standing out of the swell: a few overlapping boulders. */
    static const double boulders[][4] = {{404, 129, 31, 9}, {389, 124, 13, 7}, {419, 125, 15, 6}, {432, 129, 10, 5}};
    double rock = 1e9;
    for (size_t i = 0; i < sizeof boulders / sizeof boulders[0]; ++i) {
        const double* b = boulders[i];
        rock = fmin(rock, (hypot((x - b[0]) / b[2], (y - b[1]) / b[3]) - 1) * b[3]);
    }
    sky = mix(sky, mix(hex(0x0B1B30), hex(0x1A3150), smoothstep(118, 132, y)), coverage(rock));
    const double crest = below(water_line, px, py - 2) - below(water_line, px, py);
    sky = mix(sky, hex(0x8EC3E2), clamp01(crest));

    colour = mix(sky, colour, below(water_line, px, py));

    /* A hair line between the names and the progress texts. */
    if (py == 223 && x >= 24 && x <= 456)
        colour = mix(colour, hex(0xD3DBE6), 1);

    /* Border just inside the card's edge. */
    const double edge = rounded_rect_distance(x, y, card_left, card_top, card_right, card_bottom, card_radius);
    colour = mix(colour, hex(0xB9C6D6), clamp01(1 - fabs(edge + 0.5)) * smoothstep(100, 140, y));
    return colour;
}

static void paint(void)
{
    for (int py = 0; py < HEIGHT; ++py)
        for (int px = 0; px < WIDTH; ++px) {
            const double x = px + 0.5, y = py + 0.5;

            /* Shadow: black, strongest right under the card, gone within about 8 pixels. */
            const double shadow_distance =
                rounded_rect_distance(x, y, card_left, card_top + 2, card_right, card_bottom + 2, card_radius);
            const double shadow = 0.30 * exp(-pow(fmax(shadow_distance + 1, 0) / 3.6, 2));
            rgba pixel = {0, 0, 0, shadow};

            const double card = coverage(
                rounded_rect_distance(x, y, card_left, card_top, card_right, card_bottom, card_radius));
            if (card > 0) {
                const rgb c = card_colour(px, py);
                pixel.r = c.r * card + pixel.r * (1 - card);
                pixel.g = c.g * card + pixel.g * (1 - card);
                pixel.b = c.b * card + pixel.b * (1 - card);
                pixel.a = card + pixel.a * (1 - card);
            }
            canvas[py][px] = pixel;
        }
}

static unsigned char to_byte(double v) { return (unsigned char)(clamp01(v) * 255 + 0.5); }

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    place_stars();
    paint();

    static unsigned char pixels[HEIGHT][WIDTH][4];
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const rgba p = canvas[y][x];
            const unsigned char alpha = to_byte(p.a);
            /* Straight alpha in the file; fully transparent pixels are black. */
            pixels[y][x][0] = alpha ? to_byte(p.r / p.a) : 0;
            pixels[y][x][1] = alpha ? to_byte(p.g / p.a) : 0;
            pixels[y][x][2] = alpha ? to_byte(p.b / p.a) : 0;
            pixels[y][x][3] = alpha;
        }
    if (write_png(argv[1], &pixels[0][0][0], WIDTH, HEIGHT, 4) != 0) {
        fprintf(stderr, "%s: cannot write the picture\n", argv[1]);
        return 1;
    }
    return 0;
}
