// Every file of the generated sample art pack, read with the engine's own
// loaders and checked against the manifest it was generated from.

#include "ArtManifest.h"
#include "GlyphPatterns.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureData.h"
#include "render/BMFontConfiguration.h"
#include "render/Image.h"
#include "render/Label.h"
#include "render/ParticleSystemQuad.h"
#include "render/PlistReader.h"
#include "render/SpriteFrame.h"

#include "RenderTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace eng {
namespace {

std::string manifestPath() { return std::string(ORBIS_SOURCE_DIR) + "/Resources/art/manifest.json"; }

// GoogleTest builds a fresh fixture object per test, so the manifest is loaded anew before each
// one and no changes carry over.
class ArtPackTest : public test::RenderNodeTest {
protected:
    void SetUp() override {
        test::RenderNodeTest::SetUp();
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // unloaded manifest.
        ASSERT_TRUE(manifest.load(manifestPath(), &error)) << error;
    }

    // Decodes a pack picture; (0, 0) when it cannot.
    std::pair<int, int> imageSize(const std::string& file, ImageFormat* format = nullptr) {
        Image* img = new Image();
        std::pair<int, int> size{0, 0};
        if (img->initWithImageFile(file)) size = {img->getWidth(), img->getHeight()};
        // Read before release() gives up the image, and also when decoding failed; the (0, 0) size
        // is what reports the failure.
        if (format) *format = img->getFileType();
        img->release();
        return size;
    }

    // "{{x,y},{w,h}}" or "{w,h}" as numbers.
    static std::vector<int> numbers(const std::string& s) {
        // Collects runs of digits and treats other characters as separators: "{{2,3},{40,50}}"
        // gives 2, 3, 40, 50. It suits whole, non-negative values, because a minus sign or a
        // decimal point also separates.
        std::vector<int> out;
        int v = 0;
        bool in = false;
        for (char c : s) {
            if (c >= '0' && c <= '9') {
                v = v * 10 + (c - '0');
                in = true;
            } else if (in) {
                // A number is stored when the first character after it arrives, so the text has to
                // end in a non-digit, as the closing brace does.
                out.push_back(v);
                v = 0;
                in = false;
            }
        }
        return out;
    }

    artpack::ArtManifest manifest;
};

TEST_F(ArtPackTest, SheetsHoldEveryManifestFrameWithItsSizeInsideTheirTexture) {
    ASSERT_FALSE(manifest.sheets().empty());
    for (const artpack::SheetSpec& sheet : manifest.sheets()) {
        SCOPED_TRACE(sheet.plist);
        const ValueMap plist = getValueMapFromFile(sheet.plist);
        ASSERT_FALSE(plist.empty());
        const ValueMap& frames = plist.at("frames").asValueMap();
        const ValueMap& meta = plist.at("metadata").asValueMap();
        // The plist stores the bare file name, so the folder is cut off: "dir/s_a.png" becomes
        // "s_a.png". Without a slash, find_last_of returns npos, and npos + 1 wraps to 0, which
        // keeps the whole name.
        const std::string textureName = sheet.texture.substr(sheet.texture.find_last_of('/') + 1);
        EXPECT_EQ(meta.at("textureFileName").asString(), textureName);
        const auto tex = imageSize(sheet.texture);
        // A picture that cannot be decoded has size (0, 0), so a positive width is needed before
        // the bounds checks below mean anything.
        ASSERT_GT(tex.first, 0);
        // Equal counts, together with the lookup of each manifest name below, also rule out extra
        // frames in the plist.
        EXPECT_EQ(frames.size(), sheet.frames.size());
        for (const artpack::FrameSpec& f : sheet.frames) {
            auto it = frames.find(f.name);
            ASSERT_NE(it, frames.end()) << f.name;
            const ValueMap& fr = it->second.asValueMap();
            const std::vector<int> rect = numbers(fr.at("frame").asString());
            ASSERT_EQ(rect.size(), 4u) << f.name;
            EXPECT_EQ(rect[2], f.width) << f.name;
            EXPECT_EQ(rect[3], f.height) << f.name;
            // A frame may touch the right or bottom edge but not cross it: x 60 with width 4 fits
            // a texture 64 wide.
            EXPECT_LE(rect[0] + rect[2], tex.first) << f.name;
            EXPECT_LE(rect[1] + rect[3], tex.second) << f.name;
            EXPECT_EQ(numbers(fr.at("sourceSize").asString()), (std::vector<int>{f.width, f.height})) << f.name;
            // A rotated frame would lie in the texture with width and height swapped, and the
            // bounds checks above do not swap them.
            EXPECT_FALSE(fr.at("rotated").asBool());
        }
        // The same through the sprite-frame cache.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.plist));
        for (const artpack::FrameSpec& f : sheet.frames) {
            SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(f.name);
            ASSERT_NE(frame, nullptr) << f.name;
            EXPECT_EQ(frame->getOriginalSize(), Size(static_cast<float>(f.width), static_cast<float>(f.height)));
        }
        // The cache is shared between sheets, so these frames are taken out before the next one; a
        // leftover could otherwise answer a lookup by the same name.
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet.plist);
    }
}

