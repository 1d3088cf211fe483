/* Build-host tool: packs a settings text into the form the program embeds as its default:
   "!CMP", the plain size and the packed size (both 32-bit little-endian), then a zlib stream. */
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

/* Shifting byte by byte keeps the file's order independent of the build host's. A value of 300
   (0x12C) is written as 2C 01 00 00. */
static void put_u32le(unsigned char* out, unsigned long value)
{
    out[0] = (unsigned char)(value & 0xFF);
    out[1] = (unsigned char)((value >> 8) & 0xFF);
    out[2] = (unsigned char)((value >> 16) & 0xFF);
    out[3] = (unsigned char)((value >> 24) & 0xFF);
}

static unsigned char* read_whole(const char* path, unsigned long* size)
{
    FILE* in = fopen(path, "rb");
    if (!in)
        return NULL;
    unsigned long capacity = 1 << 16, length = 0;
    unsigned char* data = malloc(capacity);
    size_t got;
    while (data && (got = fread(data + length, 1, capacity - length, in)) > 0) {
        length += (unsigned long)got;
        /* A full buffer is doubled at once, because asking fread for zero bytes would look like
           the end of the file. A file of 65536 bytes grows the buffer to 131072 before the next
           read returns 0. */
        if (length == capacity) {
            unsigned char* larger = realloc(data, capacity *= 2);
            /* A failed realloc leaves the old block allocated, so it is freed here; the null then
               ends the loop and reaches the caller as failure. */
            if (!larger)
                free(data);
            data = larger;
        }
    }
    if (ferror(in)) {
        free(data);
        data = NULL;
    }
    fclose(in);
    *size = length;
    return data;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s <settings.xml> <packed output>\n", argv[0]);
        return 2;
    }
    unsigned long plain_size = 0;
    unsigned char* plain = read_whole(argv[1], &plain_size);
    if (!plain) {
        perror(argv[1]);
        return 1;
    }
    /* Goes into compress2 as the room available and comes back as the size used, so the header can
       be filled only afterwards. */
    uLongf packed_size = compressBound(plain_size);
    unsigned char* packed = malloc(12 + packed_size);
    if (!packed || compress2(packed + 12, &packed_size, plain, plain_size, Z_BEST_COMPRESSION) != Z_OK) {
        fprintf(stderr, "%s: compression failed\n", argv[1]);
        return 1;
    }
    packed[0] = '!';
    packed[1] = 'C';
    packed[2] = 'M';
    packed[3] = 'P';
    put_u32le(packed + 4, plain_size);
    put_u32le(packed + 8, packed_size);

    FILE* out = fopen(argv[2], "wb");
    /* fclose is checked too, since buffered data may fail to reach the disk only then. A partial
       output is removed. */
    if (!out || fwrite(packed, 1, 12 + packed_size, out) != 12 + packed_size || fclose(out) != 0) {
        perror(argv[2]);
        remove(argv[2]);
        return 1;
    }
    free(packed);
    free(plain);
    return 0;
}
