/* Build-host tool: draws the embedded default layouts' image strips and writes them as RGBA PNGs.
 *
 * One picture per slot of a strip, left to right, in the order of the layouts' Commands lists:
 * working lighting, standby lighting, lighting off, map, controllers, oscilloscope, journal,
 * requests, statistics, reports, schedule, groups, an unused slot, exit, close, close all,
 * settings, full screen, about, save settings, properties. Each picture is drawn on a 16-unit
 * grid scaled to the strip's icon size, with 4x4 samples per pixel for smooth edges.
 *
 * Usage: make_icon_strips <output.png> <icon size> [muted]
 *   muted: the colours a little paler (the second small strip). */
#include "png_writer.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* SLOTS must match both the table in main and the length of the Commands lists. SAMPLES squared
   gives 16 samples per pixel. MAX_SIZE bounds the memory: 21 icons of 64 pixels make a strip of
   1344 by 64. */
enum { SLOTS = 21, SAMPLES = 4, MAX_SIZE = 64 };

/* Channels run from 0 to 1. The colour is not multiplied by its alpha, which is why paint divides
   by the resulting alpha when it mixes. */
typedef struct { double r, g, b, a; } rgba; /* straight alpha */

static int size;         /* pixels per icon */
static int muted;
/* Stored row by row across the whole strip, so one row holds the same line of the 21 icons side by
   side. */
static rgba* canvas;     /* SLOTS * size wide, size high */
/* Advanced by the loop in main and read by paint, so the picture functions draw in local
   coordinates without knowing their place in the strip. */
static int slot;         /* the picture being drawn */

/* Takes 0xRRGGBB. Muting moves each channel a fifth of the way to white: 0 becomes 0.2, which is
   51 as a byte, while 1 stays 1. Alpha is not changed. */
static rgba hex(unsigned v, double a)
{
    rgba c = {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, a};
    if (muted) {
        c.r = c.r * 0.8 + 0.2;
        c.g = c.g * 0.8 + 0.2;
        c.b = c.b * 0.8 + 0.2;
    }
    return c;
}

/* A shape: whether a point of the 16-unit grid lies inside it. */
typedef int (*inside_fn)(const double* p, double x, double y);

/* Paints the shape in the colour over what is there (coverage from the samples). */
static void paint(inside_fn inside, const double* p, rgba color)
{
    /* Pixels per grid unit: 1 at 16 pixels, 1.5 at 24, 2 at 32. */
    const double scale = size / 16.0;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    /* Samples sit at the centres of a 4 by 4 split of the pixel, at offsets 0.125,
                       0.375, 0.625 and 0.875. At size 32, pixel 5 and the first sample give 5.125
                       / 2 = 2.5625 grid units. */
                    const double x = (px + (sx + 0.5) / SAMPLES) / scale;
                    const double y = (py + (sy + 0.5) / SAMPLES) / scale;
                    hits += inside(p, x, y);
                }
            if (!hits)
                continue;
            /* Coverage scales the alpha: 8 hits of 16 with an opaque colour give 0.5, which is
               what softens the edges. */
            const double a = color.a * hits / (double)(SAMPLES * SAMPLES);
            rgba* d = &canvas[py * SLOTS * size + slot * size + px];
            const double out = a + d->a * (1 - a);
            /* A fully transparent colour over an empty pixel gives 0, and the lines below divide
               by this value. */
            if (out <= 0)
                continue;
            /* Mixes by weight and then divides the alpha out. White at 0.5 over opaque black gives
               0.5 with alpha 1; over an empty pixel it gives 0.5 / 0.5 = 1 with alpha 0.5, so a
               soft edge keeps its full colour instead of darkening. */
            d->r = (color.r * a + d->r * d->a * (1 - a)) / out;
            d->g = (color.g * a + d->g * d->a * (1 - a)) / out;
            d->b = (color.b * a + d->b * d->a * (1 - a)) / out;
            d->a = out;
        }
}

