/*
 * Turns the expanded manifest into files on disk: sprite sheets, images, bitmap fonts, particle
 * files, armature JSON and silent sounds. writeAll() runs one writer per entry and stops at the
 * first failure. A writer builds its text or bytes in memory, draws any picture on a Canvas, asks
 * pathOf() for the target path, which also creates the directory, and then saves. Where a picture
 * and a description belong together, the picture is saved first, so a failed picture leaves no
 * newly written description that refers to it.
 */
#include "PackWriter.h"

#include "Canvas.h"
#include "GlyphPatterns.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace artpack {
namespace {

// The limit at which writeSheet() starts a new row; the finished sheet is just as wide as its
// widest row.
constexpr int kSheetWidth = 1024;
// Gap in pixels between neighbouring frames and along the sheet's borders.
constexpr int kPadding = 2;

// The result is used as element text, where an apostrophe needs no escape.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string fileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The size test comes first because the subtraction would wrap round for a string shorter than the
// suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool writeText(const std::string& path, const std::string& text, std::string* error) {
    // Binary mode keeps line ends as they are and lets writeSound() pass its raw bytes through
    // here.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Tested after close() so that one check covers a failed open, write and final flush.
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

// Leaves the plist and its outer dict open; writeSheet() and writeParticle() append the closing
// tags themselves.
const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";

std::string key(const std::string& k) { return "<key>" + xmlEscape(k) + "</key>"; }
std::string strValue(const std::string& v) { return "<string>" + xmlEscape(v) + "</string>"; }
// The stream's default precision gives six significant digits: 128 / 255.0 is written as 0.501961.
std::string realValue(double v) {
    std::ostringstream ss;
    ss << "<real>" << v << "</real>";
    return ss.str();
}

}  // namespace

PackWriter::PackWriter(const ArtManifest& manifest, std::string outDir)
    : m_manifest(manifest), m_outDir(std::move(outDir)) {}

// Creates the missing parent directories as a side effect and returns an empty string when that
// fails, so callers must test for empty before they open the file. A directory that already exists
// is no error.
std::string PackWriter::pathOf(const std::string& relative, std::string* error) const {
    std::filesystem::path p = std::filesystem::path(m_outDir) / relative;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec && error) *error = "cannot create " + p.parent_path().string();
    return ec ? std::string() : p.string();
}

// Files written before a failure are left in place.
bool PackWriter::writeAll(std::string* error) {
    for (const SheetSpec& s : m_manifest.sheets())
        if (!writeSheet(s, error)) return false;
    for (const ImageSpec& i : m_manifest.images())
        if (!writeImage(i, error)) return false;
    for (const FontSpec& f : m_manifest.fonts())
        if (!writeFont(f, error)) return false;
    for (const ParticleSpec& p : m_manifest.particles())
        if (!writeParticle(p, error)) return false;
    for (const ArmatureFileSpec& a : m_manifest.armatureFiles())
        if (!writeArmatureFile(a, error)) return false;
    for (const SoundSpec& s : m_manifest.sounds())
        if (!writeSound(s, error)) return false;
    return true;
}

