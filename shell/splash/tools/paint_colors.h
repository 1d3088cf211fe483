/* Colour and shape helpers of the build-host picture painters. */
#ifndef HB_PAINT_COLORS_H
#define HB_PAINT_COLORS_H

typedef struct { double r, g, b; } rgb;

static inline double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
static inline double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
static inline rgb hex(unsigned v)
{
    rgb c = {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
    return c;
}
static inline rgb mix(rgb a, rgb b, double t)
{
    rgb c = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    return c;
}
/* Coverage of a pixel by a shape given as a signed distance at its centre (one-pixel ramp). */
static inline double coverage(double distance) { return clamp01(0.5 - distance); }

#endif