/* Shapes. Parameters in grid units. */
static int in_circle(const double* p, double x, double y) /* cx cy r */
{
    return hypot(x - p[0], y - p[1]) <= p[2];
}
/* The width goes inward from the radius: radius 3 and width 0.8 cover distances from 2.2 to 3. */
static int in_ring(const double* p, double x, double y) /* cx cy r width */
{
    const double d = hypot(x - p[0], y - p[1]);
    return d <= p[2] && d >= p[2] - p[3];
}
static int in_box(const double* p, double x, double y) /* left top right bottom radius */
{
    if (x < p[0] || x > p[2] || y < p[1] || y > p[3])
        return 0;
    const double r = p[4];
    /* Moves the point to the nearest one of the box shrunk by the radius; the distance between the
       two decides. For a box from 0 to 10 with radius 2, the point 0.5, 0.5 goes to 2, 2, about
       2.12 away, and is outside the rounded corner. With radius 0 the distance is 0 and the whole
       box counts. */
    const double cx = x < p[0] + r ? p[0] + r : x > p[2] - r ? p[2] - r : x;
    const double cy = y < p[1] + r ? p[1] + r : y > p[3] - r ? p[3] - r : y;
    return hypot(x - cx, y - cy) <= r;
}
static int in_segment(const double* p, double x, double y) /* x0 y0 x1 y1 width */
{
    const double dx = p[2] - p[0], dy = p[3] - p[1];
    const double len2 = dx * dx + dy * dy;
    /* The share of the way along the segment where the point projects. Limiting it to 0 to 1 gives
       round ends that reach half the width beyond the end points; a segment of no length becomes a
       disc instead of dividing by zero. */
    double t = len2 > 0 ? ((x - p[0]) * dx + (y - p[1]) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return hypot(x - (p[0] + t * dx), y - (p[1] + t * dy)) <= p[4] / 2;
}
static int in_triangle(const double* p, double x, double y) /* x0 y0 x1 y1 x2 y2 */
{
    /* Each value tells on which side of one edge the point lies. Inside, no two signs are
       opposite, so the corners may be given in either direction; a zero, on an edge, counts as
       inside. */
    const double d1 = (x - p[2]) * (p[1] - p[3]) - (p[0] - p[2]) * (y - p[3]);
    const double d2 = (x - p[4]) * (p[3] - p[5]) - (p[2] - p[4]) * (y - p[5]);
    const double d3 = (x - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (y - p[1]);
    const int negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}
static int in_gear(const double* p, double x, double y) /* cx cy outer inner hole teeth */
{
    const double dx = x - p[0], dy = y - p[1];
    const double r = hypot(dx, dy);
    if (r < p[4])
        return 0;
    /* The angle taken by one tooth and the gap after it: 45 degrees for 8 teeth. */
    const double step = 2 * M_PI / p[5];
    /* atan2 can be negative and fmod keeps the sign, so a full turn is added first. The first half
       of a step reaches the outer radius, the second half the inner one: with 8 teeth, 10 degrees
       is on a tooth and 30 degrees in a gap. */
    double a = fmod(atan2(dy, dx) + 2 * M_PI, step);
    return r <= (a < step * 0.5 ? p[2] : p[3]);
}

/* These helpers pack their arguments in the order that the matching shape test reads them; the two
   must change together. */
static void circle(double cx, double cy, double r, rgba c) { const double p[] = {cx, cy, r}; paint(in_circle, p, c); }
static void ring(double cx, double cy, double r, double w, rgba c) { const double p[] = {cx, cy, r, w}; paint(in_ring, p, c); }
static void box(double l, double t, double r, double b, double radius, rgba c)
{
    const double p[] = {l, t, r, b, radius};
    paint(in_box, p, c);
}
static void line(double x0, double y0, double x1, double y1, double w, rgba c)
{
    const double p[] = {x0, y0, x1, y1, w};
    paint(in_segment, p, c);
}
static void triangle(double x0, double y0, double x1, double y1, double x2, double y2, rgba c)
{
    const double p[] = {x0, y0, x1, y1, x2, y2};
    paint(in_triangle, p, c);
}
static void framed_box(double l, double t, double r, double b, double radius, rgba fill, rgba edge)
{
    box(l, t, r, b, radius, edge);
    /* The fill is painted over the edge one unit further in, which leaves a border one unit wide.
       The corner radius shrinks by the same unit, 1.5 to 0.5, but not below 0. */
    box(l + 1, t + 1, r - 1, b - 1, radius > 1 ? radius - 1 : 0, fill);
}

/* --- the pictures ----------------------------------------------------------------------------- */

static void bulb(rgba glass, rgba edge)
{
    /* The smaller disc covers the larger except for a rim of 0.9 units; the base is then drawn
       over the lower part of the glass. */
    circle(8, 6.5, 5, edge);
    circle(8, 6.5, 4.1, glass);
    box(5.5, 10, 10.5, 12.2, 0.5, edge);
    box(6, 12.4, 10, 13.4, 0.5, hex(0x707070, 1));
    box(6.8, 13.6, 9.2, 14.6, 0.6, hex(0x505050, 1));
}

static void working_light(void)
{
    const rgba ray = hex(0xF2B705, 1);
    /* The rays come first, so the bulb covers the end of the upper one: its round end reaches down
       to 1.8 while the glass begins at 1.5. */
    line(8, 0.3, 8, 1.3, 1, ray);
    line(1.5, 2.5, 2.4, 3.2, 1, ray);
    line(14.5, 2.5, 13.6, 3.2, 1, ray);
    line(0.3, 7, 1.4, 7, 1, ray);
    line(15.7, 7, 14.6, 7, 1, ray);
    bulb(hex(0xFFE14D, 1), hex(0xC88A00, 1));
    circle(6.5, 5, 1.2, hex(0xFFFFFF, 0.8));
}

static void standby_light(void)
{
    bulb(hex(0xA9C8F0, 1), hex(0x4A74B0, 1));
    circle(6.5, 5, 1.1, hex(0xFFFFFF, 0.7));
    circle(11.5, 3, 2.2, hex(0x2F4F86, 1)); /* a small moon */
    circle(12.4, 2.4, 1.9, hex(0xA9C8F0, 0));
}

static void lights_off(void)
{
    bulb(hex(0xD6D6D6, 1), hex(0x7A7A7A, 1));
    line(2, 2, 14, 14, 1.8, hex(0xD03030, 1));
}

static void map(void)
{
    const rgba edge = hex(0x5C7A3A, 1);
    triangle(1, 3, 5.5, 1.5, 5.5, 13, edge);
    box(1, 3, 5.5, 14.5, 0, hex(0xA8D08D, 1));
    box(5.5, 1.5, 10.5, 13, 0, hex(0xD9EAB8, 1));
    box(10.5, 3, 15, 14.5, 0, hex(0xA8D08D, 1));
    line(5.5, 1.5, 5.5, 13, 0.6, edge);
    line(10.5, 3, 10.5, 14.5, 0.6, edge);
    circle(9, 6, 2.4, hex(0xC62828, 1));
    circle(9, 6, 0.9, hex(0xFFFFFF, 1));
    /* Starts at 7.2, just below the white hole, which ends at 6.9, so the pin's point can be drawn
       last without covering it. */
    triangle(7.2, 7.2, 10.8, 7.2, 9, 11, hex(0xC62828, 1));
}

static void controllers(void)
{
    const rgba pin = hex(0x9E9E9E, 1);
    for (int i = 0; i < 4; ++i) {
        /* Four pins a side, at 4, 6.7, 9.4 and 12.1. They are drawn before the body, which starts
           at 2.5 and hides their inner ends. */
        const double at = 4 + i * 2.7;
        line(at, 0.8, at, 3, 1, pin);
        line(at, 13, at, 15.2, 1, pin);
        line(0.8, at, 3, at, 1, pin);
        line(13, at, 15.2, at, 1, pin);
    }
    framed_box(2.5, 2.5, 13.5, 13.5, 1, hex(0x37474F, 1), hex(0x1B262C, 1));
    circle(5, 5, 0.9, hex(0x90A4AE, 1));
    box(6.5, 7.5, 10.5, 9, 0.3, hex(0x4FC3F7, 1));
}

static void oscilloscope(void)
{
    framed_box(0.8, 1.8, 15.2, 14.2, 1.5, hex(0x12321E, 1), hex(0x555555, 1));
    const rgba grid = hex(0x2E6B43, 1);
    line(8, 3, 8, 13, 0.4, grid);
    line(2, 8, 14, 8, 0.4, grid);
    const rgba trace = hex(0x4CFF7A, 1);
    double px = 2, py = 8;
    for (int i = 1; i <= 24; ++i) {
        /* One and a half periods in 24 short segments of half a unit in x. The sine is subtracted
           because y grows downward, so the trace first rises: at i = 4, x is 4 and y is 8 - 3.6 =
           4.4. */
        const double x = 2 + 12.0 * i / 24, y = 8 - 3.6 * sin((x - 2) / 12 * 2 * M_PI * 1.5);
        line(px, py, x, y, 1.1, trace);
        px = x;
        py = y;
    }
}

static void journal(void)
{
    framed_box(2.5, 1, 13.5, 15, 1, hex(0x2D6CC0, 1), hex(0x1C4683, 1));
    /* Repaints the cover with square corners over the frame's right part, so the dark edge stays
       only to the left of 4.5, like a spine. */
    box(4.5, 1, 13.5, 15, 0, hex(0x2D6CC0, 1));
    line(4.2, 1.5, 4.2, 14.5, 0.8, hex(0x1C4683, 1));
    box(6.5, 3.5, 11.5, 6.5, 0.5, hex(0xF5F5F5, 1));
    line(7.3, 4.6, 10.7, 4.6, 0.5, hex(0x2D6CC0, 1));
    line(7.3, 5.6, 9.7, 5.6, 0.5, hex(0x2D6CC0, 1));
}

static void requests(void)
{
    const rgba dark = hex(0x455A64, 1);
    for (int i = 0; i < 4; ++i) {
        const double y = 2.5 + i * 3.3;
        circle(2.5, y, 1.2, hex(0x26A69A, 1));
        line(5, y, 10.5, y, 1.4, dark);
    }
    line(11.5, 8, 15, 8, 1.6, hex(0xF57C00, 1));
    triangle(13, 5, 16, 8, 13, 11, hex(0xF57C00, 1));
}

static void statistics(void)
{
    line(1.5, 14.5, 15, 14.5, 1, hex(0x424242, 1));
    line(1.5, 1.5, 1.5, 14.5, 1, hex(0x424242, 1));
    /* The three columns end at 14, where the upper side of the axis line lies, and differ in their
       top: heights 6, 10 and 7.5. */
    framed_box(3.5, 8, 6.5, 14, 0.3, hex(0x66BB6A, 1), hex(0x2E7D32, 1));
    framed_box(7.5, 4, 10.5, 14, 0.3, hex(0x42A5F5, 1), hex(0x1565C0, 1));
    framed_box(11.5, 6.5, 14.5, 14, 0.3, hex(0xFFA726, 1), hex(0xE65100, 1));
}

static void document(rgba paper, rgba edge)
{
    box(2.5, 1, 13.5, 15, 0.5, edge);
    box(3.3, 1.8, 12.7, 14.2, 0.2, paper);
    triangle(9.5, 1, 13.5, 5, 13.5, 1, hex(0xFFFFFF, 0));
    triangle(9.5, 1.2, 9.5, 5, 13.3, 5, edge);
    triangle(10.2, 1.8, 10.2, 4.3, 12.7, 4.3, hex(0xE0E0E0, 1));
}

static void reports(void)
{
    document(hex(0xFFFFFF, 1), hex(0x757575, 1));
    const rgba text = hex(0x7986CB, 1);
    /* Lines at 7, 9, 11 and 13; the last stops at 9 instead of 11, like the end of a paragraph. */
    for (int i = 0; i < 4; ++i)
        line(5, 7 + i * 2, i == 3 ? 9 : 11, 7 + i * 2, 0.8, text);
}

static void schedule(void)
{
    circle(8, 8, 7, hex(0x5D4037, 1));
    circle(8, 8, 6, hex(0xFFFDE7, 1));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        /* Twelve marks, 30 degrees apart. For i = 0, 3, 6 and 9 the remainder is 0 and the mark is
           the larger one. */
        circle(8 + 4.9 * cos(a), 8 + 4.9 * sin(a), i % 3 ? 0.3 : 0.55, hex(0x5D4037, 1));
    }
    line(8, 8, 8, 3.8, 1.1, hex(0x3E2723, 1));
    line(8, 8, 11, 9.5, 1.1, hex(0x3E2723, 1));
    circle(8, 8, 0.9, hex(0xD84315, 1));
}

static void groups(void)
{
    const double at[3][2] = {{4.5, 5}, {11.5, 5}, {8, 11}};
    const unsigned colors[3] = {0xFFD54F, 0xFFB74D, 0xFFE082};
    /* The links are drawn first so that the discs cover their ends. The centres are about 7 units
       apart and the discs 6.4 wide, so they do not touch. */
    line(4.5, 5, 11.5, 5, 0.8, hex(0x8D6E63, 1));
    line(4.5, 5, 8, 11, 0.8, hex(0x8D6E63, 1));
    line(11.5, 5, 8, 11, 0.8, hex(0x8D6E63, 1));
    for (int i = 0; i < 3; ++i) {
        circle(at[i][0], at[i][1], 3.2, hex(0xA1887F, 1));
        circle(at[i][0], at[i][1], 2.5, hex(colors[i], 1));
    }
}

static void exit_door(void)
{
    framed_box(1.5, 1, 9.5, 15, 0.5, hex(0x8D6E63, 1), hex(0x4E342E, 1));
    circle(7.5, 8, 0.8, hex(0xFFD54F, 1));
    line(8.5, 8, 13.5, 8, 1.6, hex(0xD32F2F, 1));
    triangle(12, 5, 15.5, 8, 12, 11, hex(0xD32F2F, 1));
}

static void window_box(double l, double t, double r, double b)
{
    framed_box(l, t, r, b, 0.5, hex(0xFFFFFF, 1), hex(0x546E7A, 1));
    /* The title strip has the colour of the frame and is painted over the top of the white box. */
    box(l, t, r, t + 2.5, 0.5, hex(0x546E7A, 1));
}

static void cross(double cx, double cy, double half)
{
    line(cx - half, cy - half, cx + half, cy + half, 1.6, hex(0xD32F2F, 1));
    line(cx - half, cy + half, cx + half, cy - half, 1.6, hex(0xD32F2F, 1));
}

static void close_window(void)
{
    window_box(1, 2, 15, 14);
    cross(8, 8.7, 2.8);
}

static void close_all(void)
{
    window_box(4, 1, 15, 11);
    /* The front window is painted second and covers part of the one behind; the cross belongs to
       the front one. */
    window_box(1, 5, 12, 15);
    cross(6.5, 10.5, 2.2);
}

static void settings(void)
{
    const double p[] = {8, 8, 7.3, 5.6, 2.3, 8};
    paint(in_gear, p, hex(0x546E7A, 1));
    /* The same gear with smaller radii and a larger hole, so the darker one shows as a rim. The
       ring after it covers 2.2 to 3.0 and with that both hole edges, at 2.3 and 2.9. */
    const double q[] = {8, 8, 6.4, 4.8, 2.9, 8};
    paint(in_gear, q, hex(0x90A4AE, 1));
    ring(8, 8, 3, 0.8, hex(0x37474F, 1));
}

static void full_screen(void)
{
    box(3.5, 3.5, 12.5, 12.5, 0.5, hex(0xBBDEFB, 1));
    const rgba arrow = hex(0x1565C0, 1);
    const double corners[4][2] = {{1, 1}, {15, 1}, {1, 15}, {15, 15}};
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0], y = corners[i][1];
        /* Signs that point from the corner to the middle, so one set of offsets serves the four
           arrows. For the corner 15, 1 they are -1 and 1, and the shaft runs from 14.5, 1.5 to
           10.5, 5.5. */
        const double sx = x < 8 ? 1 : -1, sy = y < 8 ? 1 : -1;
        line(x + sx * 0.5, y + sy * 0.5, x + sx * 4.5, y + sy * 4.5, 1.3, arrow);
        triangle(x, y, x + sx * 4.5, y, x, y + sy * 4.5, arrow);
    }
}