TEST_F(ArtPackTest, LooseImagesDecodeAtTheirSizeInTheFormatTheirNameSays) {
    ASSERT_FALSE(manifest.images().empty());
    for (const artpack::ImageSpec& spec : manifest.images()) {
        ImageFormat format = ImageFormat::UNKNOWN;
        EXPECT_EQ(imageSize(spec.file, &format), std::make_pair(spec.width, spec.height)) << spec.file;
        // The length test comes first because size() - 4 would wrap around on a shorter name and
        // make compare throw. For "a/b.jpg", 7 characters long, the comparison starts at 3. It is
        // case-sensitive, and other endings are expected to be PNG.
        const bool jpeg = spec.file.size() > 4 && spec.file.compare(spec.file.size() - 4, 4, ".jpg") == 0;
        EXPECT_EQ(format, jpeg ? ImageFormat::JPEG : ImageFormat::PNG) << spec.file;
    }
}

TEST_F(ArtPackTest, BitmapFontsHaveTheGameGlyphsAndALoadablePage) {
    ASSERT_FALSE(manifest.fonts().empty());
    for (const artpack::FontSpec& spec : manifest.fonts()) {
        SCOPED_TRACE(spec.file);
        auto font = BMFontConfiguration::load(spec.file);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->lineHeight(), spec.lineHeight);
        EXPECT_EQ(font->glyphCount(), spec.chars.size());
        // "\xC3\x97" is the UTF-8 form of U+00D7, the multiplication sign, and is one code point.
        // The plus sign after it ends the hex escape, which would swallow a digit or a letter from
        // a to f.
        for (uint32_t cp : TextMetrics::decodeUtf8("0123456789\xC3\x97+/%:-AZaz ")) {
            const BMFontGlyph* g = font->glyph(cp);
            ASSERT_NE(g, nullptr) << cp;
            EXPECT_GT(g->xAdvance, 0) << cp;
        }
        ASSERT_EQ(font->pages().size(), 1u);
        const auto page = imageSize(font->pages()[0]);
        ASSERT_GT(page.first, 0);
        for (uint32_t cp : spec.chars) {
            const BMFontGlyph* g = font->glyph(cp);
            EXPECT_LE(g->x + g->width, page.first);
            EXPECT_LE(g->y + g->height, page.second);
        }
        Label* label = Label::createWithBMFont(spec.file, "x3");
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(spec.lineHeight));
    }
}

TEST_F(ArtPackTest, ParticleFilesCarryTheManifestDurationsAndTheirTexture) {
    ASSERT_FALSE(manifest.particles().empty());
    // Tested after the loop: the pack must contain both a system with a negative duration, which
    // runs without end, and one with a duration of zero or more.
    bool endless = false, finite = false;
    for (const artpack::ParticleSpec& spec : manifest.particles()) {
        SCOPED_TRACE(spec.file);
        const ValueMap p = getValueMapFromFile(spec.file);
        ASSERT_FALSE(p.empty());
        EXPECT_DOUBLE_EQ(p.at("duration").asDouble(), spec.duration);
        EXPECT_DOUBLE_EQ(p.at("particleLifespan").asDouble(), spec.life);
        EXPECT_EQ(p.at("maxParticles").asInt(), spec.maxParticles);
        // The plist names its texture relative to its own folder, so that folder goes in front.
        const std::string dir = spec.file.substr(0, spec.file.find_last_of('/') + 1);
        EXPECT_GT(imageSize(dir + p.at("textureFileName").asString()).first, 0);
        (spec.duration < 0 ? endless : finite) = true;
        ParticleSystemQuad* system = ParticleSystemQuad::create(spec.file);
        ASSERT_NE(system, nullptr);
        // A negative manifest duration must come back from the loaded system as -1; other values
        // are compared as floats.
        EXPECT_FLOAT_EQ(system->getDuration(), spec.duration < 0 ? -1.0f : static_cast<float>(spec.duration));
    }
    EXPECT_TRUE(endless);
    EXPECT_TRUE(finite);
}

