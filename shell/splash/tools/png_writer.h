/* Build-host helper: writes 8-bit RGB or RGBA pictures as PNG files (zlib from the build machine). */
#ifndef HB_PNG_WRITER_H
#define HB_PNG_WRITER_H

#ifdef __cplusplus
extern "C" {
#endif

/* `pixels` holds `height` rows of `width` pixels, `channels` bytes each (3: RGB, 4: RGBA with
   straight alpha), top row first. Answers 0 on success. */
int write_png(const char* path, const unsigned char* pixels, unsigned width, unsigned height, unsigned channels);

#ifdef __cplusplus
}
#endif

#endif
