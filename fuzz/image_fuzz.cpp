// Image decoding over arbitrary bytes: what decodes has a size and all its
// pixels, and written as PNG decodes again to the same pixels.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "render/Image.h"
#include "render/ImageCodec.h"

using fuzz::check;

// Decodes the input with the codec, then uses the resulting pixels as the reference for everything
// after. They are encoded as PNG and decoded once more, and the original bytes also go through the
// engine's image class. A refused input needs only an error text and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    eng::DecodedImage image;
    std::string error;
    if (!eng::ImageCodec::decode(data, size, &image, &error)) {
        check(!error.empty(), "a refused image says why");
        return 0;
    }
    check(image.width > 0 && image.height > 0, "a decoded image has a size");
    // Widened before multiplying, so a large width times height cannot overflow int. A 2 by 3
    // image needs 24 bytes, four per pixel.
    check(image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4,
          "a decoded image has all its pixels");
    check(image.format == eng::ImageCodec::detect(data, size), "the format is the one recognised");

    std::vector<uint8_t> png;
    check(eng::ImageCodec::encodePng(image.width, image.height, image.rgba, &png), "the pixels write as PNG");
    eng::DecodedImage again;
    check(eng::ImageCodec::decode(png.data(), png.size(), &again, &error), "the written PNG decodes");
    check(again.width == image.width && again.height == image.height && again.rgba == image.rgba,
          "the written PNG holds the same pixels");

    // The engine's image is reference counted, so it is given back with release rather than
    // deleted.
    auto* engineImage = new eng::Image();
    check(engineImage->initWithImageData(data, size), "the engine's image decodes what the codec decodes");
    engineImage->release();
    return 0;
}