TEST_F(ArtPackTest, ArmatureFilesParseWithTheManifestMovementsInIndexOrder) {
    ASSERT_FALSE(manifest.armatureFiles().empty());
    // Names are gathered across files, because Armature::create below finds an armature by name
    // alone and could not tell two of the same name apart.
    std::set<std::string> names;
    for (const artpack::ArmatureFileSpec& spec : manifest.armatureFiles()) {
        SCOPED_TRACE(spec.file);
        const std::string text = FileUtils::getInstance()->getStringFromFile(spec.file);
        ASSERT_FALSE(text.empty());
        std::vector<std::shared_ptr<ArmatureData>> parsed;
        std::string error;
        ASSERT_TRUE(ArmatureData::parseExportJson(text, "", &parsed, &error)) << error;
        ASSERT_EQ(parsed.size(), spec.armatures.size());
        for (size_t i = 0; i < parsed.size(); ++i) {
            const artpack::ArmatureSpec& want = spec.armatures[i];
            const ArmatureData& got = *parsed[i];
            EXPECT_EQ(got.name, want.name);
            EXPECT_TRUE(names.insert(got.name).second) << "armature name twice: " << got.name;
            EXPECT_FLOAT_EQ(got.width, static_cast<float>(want.width));
            EXPECT_FLOAT_EQ(got.height, static_cast<float>(want.height));
            ASSERT_EQ(got.animation.getMovementCount(), static_cast<int>(want.movements.size()));
            for (size_t m = 0; m < want.movements.size(); ++m) {
                const MovementData* mov = got.animation.getMovementByIndex(static_cast<int>(m));
                EXPECT_EQ(mov->name, want.movements[m].name);
                EXPECT_EQ(mov->frames, want.movements[m].frames);
                EXPECT_EQ(mov->loop, want.movements[m].loop);
            }
            // The manifest lists events for the armature as a whole, so those of its movements are
            // added up first.
            size_t events = 0;
            for (const MovementData& mov : got.animation.m_movements) {
                events += mov.events.size();
                for (const FrameEventData& e : mov.events) {
                    // An event has to name a bone of its own armature, on a frame counted from 0:
                    // a movement of 10 frames can carry events on frames 0 to 9.
                    EXPECT_NE(got.getBone(e.bone), nullptr) << e.name;
                    EXPECT_LT(e.frame, mov.frames) << e.name;
                }
            }
            EXPECT_EQ(events, want.events.size());
        }
        // Registered and made like the game does.
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(spec.file));
        for (const artpack::ArmatureSpec& want : spec.armatures) {
            Armature* armature = Armature::create(want.name);
            ASSERT_NE(armature, nullptr) << want.name;
            if (!want.movements.empty()) {
                armature->getAnimation()->playWithIndex(0);
                EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), want.movements[0].name);
            }
        }
    }
}

