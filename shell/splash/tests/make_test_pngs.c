/* Build-host tool: the small pictures the splash tests load, with contents the tests know.
 *   alpha.png   64 x 48 RGBA: colour (200, 100, 50), alpha 128 everywhere.
 *   opaque.png  64 x 48 RGB: the left half black, the right half (90, 160, 220). */
#include "png_writer.h"

#include <stdio.h>
#include <string.h>

enum { W = 64, H = 48 };

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s <alpha.png> <opaque.png>\n", argv[0]);
        return 2;
    }
    static unsigned char alpha[H][W][4], opaque[H][W][3];
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            alpha[y][x][0] = 200;
            alpha[y][x][1] = 100;
            alpha[y][x][2] = 50;
            alpha[y][x][3] = 128;
            const int right = x >= W / 2;
            opaque[y][x][0] = right ? 90 : 0;
            opaque[y][x][1] = right ? 160 : 0;
            opaque[y][x][2] = right ? 220 : 0;
        }
    if (write_png(argv[1], &alpha[0][0][0], W, H, 4) != 0 || write_png(argv[2], &opaque[0][0][0], W, H, 3) != 0) {
        fprintf(stderr, "cannot write the test pictures\n");
        return 1;
    }
    return 0;
}
