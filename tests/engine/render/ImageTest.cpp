/*
 * Checks the image class in both directions: encoded bytes to RGBA pixels, and raw pixels to a PNG
 * file and back. Inputs are generated in memory, PNGs by the engine's codec and JPEGs by libjpeg
 * directly, and then used whole, cut short or patched. Each image is created with new and given
 * back with release, since these objects are reference counted. The refusal cases also look at the
 * log, because a bad picture has to leave a message there.
 */
#include "render/Image.h"
#include "render/Texture2D.h"

#include "RenderTestSupport.h"

#include <jpeglib.h>
#include <zlib.h>

#include <cstdio>

namespace eng {
namespace {

// Red changes by column, green by row and alpha falls with x, so swapped rows, columns or channels
// show up in a comparison. At the largest width used, 37, red reaches 36 * 7 = 252 and does not
// wrap.
std::vector<uint8_t> rgbaGradient(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = 200;
            p[3] = static_cast<uint8_t>(255 - x);
        }
    return px;
}

// A baseline JPEG made with libjpeg, independent of the decoder under test.
std::vector<uint8_t> makeJpeg(int w, int h) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before the compressor is created, since creation can
    // already report errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer and size 0 makes libjpeg allocate the output itself. The caller
    // then owns that memory and has to free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that must be set first.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One flat grey row serves for every scanline, as the tests look at the size and format of the
    // JPEG and not at its colours.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3, 90);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress has flushed the rest, so the copy
    // is taken between that call and the free.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

class ImageTest : public test::RenderTest {};

TEST_F(ImageTest, DecodesSizesFromPngAndJpegBytesByContent) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(ImageCodec::encodePng(37, 21, rgbaGradient(37, 21), &png));
    const std::vector<uint8_t> jpeg = makeJpeg(53, 18);
    struct Case {
        const std::vector<uint8_t>* bytes;
        int w, h;
        ImageFormat format;
    } cases[] = {{&png, 37, 21, ImageFormat::PNG}, {&jpeg, 53, 18, ImageFormat::JPEG}};
    for (const Case& c : cases) {
        Image* img = new Image();
        ASSERT_TRUE(img->initWithImageData(c.bytes->data(), c.bytes->size()));
        EXPECT_EQ(img->getWidth(), c.w);
        EXPECT_EQ(img->getHeight(), c.h);
        EXPECT_EQ(img->getFileType(), c.format);
        // Four bytes per pixel in both cases, even though a JPEG has no alpha: 53 * 18 * 4 = 3816.
        EXPECT_EQ(img->getData().size(), static_cast<size_t>(c.w * c.h * 4));
        img->release();
    }
    // A JPEG named .png (and the other way round) still decodes: the name
    // does not matter, the bytes do.
    writeScratch("photo.png", jpeg);
    Image* byName = new Image();
    ASSERT_TRUE(byName->initWithImageFile("photo.png"));
    EXPECT_EQ(byName->getFileType(), ImageFormat::JPEG);
    EXPECT_EQ(byName->getWidth(), 53);
    byName->release();
}

TEST_F(ImageTest, PngPixelsSurviveASaveAndReload) {
    const std::vector<uint8_t> pixels = rgbaGradient(9, 4);
    Image* img = new Image();
    ASSERT_TRUE(img->initWithRawData(pixels.data(), pixels.size(), 9, 4));
    const std::string path = (m_scratch / "shot.png").string();
    ASSERT_TRUE(img->saveToFile(path));
    img->release();
    Image* back = new Image();
    ASSERT_TRUE(back->initWithImageFile(path));
    // An exact match also means that colours are not scaled by alpha on the way, since most
    // columns here are partly transparent.
    EXPECT_EQ(back->getData(), pixels);
    Texture2D* tex = new Texture2D();
    ASSERT_TRUE(tex->initWithImage(back));
    EXPECT_EQ(tex->getPixelsWide(), 9);
    EXPECT_EQ(tex->getPixelsHigh(), 4);
    EXPECT_EQ(tex->getContentSize(), Size(9, 4));
    tex->release();
    back->release();
}

TEST_F(ImageTest, RejectsDataThatIsNoPictureWithOneLogLine) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(ImageCodec::encodePng(16, 16, rgbaGradient(16, 16), &png));
    const std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> jpeg = makeJpeg(16, 16);
    const std::vector<uint8_t> shortJpeg(jpeg.begin(), jpeg.begin() + 40);
    const std::vector<uint8_t> cutJpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3));
    const std::string html = "<html><body>502 Bad Gateway</body></html>";
    // The first entry is empty, so the decoder gets size 0 and possibly a null pointer.
    const std::vector<std::vector<uint8_t>> bad = {
        {}, std::vector<uint8_t>(html.begin(), html.end()), truncatedPng, shortJpeg, cutJpeg};
    for (const auto& bytes : bad) {
        m_log.clear();
        Image* img = new Image();
        EXPECT_FALSE(img->initWithImageData(bytes.data(), bytes.size()));
        EXPECT_EQ(m_log.lineCount(), 1) << m_log.text();
        img->release();
    }
    // A PNG header declaring 20000 x 20000 pixels is refused before decoding.
    std::vector<uint8_t> huge = png;
    // 20000 is 0x4E20, stored big-endian as PNG requires. At four bytes a pixel such a picture
    // would need 1.6 GB.
    const uint8_t side[4] = {0x00, 0x00, 0x4E, 0x20};
    std::copy(side, side + 4, huge.begin() + 16);                         // IHDR width
    std::copy(side, side + 4, huge.begin() + 20);                         // IHDR height
    // The checksum covers 4 type bytes and 13 data bytes, starting after the 8-byte signature and
    // 4-byte length. It is renewed so that the size, not a checksum mismatch, causes the refusal.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), huge.data() + 12, 17);  // chunk type and data
    // The checksum sits at 12 + 17 = 29, highest byte first.
    for (int i = 0; i < 4; ++i) huge[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    Image* big = new Image();
    m_log.clear();
    EXPECT_FALSE(big->initWithImageData(huge.data(), huge.size()));
    EXPECT_TRUE(m_log.contains("bad image size")) << m_log.text();
    big->release();

    Image* missing = new Image();
    EXPECT_FALSE(missing->initWithImageFile("no_such_picture.png"));
    EXPECT_TRUE(m_log.contains("no_such_picture.png"));
    missing->release();
}

}  // namespace
}  // namespace eng
