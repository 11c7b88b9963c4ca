/*
 * Turns PNG or JPEG bytes into top-first RGBA rows and packs RGBA rows back into PNG. decode()
 * empties the result, picks a decoder from the leading bytes and passes on its verdict, with a
 * reason in *error when the caller gave one. Both decoders read the header first and check the
 * declared size before they allocate pixels. The PNG path reports failure by return values, while
 * the JPEG path leaves libjpeg through a long jump, which dictates the order of its set-up.
 */
#include "render/ImageCodec.h"

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// Huge declared sizes (a hostile or broken download) are refused before
// any allocation: at most 8192 a side and 16 M pixels (64 MB of RGBA).
constexpr uint32_t kMaxSide = 8192;
// Both limits apply: 8192 x 2048 is exactly 16,777,216 pixels and passes, while 8192 x 2049 is
// refused although each side is allowed.
constexpr uint64_t kMaxPixels = 4096ull * 4096ull;

// Zero sides are refused too. The product is taken in 64 bits so that it cannot wrap before the
// comparison.
bool sizeAllowed(uint32_t w, uint32_t h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && static_cast<uint64_t>(w) * h <= kMaxPixels;
}

// The libjpeg error manager extended with the decoder's own state. base must stay the first
// member, because the callbacks get only a pointer to it and cast that back to JpegError.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

// Replaces libjpeg's default handler, which ends the process. libjpeg requires that this function
// never returns, so it stores the text and jumps back to the setjmp in decodeJpeg.
void onJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are quiet; running out of data counts as damage (a download cut
// short must not show as a grey picture).
void onJpegMessage(j_common_ptr cinfo, int level) {
    // libjpeg passes warnings with a negative level and trace messages with zero or more. After
    // this warning it supplies an end marker itself and carries on, so the flag is the only trace
    // of the missing data.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage* out, std::string* error) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onJpegError;
    err.base.emit_message = onJpegMessage;
    err.message[0] = '\0';
    err.truncated = false;
    // Declared before setjmp, so the jump does not skip its destructor; a vector created after
    // setjmp could be skipped.
    std::vector<uint8_t> row;
    // Must run before the first libjpeg call that can fail. Any fatal error below resumes here
    // with a nonzero value; the zeroed cinfo lets destroy work even if creation itself failed.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (error) *error = std::string("jpeg: ") + err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Has to follow jpeg_read_header, which sets the default output colour space, and precede
    // jpeg_start_decompress, which acts on it.
    cinfo.out_color_space = JCS_RGB;
    if (!sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        if (error) *error = "jpeg: image too large";
        return false;
    }
    jpeg_start_decompress(&cinfo);
    out->width = static_cast<int>(cinfo.output_width);
    out->height = static_cast<int>(cinfo.output_height);
    // JPEG has no alpha, so every byte starts at 255 and the loop overwrites just the three colour
    // bytes of each pixel.
    out->rgba.assign(static_cast<size_t>(out->width) * static_cast<size_t>(out->height) * 4, 255);
    row.resize(static_cast<size_t>(out->width) * static_cast<size_t>(cinfo.output_components));
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline. With a
        // width of 3, row 1 starts at byte 1 * 3 * 4 = 12.
        const size_t y = cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint8_t* dst = &out->rgba[y * static_cast<size_t>(out->width) * 4];
        for (int x = 0; x < out->width; ++x) {
            const size_t s = static_cast<size_t>(x) * static_cast<size_t>(cinfo.output_components);
            // A one-component row has a single sample per pixel, which is repeated for red, green
            // and blue.
            const bool grey = cinfo.output_components == 1;
            dst[x * 4] = row[s];
            dst[x * 4 + 1] = grey ? row[s] : row[s + 1];
            dst[x * 4 + 2] = grey ? row[s] : row[s + 2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Checked only after the whole picture is read, since running out of data does not stop
    // libjpeg.
    if (err.truncated) {
        if (error) *error = "jpeg: data ends early";
        out->rgba.clear();
        return false;
    }
    out->format = ImageFormat::JPEG;
    return true;
}

// Uses libpng's simplified API: begin reads the header, finish converts whatever the file holds to
// the requested format. Pixels go to a local vector first, so a failed read leaves *out as
// decode() reset it.
bool decodePng(const uint8_t* data, size_t size, DecodedImage* out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        if (error) *error = std::string("png: ") + image.message;
        return false;
    }
    if (!sizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        if (error) *error = "png: bad image size";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on image.format, so the format must be set first. The zero row stride
    // below means tightly packed rows, which matches this size.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = std::string("png: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgba = std::move(pixels);
    out->format = ImageFormat::PNG;
    return true;
}

}  // namespace

// Each test checks the length before it touches the bytes, so short or null input gives UNKNOWN.
ImageFormat ImageCodec::detect(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return ImageFormat::PNG;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::JPEG;
    return ImageFormat::UNKNOWN;
}

bool ImageCodec::decode(const uint8_t* data, size_t size, DecodedImage* out, std::string* error) {
    *out = DecodedImage();
    if (!data || size == 0) {
        if (error) *error = "no data";
        return false;
    }
    switch (detect(data, size)) {
    case ImageFormat::PNG:
        return decodePng(data, size, out, error);
    case ImageFormat::JPEG:
        return decodeJpeg(data, size, out, error);
    case ImageFormat::UNKNOWN:
        break;
    }
    if (error) *error = "unknown image format";
    return false;
}

// The buffer must match the size exactly: 2 x 2 pixels need 16 bytes. Anything else is refused, as
// libpng would trust the dimensions and read past a short buffer.
bool ImageCodec::encodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>* out) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t needed = 0;
    // With a null buffer libpng only reports the bytes needed; the second call writes them and
    // sets needed to the count actually used, hence the final resize.
    if (!png_image_write_to_memory(&image, nullptr, &needed, 0, rgba.data(), 0, nullptr)) return false;
    out->resize(needed);
    if (!png_image_write_to_memory(&image, out->data(), &needed, 0, rgba.data(), 0, nullptr)) return false;
    out->resize(needed);
    return true;
}

}  // namespace eng