TEST_F(ArtPackTest, GameConstraintsOnTheArmatureData) {
    // Parses the file and hands back one movement that stays valid after the parsed list is gone:
    // the returned pointer shares ownership of the whole ArmatureData but points at the movement
    // inside it.
    auto movement = [](const std::string& file, const std::string& armature,
                       const std::string& name) -> std::shared_ptr<const MovementData> {
        std::vector<std::shared_ptr<ArmatureData>> parsed;
        if (!ArmatureData::parseExportJson(FileUtils::getInstance()->getStringFromFile(file), "", &parsed, nullptr))
            return nullptr;
        for (const auto& a : parsed)
            if (a->name == armature)
                if (const MovementData* m = a->animation.getMovement(name))
                    return std::shared_ptr<const MovementData>(a, m);
        // Null stands alike for a file that does not parse, an armature that is not there and an
        // unknown movement, so callers assert on it first.
        return nullptr;
    };
    auto stop = movement("play_ani.bundle/dream_ani_3.ExportJson", "dream_ani_3", "ani_2_1");
    ASSERT_NE(stop, nullptr);
    // Frames count from 0, so frame 25 is the 26th and needs at least 26 frames.
    EXPECT_GE(stop->frames, 26);  // stopped on frame 25
    // Movements played with their own loop setting, where the game relies
    // on it (a flare started only while none plays, a shine that repeats).
    for (const auto& [file, armature, name, loops] :
         std::vector<std::tuple<std::string, std::string, std::string, bool>>{
             {"play_ani.bundle/pet_bingdong.ExportJson", "pet_bingdong", "pet_bingdong_01", true},
             {"play_ani.bundle/ani_petlight.ExportJson", "ani_petlight", "ani_petlight_1", true},
             {"play_ani.bundle/pet_fx_ex_1.ExportJson", "pet_fx_ex_1", "1_0_2", true},
             {"play_ani.bundle/pet_fx_ex_1.ExportJson", "pet_fx_ex_1", "1_0_3", false},
             {"mapui.bundle/common_star_fx_1.ExportJson", "common_star_fx_1", "1_0_1", false},
             {"mapui.bundle/common_star_fx_1.ExportJson", "common_star_fx_1", "1_0_2", true},
             {"mapui.bundle/common_level_fx_1.ExportJson", "common_level_fx_1", "1_0_1", false},
             {"play_ani.bundle/rani_01.ExportJson", "rani_01", "rani_01", false},
             {"play_ani.bundle/rani_01.ExportJson", "rani_01", "rani_02", true},
             {"play_ani.bundle/rani_01.ExportJson", "rani_01", "rani_04", false},
             {"play_ani.bundle/rani_01.ExportJson", "rani_01", "rani_06", true},
             {"play_ani.bundle/dream_ani_4.ExportJson", "dream_ani_4", "ani_grow", false},
             {"play_ani.bundle/dream_ani_4.ExportJson", "dream_ani_4", "ani_5", true},
             {"play_ani.bundle/dream_ani_4.ExportJson", "dream_ani_4", "ani_4_3", false}}) {
        auto m = movement(file, armature, name);
        ASSERT_NE(m, nullptr) << armature << " " << name;
        EXPECT_EQ(m->loop, loops) << armature << " " << name;
    }
    auto pet = movement("play_ani.bundle/play_pet_02_01.ExportJson", "play_pet_02_01", "02_01_02");
    ASSERT_NE(pet, nullptr);
    ASSERT_FALSE(pet->events.empty());
    EXPECT_EQ(pet->events[0].name, "mouth0");
    // The tool-2 aim: its first movement outlasts the 0.7 s delayed use and
    // places the particle by a bone.
    auto aim = movement("play_ani.bundle/play_ani_20.ExportJson", "play_ani_20", "20_0_0");
    ASSERT_NE(aim, nullptr);
    // N frames span N - 1 steps: 44 frames at 60 fps last 43 / 60, about 0.717 s, and pass, while
    // 42 last about 0.683 s and fail. The cast comes first to keep the division from being done in
    // whole numbers.
    EXPECT_GT((static_cast<float>(aim->frames) - 1) / aim->fps, 0.7f);
    EXPECT_FALSE(aim->loop);
    ASSERT_FALSE(aim->events.empty());
    EXPECT_FALSE(aim->events[0].bone.empty());
    // Each boss look in a file of its own: movement 0 stands in a loop,
    // movement 1 attacks once and reports the hand bone.
    for (const std::string look : {"witch_01", "witch_01_damage"}) {
        std::vector<std::shared_ptr<ArmatureData>> parsed;
        ASSERT_TRUE(ArmatureData::parseExportJson(
            FileUtils::getInstance()->getStringFromFile("play_ani.bundle/" + look + ".ExportJson"), "", &parsed,
            nullptr))
            << look;
        ASSERT_EQ(parsed.size(), 1u) << look;
        EXPECT_EQ(parsed[0]->name, look);
        const MovementData* stand = parsed[0]->animation.getMovementByIndex(0);
        const MovementData* attack = parsed[0]->animation.getMovementByIndex(1);
        ASSERT_TRUE(stand && attack) << look;
        EXPECT_TRUE(stand->loop);
        EXPECT_FALSE(attack->loop);
        ASSERT_FALSE(attack->events.empty()) << look;
        EXPECT_EQ(attack->events[0].bone, "hand");
    }
    // The last seconds' warning plays its first movement once.
    std::vector<std::shared_ptr<ArmatureData>> warning;
    ASSERT_TRUE(ArmatureData::parseExportJson(
        FileUtils::getInstance()->getStringFromFile("play_ani.bundle/ani_prop_countdown.ExportJson"), "", &warning,
        nullptr));
    ASSERT_EQ(warning.size(), 1u);
    ASSERT_NE(warning[0]->animation.getMovementByIndex(0), nullptr);
    EXPECT_FALSE(warning[0]->animation.getMovementByIndex(0)->loop);
}

