#pragma once
// Decodes PNG (libpng) and JPEG (libjpeg) bytes into RGBA pixels, the
// format recognised by content, and writes RGBA pixels as PNG.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class ImageFormat { UNKNOWN, PNG, JPEG };

struct DecodedImage {
    int width = 0;
    int height = 0;
    ImageFormat format = ImageFormat::UNKNOWN;
    std::vector<uint8_t> rgba;  // width x height x 4, rows top first
};

class ImageCodec {
public:
    static ImageFormat detect(const uint8_t* data, size_t size);
    // False (with the reason in *error) for unknown or damaged data.
    static bool decode(const uint8_t* data, size_t size, DecodedImage* out, std::string* error);
    static bool encodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>* out);
};

}  // namespace eng