static void about(void)
{
    circle(8, 8, 7.2, hex(0x0D47A1, 1));
    circle(8, 8, 6.4, hex(0x1E88E5, 1));
    circle(8, 4.5, 1.2, hex(0xFFFFFF, 1));
    box(6.9, 6.8, 9.1, 12.5, 0.4, hex(0xFFFFFF, 1));
}

static void save_settings(void)
{
    framed_box(1.5, 1.5, 14.5, 14.5, 1, hex(0x3949AB, 1), hex(0x1A237E, 1));
    box(4, 1.5, 12, 6, 0, hex(0xE8EAF6, 1));
    box(9.5, 2.3, 11, 5.2, 0, hex(0x3949AB, 1));
    box(3.5, 8.5, 12.5, 14.5, 0.3, hex(0xFFFFFF, 1));
    line(5, 10.5, 11, 10.5, 0.6, hex(0x9FA8DA, 1));
    line(5, 12.5, 11, 12.5, 0.6, hex(0x9FA8DA, 1));
}

static void properties(void)
{
    framed_box(1.5, 1, 12.5, 15, 0.6, hex(0xFAFAFA, 1), hex(0x616161, 1));
    for (int i = 0; i < 4; ++i) {
        const double y = 4 + i * 3;
        box(3.2, y - 0.8, 4.8, y + 0.8, 0.2, hex(0x43A047, 1));
        line(6, y, 11, y, 0.8, hex(0x757575, 1));
    }
    line(15, 4, 9.5, 13, 1.8, hex(0xF9A825, 1));
    triangle(8.7, 12.4, 10.4, 13.5, 8.4, 15, hex(0x5D4037, 1));
}