// Checks the header fields and the sizes; the sample values are not looked at. Names go into a
// set, so a file listed twice counts once in the total.
TEST_F(ArtPackTest, SoundsAreSilentPcmWavsForEveryEffectNumber) {
    ASSERT_FALSE(manifest.sounds().empty());
    std::set<std::string> files;
    for (const artpack::SoundSpec& spec : manifest.sounds()) {
        SCOPED_TRACE(spec.file);
        files.insert(spec.file);
        const std::vector<uint8_t> wav = FileUtils::getInstance()->getDataFromFile(spec.file);
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        // The data size is stored low byte first: 0x44, 0xAC, 0, 0 gives 68 + 172 * 256 = 44100.
        // The casts precede the shifts, because a byte of 128 or more shifted by 24 would not fit
        // a signed int.
        const uint32_t dataBytes = static_cast<uint32_t>(wav[40]) | static_cast<uint32_t>(wav[41]) << 8 |
                                   static_cast<uint32_t>(wav[42]) << 16 | static_cast<uint32_t>(wav[43]) << 24;
        EXPECT_EQ(wav.size(), 44u + dataBytes);
        // The cast drops a partial sample before the doubling, so the byte count is even: 0.5 s
        // gives 11025 samples of two bytes, 22050 bytes.
        EXPECT_EQ(dataBytes, static_cast<uint32_t>(spec.seconds * 22050) * 2);
    }
    // The effect numbers the game preloads: 1..51 without 43 and 44, 1001..1007.
    EXPECT_EQ(files.count("sound.bundle/fx_43.wav"), 0u);
    EXPECT_EQ(files.count("sound.bundle/fx_51.wav"), 1u);
    EXPECT_EQ(files.count("sound.bundle/fx_1007.wav"), 1u);
    // 49 is 51 less the two gaps and 7 covers 1001 to 1007; with the other 6 that makes 62
    // distinct files.
    EXPECT_EQ(files.size(), 6u + 49u + 7u);
}