bool PackWriter::writeSound(const SoundSpec& sound, std::string* error) {
    const uint32_t rate = 22050;
    // The cast drops a fraction of a sample. Half a second gives 11025 samples and 22050 data
    // bytes.
    const uint32_t samples = static_cast<uint32_t>(sound.seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::string wav;
    // WAV numbers are little-endian; shifting the bytes out gives that order on any host.
    auto u32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&wav](uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
    wav += "RIFF";
    // Counts the bytes after this field: 8 for "WAVEfmt ", 4 for the length, 16 of format, 8 of
    // data header, then the samples. Half a second gives 22086.
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    // Length of the format fields that follow, from the PCM tag to the bits per sample: 2 + 2 + 4
    // + 4 + 2 + 2.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame and bits per sample. These three and dataBytes
    // must change together if the sample format does.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    // Zero is silence in signed 16-bit samples.
    wav.append(dataBytes, '\0');
    const std::string path = pathOf(sound.file, error);
    return !path.empty() && writeText(path, wav, error);
}

// Places frames left to right in manifest order and starts a new row when one doesn't fit; a row
// is as high as its tallest frame. Frames of 500x40, 500x60 and 100x30 land at (2,2), (504,2) and
// (2,64), which gives a sheet of 1006x96. All positions are found before drawing, because the
// canvas needs its final size first.
bool PackWriter::writeSheet(const SheetSpec& sheet, std::string* error) {
    struct Placed {
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kPadding, y = kPadding, rowHeight = 0, width = 0;
    for (const FrameSpec& f : sheet.frames) {
        // Leaves 1020 pixels for the widest frame. Without this test such a frame would still be
        // placed in a fresh row and run past the limit.
        if (f.width + 2 * kPadding > kSheetWidth) {
            if (error) *error = sheet.plist + ": frame " + f.name + " is wider than a sheet";
            return false;
        }
        if (x + f.width + kPadding > kSheetWidth) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        placed.push_back(Placed{x, y});
        x += f.width + kPadding;
        // x already includes the padding after the frame, so the width covers the right border as
        // well.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, f.height);
    }
    const int height = y + rowHeight + kPadding;
    Canvas canvas(width, height);
    std::string xml = kPlistHead;
    xml += key("frames") + "\n<dict>\n";
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const FrameSpec& f = sheet.frames[i];
        canvas.drawPlaceholder(placed[i].x, placed[i].y, f.width, f.height, m_manifest.styleOf(f.family));
        // The frame's place in the sheet. Frames are stored untrimmed and unrotated, so the offset
        // is zero and the source size below equals the frame's own size.
        const std::string rect = "{{" + std::to_string(placed[i].x) + "," + std::to_string(placed[i].y) + "},{" +
                                 std::to_string(f.width) + "," + std::to_string(f.height) + "}}";
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        xml += key(f.name) + "\n<dict>\n" + key("frame") + strValue(rect) + "\n" + key("offset") + strValue("{0,0}") +
               "\n" + key("rotated") + "<false/>\n" + key("sourceColorRect") + strValue("{{0,0}," + size + "}") + "\n" +
               key("sourceSize") + strValue(size) + "\n</dict>\n";
    }
    // The directory part of the texture path is dropped here, so the plist names the picture by
    // file name alone.
    xml += "</dict>\n" + key("metadata") + "\n<dict>\n" + key("format") + "<integer>2</integer>\n" + key("size") +
           strValue("{" + std::to_string(width) + "," + std::to_string(height) + "}") + "\n" + key("textureFileName") +
           strValue(fileName(sheet.texture)) + "\n</dict>\n</dict>\n</plist>\n";
    const std::string png = pathOf(sheet.texture, error);
    const std::string plist = pathOf(sheet.plist, error);
    return !png.empty() && !plist.empty() && canvas.savePng(png, error) && writeText(plist, xml, error);
}

bool PackWriter::writeImage(const ImageSpec& image, std::string* error) {
    Canvas canvas(image.width, image.height);
    FamilyStyle style = m_manifest.styleOf(image.family);
    // The comparison is case-sensitive, and a name with another ending is saved as PNG.
    const bool jpeg = endsWith(image.file, ".jpg") || endsWith(image.file, ".jpeg");
    // JPEG has no alpha, so the area outside the shape gets an opaque black ground; in a PNG it
    // stays transparent.
    if (jpeg) canvas.fillRect(0, 0, image.width, image.height, Rgba{0, 0, 0, 255});
    canvas.drawPlaceholder(0, 0, image.width, image.height, style);
    const std::string path = pathOf(image.file, error);
    if (path.empty()) return false;
    return jpeg ? canvas.saveJpeg(path, 85, error) : canvas.savePng(path, error);
}

int PackWriter::glyphAdvance(const FontSpec& font, uint32_t codePoint) {
    // Digits and letters slightly wider than the text model's 0.5 em, so a
    // bitmap-font label differs visibly from a system-font one.
    const double em = codePoint == ' ' ? 0.3 : 0.55;
    // Rounds to the nearest pixel, at least 1: size 32 gives 18 for a letter (17.6) and 10 for a
    // space (9.6). writeFont() uses the value both as the glyph's drawn width and as its advance.
    return std::max(1, static_cast<int>(std::lround(font.size * em)));
}

bool PackWriter::writeFont(const FontSpec& font, std::string* error) {
    const int columns = 16;
    // One spare pixel on each side keeps neighbouring glyphs apart. A glyph is font.size high, so
    // the size has to stay within the line height for it to fit its cell.
    const int cellW = font.size + 2, cellH = font.lineHeight + 2;
    // Rounds up: 16 characters take one row, 17 take two. An empty list gives 0, which the canvas
    // size below raises to one row.
    const int rows = static_cast<int>((font.chars.size() + columns - 1) / columns);
    Canvas canvas(columns * cellW, std::max(1, rows) * cellH);
    std::ostringstream fnt;
    // The file name without its last extension; a name without a dot is kept whole.
    const std::string face = fileName(font.file).substr(0, fileName(font.file).find_last_of('.'));
    fnt << "info face=\"" << face << "\" size=" << font.size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt << "common lineHeight=" << font.lineHeight << " base=" << font.size << " scaleW=" << canvas.width()
        << " scaleH=" << canvas.height() << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << font.page << "\"\n";
    fnt << "chars count=" << font.chars.size() << "\n";
    FamilyStyle glyph;
    glyph.color = font.color;
    glyph.shape = "roundrect";
    for (size_t i = 0; i < font.chars.size(); ++i) {
        const uint32_t c = font.chars[i];
        // Character 17 at size 32 and line height 40 has cells of 34x42 and falls in column 1, row
        // 1, so its corner is (35, 43).
        const int gx = static_cast<int>(i % columns) * cellW + 1, gy = static_cast<int>(i / columns) * cellH + 1;
        const int advance = glyphAdvance(font, c);
        // A space gets an empty box and draws nothing, but keeps its advance.
        const int w = c == ' ' ? 0 : advance, h = c == ' ' ? 0 : font.size;
        // Digits, letters and the common signs as dot-matrix shapes; other
        // glyphs as placeholders whose marks vary with the code point, so
        // that neighbouring glyphs differ.
        static const char* kMarks[] = {"", "hstripe", "vstripe", "ring", "dot", "x"};
        // The mark is used by the placeholder branch alone; drawPattern() takes the font's colour
        // directly.
        glyph.mark = kMarks[c % 6];
        if (const char* const* shape = GlyphPatterns::rowsOf(c); shape != nullptr && w > 0) {
            canvas.drawPattern(gx, gy, w, h, shape, GlyphPatterns::kColumns, GlyphPatterns::kRows, font.color);
        } else if (w > 0) {
            canvas.drawPlaceholder(gx, gy, w, h, glyph);
        }
        // The box written here must match the one drawn above. The vertical offset centres the
        // glyph in the line: (40 - 32) / 2 = 4.
        fnt << "char id=" << c << " x=" << gx << " y=" << gy << " width=" << w << " height=" << h
            << " xoffset=0 yoffset=" << (font.lineHeight - font.size) / 2 << " xadvance=" << advance
            << " page=0 chnl=15\n";
    }
    // The page name is relative to the .fnt, whereas pathOf() expects a path from the pack root,
    // so the .fnt's directory is put in front.
    std::filesystem::path dir = std::filesystem::path(font.file).parent_path();
    const std::string fntPath = pathOf(font.file, error);
    const std::string pngPath = pathOf((dir / font.page).string(), error);
    return !fntPath.empty() && !pngPath.empty() && canvas.savePng(pngPath, error) &&
           writeText(fntPath, fnt.str(), error);
}

bool PackWriter::writeParticle(const ParticleSpec& p, std::string* error) {
    // Writes the four channels of a colour as separate keys, scaled from 0..255 to 0..1.
    auto colour = [](const char* prefix, const Rgba& c) {
        return key(std::string(prefix) + "Red") + realValue(c.r / 255.0) + "\n" + key(std::string(prefix) + "Green") +
               realValue(c.g / 255.0) + "\n" + key(std::string(prefix) + "Blue") + realValue(c.b / 255.0) + "\n" +
               key(std::string(prefix) + "Alpha") + realValue(c.a / 255.0) + "\n";
    };
    std::string xml = kPlistHead;
    xml += key("angle") + realValue(p.angle) + "\n" + key("angleVariance") + realValue(p.angleVariance) + "\n";
    xml += key("duration") + realValue(p.duration) + "\n" + key("emitterType") + realValue(0) + "\n";
    xml += key("finishParticleSize") + realValue(p.finishSize) + "\n";
    xml += colour("finishColor", p.finishColor);
    // Gravity is the same for every particle file and can't be set in the manifest. The speed
    // variance below is derived too, as a quarter of the speed: 25 for a speed of 100.
    xml += key("gravityx") + realValue(0) + "\n" + key("gravityy") + realValue(-50) + "\n";
    xml += key("maxParticles") + realValue(p.maxParticles) + "\n";
    xml += key("particleLifespan") + realValue(p.life) + "\n";
    xml += key("particleLifespanVariance") + realValue(p.lifeVariance) + "\n";
    xml += key("speed") + realValue(p.speed) + "\n" + key("speedVariance") + realValue(p.speed / 4) + "\n";
    xml += colour("startColor", p.startColor);
    xml += key("startParticleSize") + realValue(p.startSize) + "\n";
    xml += key("textureFileName") + strValue(p.texture) + "\n</dict>\n</plist>\n";

    // The texture doesn't depend on the entry, so entries that share a texture path overwrite it
    // with the same picture. drawPlaceholder() gives the white disc a grey rim of 127.
    Canvas dot(16, 16);
    FamilyStyle style;
    style.color = Rgba{255, 255, 255, 255};
    style.shape = "circle";
    dot.drawPlaceholder(0, 0, 16, 16, style);
    std::filesystem::path dir = std::filesystem::path(p.file).parent_path();
    const std::string plist = pathOf(p.file, error);
    const std::string png = pathOf((dir / p.texture).string(), error);
    return !plist.empty() && !png.empty() && dot.savePng(png, error) && writeText(plist, xml, error);
}

// Writes the armatures in manifest order through a streaming writer. Every Start call needs its
// End call and every key exactly one value, so a new field has to go in as a whole pair. Names
// that refer to bones or movements are copied without a check that they exist.
bool PackWriter::writeArmatureFile(const ArmatureFileSpec& file, std::string* error) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 1);
    auto pairOf = [&w](double a, double b) {
        w.StartArray();
        w.Double(a);
        w.Double(b);
        w.EndArray();
    };
    w.StartObject();
    w.Key("version");
    w.Int(1);
    w.Key("armatures");
    w.StartArray();
    for (const ArmatureSpec& a : file.armatures) {
        w.StartObject();
        w.Key("name");
        w.String(a.name.c_str());
        w.Key("size");
        pairOf(a.width, a.height);
        w.Key("anchor");
        pairOf(a.anchorX, a.anchorY);
        w.Key("bones");
        w.StartArray();
        for (const BoneSpec& b : a.bones) {
            w.StartObject();
            w.Key("name");
            w.String(b.name.c_str());
            w.Key("parent");
            w.String(b.parent.c_str());
            w.Key("x");
            w.Double(b.x);
            w.Key("y");
            w.Double(b.y);
            // The key is left out for a bone without displays, while "parent" is written even when
            // it is an empty string.
            if (!b.displays.empty()) {
                w.Key("displays");
                w.StartArray();
                for (const std::string& d : b.displays) w.String(d.c_str());
                w.EndArray();
            }
            w.EndObject();
        }
        w.EndArray();
        w.Key("movements");
        w.StartArray();
        for (const MovementSpec& m : a.movements) {
            w.StartObject();
            w.Key("name");
            w.String(m.name.c_str());
            w.Key("frames");
            w.Int(m.frames);
            w.Key("fps");
            w.Double(m.fps);
            w.Key("loop");
            w.Bool(m.loop);
            w.Key("durationTo");
            w.Int(m.durationTo);
            // Also left out when empty, so a reader must accept a movement without "bones".
            if (!m.bones.empty()) {
                w.Key("bones");
                w.StartArray();
                for (const MovementBoneSpec& mb : m.bones) {
                    w.StartObject();
                    w.Key("bone");
                    w.String(mb.bone.c_str());
                    w.Key("keys");
                    w.StartArray();
                    // Keys keep the manifest's order; nothing here sorts them by frame.
                    for (const BoneKey& k : mb.keys) {
                        w.StartObject();
                        w.Key("frame");
                        w.Int(k.frame);
                        w.Key("x");
                        w.Double(k.x);
                        w.Key("y");
                        w.Double(k.y);
                        w.Key("rotation");
                        w.Double(k.rotation);
                        w.Key("scaleX");
                        w.Double(k.scaleX);
                        w.Key("scaleY");
                        w.Double(k.scaleY);
                        w.EndObject();
                    }
                    w.EndArray();
                    w.EndObject();
                }
                w.EndArray();
            }
            w.EndObject();
        }
        w.EndArray();
        // Unlike "displays" and a movement's "bones", this array is written even when it has no
        // entries.
        w.Key("events");
        w.StartArray();
        for (const FrameEventSpec& e : a.events) {
            w.StartObject();
            w.Key("movement");
            w.String(e.movement.c_str());
            w.Key("frame");
            w.Int(e.frame);
            w.Key("bone");
            w.String(e.bone.c_str());
            w.Key("name");
            w.String(e.name.c_str());
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    // The buffer holds a complete document once the root object is closed, so nothing is opened on
    // disk before this point.
    const std::string path = pathOf(file.file, error);
    return !path.empty() && writeText(path, std::string(buffer.GetString()) + "\n", error);
}

}  // namespace artpack
