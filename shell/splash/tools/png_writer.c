/* Build-host helper: a minimal PNG encoder (signature, IHDR, one IDAT, IEND; filter "none"). */
#include "png_writer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

/* PNG stores integers most significant byte first. Shifting gives that order on a host of either
   byte order: 800 (0x320) becomes 00 00 03 20. */
static void put_u32be(unsigned char* out, unsigned long value)
{
    out[0] = (unsigned char)((value >> 24) & 0xFF);
    out[1] = (unsigned char)((value >> 16) & 0xFF);
    out[2] = (unsigned char)((value >> 8) & 0xFF);
    out[3] = (unsigned char)(value & 0xFF);
}

/* One chunk: length, type, data, and the CRC over type and data. */
static int write_chunk(FILE* out, const char type[4], const unsigned char* data, unsigned long length)
{
    unsigned char word[4];
    put_u32be(word, length);
    /* This call only fetches the start value; the running CRC then takes in the type and the data,
       but not the length. */
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, (const Bytef*)type, 4);
    /* IEND has no data. With a null buffer crc32 would return the start value again and lose the
       CRC of the type. */
    if (length)
        crc = crc32(crc, data, (uInt)length);
    if (fwrite(word, 1, 4, out) != 4 || fwrite(type, 1, 4, out) != 4)
        return -1;
    if (length && fwrite(data, 1, length, out) != length)
        return -1;
    put_u32be(word, crc);
    return fwrite(word, 1, 4, out) == 4 ? 0 : -1;
}

int write_png(const char* path, const unsigned char* pixels, unsigned width, unsigned height, unsigned channels)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    /* Refused before anything is allocated or the file at `path` is touched. */
    if ((channels != 3 && channels != 4) || width == 0 || height == 0)
        return -1;

    /* Every row starts with its filter type byte (0: none). */
    const unsigned long row = (unsigned long)width * channels;
    /* A 2x3 RGB picture has rows of 6 bytes, so (6 + 1) * 3 = 21 bytes go into the compressor. */
    const unsigned long raw_size = (row + 1) * height;
    unsigned char* raw = malloc(raw_size);
    /* Worst-case size for the buffer; compress2 replaces it with the size really used, which
       becomes the IDAT length. */
    uLongf packed_size = compressBound(raw_size);
    unsigned char* packed = malloc(packed_size);
    int result = -1;
    if (raw && packed) {
        for (unsigned y = 0; y < height; ++y) {
            raw[y * (row + 1)] = 0;
            memcpy(raw + y * (row + 1) + 1, pixels + y * row, row);
        }
        if (compress2(packed, &packed_size, raw, raw_size, Z_BEST_COMPRESSION) == Z_OK) {
            unsigned char header[13];
            put_u32be(header, width);
            put_u32be(header + 4, height);
            header[8] = 8;                        /* bits per channel */
            header[9] = channels == 4 ? 6 : 2;    /* colour type: RGBA or RGB */
            header[10] = header[11] = header[12] = 0;
            FILE* out = fopen(path, "wb");
            if (out) {
                result = fwrite(signature, 1, 8, out) == 8 && write_chunk(out, "IHDR", header, 13) == 0 &&
                                 write_chunk(out, "IDAT", packed, packed_size) == 0 &&
                                 write_chunk(out, "IEND", NULL, 0) == 0
                             ? 0
                             : -1;
                /* Buffered bytes may reach the disk only here, so a failed close counts as a
                   failed write. */
                if (fclose(out) != 0)
                    result = -1;
                /* A truncated picture must not stay behind and pass for a finished one. */
                if (result != 0)
                    remove(path);
            }
        }
    }
    free(raw);
    free(packed);
    return result;
}