TEST(ArtManifestExpand, TemplatesRepeatAndPad) {
    const std::map<std::string, std::string> vars{{"i", "7"}, {"j", "12"}};
    // The ":02" form pads to two digits, so 7 becomes 07 while 12 stays 12; plain {j} is not
    // padded.
    EXPECT_EQ(artpack::ArtManifest::expand("ic_{i:02}_{j:02}_{j}.png", vars), "ic_07_12_12.png");
    // An unknown name and a brace without its partner stay in the text unchanged.
    EXPECT_EQ(artpack::ArtManifest::expand("{k}_{i", vars), "{k}_{i");
    artpack::ArtManifest m;
    std::string error;
    // A small manifest that uses "each" in two ways: a list of strings gives one copy per string,
    // while the pair [1, 3] is a range with both ends included.
    ASSERT_TRUE(m.loadFromText(R"({"families": {"red": {"color": "#ff0000"}},
        "sheets": [{"plist": "dir/s_{i}.plist", "texture": "dir/s_{i}.png", "each": ["a", "b"],
                    "frames": [{"name": "{base}_f{i}.png", "each": [1, 3], "size": [4, 5], "family": "red"}]}],
        "armatures": [{"file": "x/arm_{i}.ExportJson", "each": [1, 2], "template": "t"}],
        "fonts": [{"file": "{i}/f.fnt", "each": ["fonts", "layouts"], "size": 20, "lineHeight": 24}],
        "templates": {"t": {"movements": [{"name": "{i}_{j}", "each": [0, 1], "frames": 2}]}}})",
                               &error))
        << error;
    ASSERT_EQ(m.sheets().size(), 2u);
    EXPECT_EQ(m.sheets()[1].plist, "dir/s_b.plist");
    ASSERT_EQ(m.sheets()[1].frames.size(), 3u);
    // Sheet 1 is "b", so {base} is s_b, the plist's name without folder and extension. The frame's
    // own {i} runs 1, 2, 3 and hides the sheet's.
    EXPECT_EQ(m.sheets()[1].frames[2].name, "s_b_f3.png");
    ASSERT_EQ(m.armatureFiles().size(), 2u);
    EXPECT_EQ(m.armatureFiles()[1].armatures[0].name, "arm_2");
    ASSERT_EQ(m.armatureFiles()[1].armatures[0].movements.size(), 2u);
    // Inside the template {i} is still the file's value, here 2, and the movement's own "each"
    // fills {j} with 0 and then 1.
    EXPECT_EQ(m.armatureFiles()[1].armatures[0].movements[1].name, "2_1");
    ASSERT_EQ(m.fonts().size(), 2u);
    EXPECT_EQ(m.fonts()[1].file, "layouts/f.fnt");
    EXPECT_EQ(m.fonts()[1].page, "f.png");
    EXPECT_EQ(m.styleOf("red").color.r, 255);
    // An undeclared family yields a default style, with 128 as its red value, rather than a
    // failure.
    EXPECT_EQ(m.styleOf("unknown").color.r, 128);

    // Texts that must be refused: a root that is no object, a colour not in hex form, a frame with
    // nothing but a name, an undefined template, a particle duration of 0 and a font size of 0.
    // They go into the manifest object loaded above, so an earlier good load must not hide the
    // failure.
    for (const char* bad : {"[]", R"({"families": {"x": {"color": "red"}}})",
                            R"({"sheets": [{"plist": "a.plist", "texture": "a.png", "frames": [{"name": "f"}]}]})",
                            R"({"armatures": [{"file": "a.ExportJson", "template": "none"}]})",
                            R"({"particles": [{"file": "p.plist", "duration": 0}]})",
                            R"({"fonts": [{"file": "{i}.fnt", "each": ["a"], "size": 0, "lineHeight": 4}]})"}) {
        EXPECT_FALSE(m.loadFromText(bad, &error)) << bad;
    }
}

// The text the HUD shows most reads as text: every digit, capital and
// common sign has a whole 5 x 7 shape (a short row would be read past its
// end), small letters take the capital's, other characters none.
TEST(GlyphPatterns, DigitsLettersAndSignsHaveWholeShapes) {
    std::string shaped = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+-/%:.,!?";
    for (char c : shaped) {
        // The cast keeps characters above 127 from turning negative where char is signed.
        const char* const* rows = artpack::GlyphPatterns::rowsOf(static_cast<unsigned char>(c));
        ASSERT_NE(rows, nullptr) << c;
        int lit = 0;
        for (int r = 0; r < artpack::GlyphPatterns::kRows; ++r) {
            // The string stops at the row's terminator, so its size is the row's true length. It
            // is asserted first because the count below reads kColumns characters without looking
            // for the end.
            ASSERT_EQ(std::string(rows[r]).size(), static_cast<size_t>(artpack::GlyphPatterns::kColumns)) << c << r;
            lit += static_cast<int>(std::count(rows[r], rows[r] + artpack::GlyphPatterns::kColumns, '#'));
        }
        EXPECT_GT(lit, 0) << c;
    }
    // Pointers are compared, so small m must return the very table of capital M, while 0 and O
    // need separate ones.
    EXPECT_EQ(artpack::GlyphPatterns::rowsOf('m'), artpack::GlyphPatterns::rowsOf('M'));
    EXPECT_NE(artpack::GlyphPatterns::rowsOf('0'), artpack::GlyphPatterns::rowsOf('O'));
    EXPECT_EQ(artpack::GlyphPatterns::rowsOf('#'), nullptr);
    EXPECT_EQ(artpack::GlyphPatterns::rowsOf(0x00d7), nullptr);  // the multiplication sign stays a placeholder
}

}  // namespace
}  // namespace eng