/* Draws nothing but keeps its place in the table, so the slot stays transparent and the pictures
   after it keep their numbers. */
static void unused(void) {}

/* Returns 2 for wrong arguments, 1 when memory or the writing fails and 0 on success, so a build
   step can stop on failure. */
int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s <output.png> <icon size> [muted]\n", argv[0]);
        return 2;
    }
    size = atoi(argv[2]);
    muted = argc > 3 && strcmp(argv[3], "muted") == 0;
    /* Also catches text that is not a number, for which atoi gives 0. The upper limit keeps the
       products used for the buffers small. */
    if (size < 8 || size > MAX_SIZE) {
        fprintf(stderr, "icon size %d out of range\n", size);
        return 2;
    }
    /* The order is a contract with the layouts' Commands lists: moving an entry gives commands the
       wrong picture. A new picture needs SLOTS raised as well. */
    void (*const pictures[SLOTS])(void) = {
        working_light, standby_light, lights_off, map, controllers, oscilloscope, journal,
        requests, statistics, reports, schedule, groups, unused, exit_door, close_window,
        close_all, settings, full_screen, about, save_settings, properties,
    };
    /* Zeroed memory means transparent pixels, which paint relies on as its starting point. */
    canvas = calloc((size_t)SLOTS * size * size, sizeof(rgba));
    unsigned char* bytes = malloc((size_t)SLOTS * size * size * 4);
    if (!canvas || !bytes)
        return 1;
    for (slot = 0; slot < SLOTS; ++slot)
        pictures[slot]();
    for (size_t i = 0; i < (size_t)SLOTS * size * size; ++i) {
        const rgba c = canvas[i];
        /* Rounds to the nearest byte, so 0.5 becomes 128. The colour is written without
           multiplying by alpha, the form in which PNG stores it. */
        bytes[4 * i] = (unsigned char)lround(c.r * 255);
        bytes[4 * i + 1] = (unsigned char)lround(c.g * 255);
        bytes[4 * i + 2] = (unsigned char)lround(c.b * 255);
        bytes[4 * i + 3] = (unsigned char)lround(c.a * 255);
    }
    const int failed = write_png(argv[1], bytes, (unsigned)(SLOTS * size), (unsigned)size, 4);
    free(bytes);
    free(canvas);
    return failed ? 1 : 0;
}
