// Runtime configuration, language choice and language strings.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "FrameworkHarness.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_Language.h"
#include "Vesk/Vesk_RandomStream.h"
#include "base/CheckRecorder.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

// Feeds the model small configuration and language files and checks what it makes of them. Loading
// goes in steps: the configuration sets the fields and lists languages, those whose files exist
// are kept, one is chosen by the device's language and country, and its texts go into the string
// map that getStringRes reads. The files and the device therefore have to be set up before
// loadGameCfg. The last tests cover the separate value store and the packaged configuration.
class GameModelTest : public ::testing::Test {
protected:
    FrameworkHarness harness;

    // Writes the three files that make a language available.
    void addLanguage(const std::string& code, bool plist = true, bool png = true, bool strings = true) {
        // Each flag leaves out one of the three files, so a test can make a language that is
        // incomplete in one chosen way.
        if (plist) {
            harness.writeResource("lng_" + code + "_or_img.plist", "<plist/>");
        }
        if (png) {
            harness.writeResource("lng_" + code + "_or_img.png", "png");
        }
        if (strings) {
            // The text carries the language's code, so looking up "hello" tells which language's
            // file was loaded.
            harness.writeResource("lng_" + code + "_or_str.json", R"({"tips": {"hello": "hello )" + code + R"("}})");
        }
    }
};

TEST_F(GameModelTest, NoConfigurationFileKeepsEveryDefault) {
    eng::LogCapture log;
    Abs_Vesk_GameModel model;
    // The device is German, yet without a configuration no language is supported, and the choice
    // has to end at "en".
    harness.setDevice("de", "DE");
    model.loadGameCfg(720, 1280);

    // The 720 x 1280 passed to the load is not taken as the design size, which stays at its
    // default.
    EXPECT_EQ(model.m_nDesignWidth, 640);
    EXPECT_EQ(model.m_nDesignHeight, 1136);
    EXPECT_EQ(model.m_nDesignMode, 3);
    EXPECT_EQ(model.m_nFps, 60);
    EXPECT_TRUE(model.m_bDebug);
    EXPECT_FALSE(model.m_bPhysicsWorld);
    EXPECT_EQ(model.m_sAudioPath, "sound.bundle/");
    EXPECT_EQ(model.m_sSoundExt, ".mp3");
    EXPECT_EQ(model.m_sEffectExt, ".mp3");
    EXPECT_FLOAT_EQ(model.m_fSoundVolume, 1.0f);
    EXPECT_FLOAT_EQ(model.m_fEffectVolume, 1.0f);
    EXPECT_EQ(model.m_sGameCfg, "game.cfg");
    EXPECT_EQ(model.m_nNetChannelID, 0);
    EXPECT_TRUE(model.m_vSupportLang.empty());
    EXPECT_EQ(model.getLocalLang(), "en");
    EXPECT_TRUE(model.m_map_StringRes.empty());
    EXPECT_TRUE(log.contains("load game cfg failure!"));
}

TEST_F(GameModelTest, MalformedConfigurationKeepsDefaultsWithOneLine) {
    // The comma after 800 makes this invalid JSON, although the width could be read before it.
    harness.writeResource("vesk.cfg", R"({"design": {"width": 800,}})");
    Abs_Vesk_GameModel model;
    eng::LogCapture log;
    EXPECT_FALSE(model.onVeskCfg("vesk.cfg"));
    EXPECT_EQ(model.m_nDesignWidth, 640);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("load game cfg failure!"));
    // The file's text is not copied into the log.
    EXPECT_FALSE(log.contains("800"));

    // Valid JSON that is not an object, and a file nested past the parser's
    // limit, are refused the same way.
    for (const std::string& text :
         {std::string(R"([{"design": {"width": 800}}])"), std::string("[]"), std::string(200000, '['),
          R"({"design": {"width": 800}, "x": )" + std::string(256, '[') + std::string(256, ']') + "}"}) {
        // Apart from the two arrays there are two deep texts. The first would exhaust the stack of
        // a parser that recursed without a limit. The second has 256 arrays inside the outer
        // object, 257 levels, one more than is accepted.
        harness.writeResource("vesk.cfg", text);
        eng::LogCapture again;
        EXPECT_FALSE(model.onVeskCfg("vesk.cfg")) << text;
        // The last text has a valid width ahead of the deep part, and it is still not applied. The
        // file is accepted or refused as a whole, so the model is not left half configured.
        EXPECT_EQ(model.m_nDesignWidth, 640) << text;
        EXPECT_EQ(again.lineCount(), 1) << text;
        EXPECT_TRUE(again.contains("load game cfg failure!")) << text;
    }
}

TEST_F(GameModelTest, AConfigurationNestedJustUnderTheLimitIsRead) {
    // 255 arrays and the outer object make 256 levels, the deepest file that is still read. One
    // array more and it is refused, as the test above shows.
    harness.writeResource("vesk.cfg",
                          R"({"design": {"width": 800}, "x": )" + std::string(255, '[') + std::string(255, ']') + "}");
    Abs_Vesk_GameModel model;
    EXPECT_TRUE(model.onVeskCfg("vesk.cfg"));
    EXPECT_EQ(model.m_nDesignWidth, 800);
}

TEST_F(GameModelTest, ReadsEveryMemberOfTheConfiguration) {
    // A listed language is kept only if its files exist, so without this the list checked below
    // would be empty.
    addLanguage("en");
    harness.writeResource("vesk.cfg", R"({
        "design": {"width": 720, "height": 1280, "mode": 2, "fps": 30, "debug": false,
                   "isPhysicsWorld": true},
        "audio": {"path": "snd/", "sound": ".ogg", "effect": ".wav", "sound_volume": 0.5,
                  "effect_volume": 1},
        "game_cfg": "other.cfg",
        "lng": ["en"],
        "NetChannelID": "11_google"})");
    Abs_Vesk_GameModel model;
    ASSERT_TRUE(model.onVeskCfg("vesk.cfg"));
    EXPECT_EQ(model.m_nDesignWidth, 720);
    EXPECT_EQ(model.m_nDesignHeight, 1280);
    EXPECT_EQ(model.m_nDesignMode, 2);
    EXPECT_EQ(model.m_nFps, 30);
    EXPECT_FALSE(model.m_bDebug);
    EXPECT_TRUE(model.m_bPhysicsWorld);
    EXPECT_EQ(model.m_sAudioPath, "snd/");
    EXPECT_EQ(model.m_sSoundExt, ".ogg");
    EXPECT_EQ(model.m_sEffectExt, ".wav");
    EXPECT_FLOAT_EQ(model.m_fSoundVolume, 0.5f);
    // The file has the integer 1 here, not 1.0. A volume may be written either way.
    EXPECT_FLOAT_EQ(model.m_fEffectVolume, 1.0f);
    EXPECT_EQ(model.m_sGameCfg, "other.cfg");
    EXPECT_EQ(model.m_vSupportLang, std::vector<std::string>{"en"});
    // The channel is given as text, and the number in front of the underscore is what counts.
    EXPECT_EQ(model.m_nNetChannelID, 11);
}

TEST_F(GameModelTest, MembersOfAnotherTypeKeepTheirFields) {
    harness.writeResource("vesk.cfg", R"({
        "design": {"width": 70000, "height": "900", "fps": 2.5, "debug": 0},
        "audio": {"path": 3, "sound_volume": "loud"},
        "game_cfg": 5})");
    Abs_Vesk_GameModel model;
    // A member of the wrong type does not make the file fail: the load succeeds and that one field
    // keeps its default.
    ASSERT_TRUE(model.onVeskCfg("vesk.cfg"));
    // The width is cut to 16 bits: 70000 - 65536 = 4464. A number that is too large is thus
    // neither refused nor limited to the maximum.
    EXPECT_EQ(model.m_nDesignWidth, 4464);  // 70000 modulo 65536
    EXPECT_EQ(model.m_nDesignHeight, 1136);
    // 2.5 is a number but not an integer, so the frame rate is left alone. In the same way 0 is
    // not taken as false for the debug flag below.
    EXPECT_EQ(model.m_nFps, 60);
    EXPECT_TRUE(model.m_bDebug);
    EXPECT_EQ(model.m_sAudioPath, "sound.bundle/");
    EXPECT_FLOAT_EQ(model.m_fSoundVolume, 1.0f);
    EXPECT_EQ(model.m_sGameCfg, "game.cfg");
}

TEST_F(GameModelTest, ZeroDesignSizeOrFrameRateFallsBackToTheDefaults) {
    harness.writeResource("vesk.cfg", R"({"design": {"width": 0, "height": 65536, "fps": 0}})");
    Abs_Vesk_GameModel model;
    eng::LogCapture log;
    ASSERT_TRUE(model.onVeskCfg("vesk.cfg"));
    EXPECT_EQ(model.m_nDesignWidth, 640);
    // 65536 cut to 16 bits is 0, so the height falls back just like the width that is written as
    // 0.
    EXPECT_EQ(model.m_nDesignHeight, 1136);
    EXPECT_EQ(model.m_nFps, 60);
    EXPECT_TRUE(log.contains("width is 0"));
    EXPECT_TRUE(log.contains("fps is 0"));
}

TEST_F(GameModelTest, NetChannelIdForms) {
    // The number has to come inside a string: "10" gives 10, while the bare 10 gives 0. A sign is
    // accepted, and text that does not start with a number gives 0.
    const std::map<std::string, int> cases = {
        {R"("11_abc")", 11}, {R"("10")", 10},   {"10", 0},    {R"("x1")", 0},
        {R"("_5")", 0},      {R"("-3_x")", -3}, {R"("")", 0},
    };
    for (const auto& c : cases) {
        harness.writeResource("vesk.cfg", R"({"NetChannelID": )" + c.first + "}");
        Abs_Vesk_GameModel model;
        // Starts from a value that no case expects. The cases that give 0 then show that the field
        // is really written, unlike other members, which keep their value when the type is wrong.
        model.m_nNetChannelID = 99;
        ASSERT_TRUE(model.onVeskCfg("vesk.cfg"));
        EXPECT_EQ(model.m_nNetChannelID, c.second) << c.first;
    }
}

TEST_F(GameModelTest, ALanguageCountsOnlyWithItsSpriteSheetAndStrings) {
    addLanguage("en");
    addLanguage("fr", true, false, true);  // no png
    addLanguage("de", false, true, true);  // no plist
    addLanguage("it", true, true, false);  // no strings
    addLanguage("ja");
    // The list also holds "en" twice and a number, to show what happens to repeated entries and to
    // entries that are not text.
    harness.writeResource("vesk.cfg", R"({"lng": ["en", "fr", "de", "it", "ja", "en", 7]})");
    Abs_Vesk_GameModel model;
    eng::LogCapture log;
    ASSERT_TRUE(model.onVeskCfg("vesk.cfg"));
    // The order of the file is kept and the second "en" is not dropped, so code that goes through
    // the list must allow for duplicates. The number 7 is skipped without failing the load.
    EXPECT_EQ(model.m_vSupportLang, (std::vector<std::string>{"en", "ja", "en"}));
    // The log names the file that is missing, so an incomplete language can be told from one that
    // was not listed.
    EXPECT_TRUE(log.contains("not find file[lng_fr_or_img.png]"));
}

// One row of the language choice: the language and country the device reports, the list in the
// configuration, and the language expected from them. The list is raw JSON, so a row can also hold
// null.
struct LanguageCase {
    const char* device;
    const char* country;
    const char* listed;  // the "lng" array
    const char* chosen;
};

TEST_F(GameModelTest, LanguageChoice) {
    for (const char* code : {"en", "zh", "zh-Hans", "zh-Hant", "fr"}) {
        addLanguage(code);
    }
    // This one shows that a language which is listed and fits the device is still passed over when
    // a file is missing.
    addLanguage("ja", true, false, true);  // listed, but its png is missing
    // For Chinese the country decides: TW and HK ask for zh-Hant, CN for zh-Hans, and SG for plain
    // zh. One form does not stand in for another, so TW with just "zh" listed gets "en". English
    // is also the fallback where the list does not contain it, as in the last row.
    const LanguageCase cases[] = {
        {"zh", "TW", R"(["en", "zh-Hant"])", "zh-Hant"},
        {"zh", "HK", R"(["en", "zh-Hant"])", "zh-Hant"},
        {"zh", "CN", R"(["en", "zh-Hans"])", "zh-Hans"},
        {"zh", "TW", R"(["en", "zh"])", "en"},
        {"zh", "SG", R"(["en", "zh"])", "zh"},
        {"zh", "SG", R"(["en", "zh-Hans"])", "en"},
        {"fr", "FR", R"(["fr"])", "fr"},
        {"fr", "FR", "null", "en"},
        {"ja", "JP", R"(["en", "ja"])", "en"},
        {"de", "DE", R"(["fr"])", "en"},
    };
    for (const auto& c : cases) {
        harness.writeResource("vesk.cfg", std::string(R"({"lng": )") + c.listed + "}");
        harness.setDevice(c.device, c.country);
        // A fresh model for each row, so neither the supported languages nor the strings of the
        // row before are still there.
        Abs_Vesk_GameModel model;
        model.loadGameCfg(0, 0);
        EXPECT_EQ(model.getLocalLang(), c.chosen) << c.device << " " << c.country << " " << c.listed;
        // Checks the loaded texts as well as the code: the strings have to come from the file of
        // the language that was chosen.
        EXPECT_EQ(model.getStringRes("tips", "hello", ""), std::string("hello ") + c.chosen);
    }
}

TEST_F(GameModelTest, LanguageFileSectionsKeysAndLineBreaks) {
    addLanguage("en");
    // Replaces the strings that addLanguage wrote. The file has to exist before the load in any
    // case, or "en" would not be supported.
    harness.writeResource("lng_en_or_str.json", R"({
        "ui": {"one": "first\\nsecond", "json": "a\nb", "many": ["x", "y", "z"],
               "mixed": ["ok", 3], "number": 5, "empty": ""},
        "ab": {"c": "from ab"},
        "a": {"bc": "from a"},
        "skipped": "not an object"})");
    harness.writeResource("vesk.cfg", R"({"lng": ["en"]})");
    harness.setDevice("en", "US");
    Abs_Vesk_GameModel model;
    model.loadGameCfg(0, 0);

    // In the file this is a backslash and an n, two characters after JSON parsing, and the model
    // turns them into a line break. The "json" entry has a real line break after parsing and comes
    // out the same.
    EXPECT_EQ(model.getStringRes("ui", "one", ""), "first\nsecond");
    EXPECT_EQ(model.getStringRes("ui", "json", ""), "a\nb");
    EXPECT_EQ(model.getStringRes("ui", "number", "def"), "def");
    // An empty text counts as no text. With an empty default as well, the key itself is returned.
    EXPECT_EQ(model.getStringRes("ui", "empty", ""), "empty");
    // Section + key is the whole key: "ab"+"c" and "a"+"bc" share one list.
    EXPECT_EQ(model.m_map_StringRes.at("abc"), (std::vector<std::string>{"from ab", "from a"}));
    // The number in the array becomes an empty text and is not skipped, so the list keeps its
    // length.
    EXPECT_EQ(model.m_map_StringRes.at("uimixed"), (std::vector<std::string>{"ok", ""}));
    // A section has to be an object. A plain string at the top level is passed over and the rest
    // of the file is still loaded.
    EXPECT_EQ(model.m_map_StringRes.count("skipped"), 0u);
    // With an empty section the text "one" of "ui" is not found. The default is returned then, or
    // the key if the default is empty, so a gap shows up on screen as the key's name.
    EXPECT_EQ(model.getStringRes("", "one", "def"), "def");
    EXPECT_EQ(model.getStringRes("", "one", ""), "one");
    EXPECT_EQ(model.getStringRes("ui", "missing", "OK"), "OK");
    EXPECT_EQ(model.getStringRes("ui", "missing", ""), "missing");
}

TEST_F(GameModelTest, SeveralTextsAreDrawnFromTheFrameworkGenerator) {
    Abs_Vesk_GameModel model;
    model.addStringRes("ui", "many", "x");
    model.addStringRes("ui", "many", "y");
    model.addStringRes("ui", "many", "z");
    const std::vector<std::string> texts = {"x", "y", "z"};
    std::set<std::string> seen;
    // The fixed seed makes the 60 draws the same on every run, so the check that all three texts
    // turn up cannot fail by chance.
    Vesk_RandomStream::screens().seed(1234);
    std::vector<std::string> drawn;
    for (int i = 0; i < 60; ++i) {
        drawn.push_back(model.getStringRes("ui", "many", ""));
        seen.insert(drawn.back());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"x", "y", "z"}));
    // The same seed gives the same sequence: every draw is rndInt(0, 2).
    Vesk_RandomStream::screens().seed(1234);
    for (const auto& text : drawn) {
        // Replays the draws by hand. It matches only if each lookup takes exactly one number from
        // this stream, with both bounds included, so an extra draw in getStringRes would shift
        // everything after it.
        EXPECT_EQ(texts[static_cast<size_t>(Vesk_RandomStream::screens().nextInt(0, 2))], text);
    }
}

TEST_F(GameModelTest, MissingLanguageFileLeavesTheStringsEmpty) {
    harness.writeResource("lng_en_or_img.plist", "<plist/>");
    harness.writeResource("lng_en_or_img.png", "png");
    harness.writeResource("vesk.cfg", R"({"lng": ["en"]})");
    Abs_Vesk_GameModel model;
    eng::LogCapture log;
    model.loadGameCfg(0, 0);
    // The sprite sheet is there but the strings are not, so "en" is dropped from the list. It is
    // still the fallback, and loading its strings then fails with the line checked below.
    EXPECT_TRUE(model.m_vSupportLang.empty());
    EXPECT_TRUE(model.m_map_StringRes.empty());
    EXPECT_TRUE(log.contains("load game lng failure!"));
    EXPECT_EQ(model.getStringRes("tips", "hello", "fallback"), "fallback");
}

TEST_F(GameModelTest, LanguageFileThatIsNotAnObjectGivesNoStringsAndALine) {
    addLanguage("en", true, true, false);
    harness.writeResource("lng_en_or_str.json", R"([{"tips": {"hello": "hi"}}])");
    harness.writeResource("vesk.cfg", R"({"lng": ["en"]})");
    Abs_Vesk_GameModel model;
    eng::LogCapture log;
    model.loadGameCfg(0, 0);
    // The file exists, and that is enough for the language to be listed. What is in it is looked
    // at later, when the strings are loaded, so a supported language can end up without texts.
    EXPECT_EQ(model.m_vSupportLang, std::vector<std::string>{"en"});
    EXPECT_TRUE(model.m_map_StringRes.empty());
    EXPECT_TRUE(log.contains("load game lng failure!"));
    EXPECT_EQ(model.getStringRes("tips", "hello", ""), "hello");
}

TEST_F(GameModelTest, MissingOrMalformedLanguageFileIsOneLine) {
    Abs_Vesk_GameModel model;
    model.setLocalLang("fr");
    for (const std::string& text :
         {std::string(), std::string("{\"tips\": {\"a\": \"b\"}"), std::string("[1, 2] 3"), std::string(200000, '[')}) {
        // The empty text stands for no file at all. It comes first, while nothing has been
        // written; each later text replaces the file of the one before.
        if (!text.empty()) {
            harness.writeResource("lng_fr_or_str.json", text);
        }
        rapidjson::Document document;
        eng::LogCapture log;
        // The other texts lack the last brace, have something after the end of the value, or are
        // nested far too deep. Each must give false and a single log line.
        EXPECT_FALSE(model.loadLanguageRes("str.json", document, true)) << text;
        EXPECT_EQ(log.lineCount(), 1) << text;
        EXPECT_TRUE(log.contains("load game lng failure!")) << text;
    }
    eng::LogCapture log;
    rapidjson::Document document;
    // An empty name is a failure like the others, reported with one line.
    EXPECT_FALSE(model.loadLanguageRes("", document, true));
    EXPECT_EQ(log.lineCount(), 1);
}

TEST_F(GameModelTest, EmptySectionOrKeyIsRefused) {
    Abs_Vesk_GameModel model;
    eng::LogCapture log;
    // Section and key are joined to form the map's key. With one of them empty, the result would
    // be the other alone and could not be told from a different pair.
    model.addStringRes("", "k", "t");
    model.addStringRes("s", "", "t");
    EXPECT_TRUE(model.m_map_StringRes.empty());
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_TRUE(log.contains("add string res fold or key is null"));
}

TEST_F(GameModelTest, LanguageResourcePaths) {
    Abs_Vesk_GameModel model;
    // True gives a bare resource name, without a folder and with "or" in it. False gives a full
    // path below the writable folder, with "rw" instead. An extension appears only if the name
    // passed in has one.
    EXPECT_EQ(model.getLanguageResPath("img", "zh-Hant", true), "lng_zh-Hant_or_img");
    EXPECT_EQ(model.getLanguageResPath("str.json", "en", false),
              harness.writablePath() + "game_cfg/lng_en_rw_str.json");
}

TEST_F(GameModelTest, DeviceLanguageValues) {
    harness.setDevice("fr", "FR");
    // Taken after the device is set, as this is the value that unknown codes are expected to fall
    // back to.
    const int device = harness.deviceLanguageValue();
    const std::map<std::string, int> cases = {
        {"en", 0},  {"zh", 1},  {"fr", 2},  {"it", 3},      {"de", 4},       {"es", 5},
        {"nl", 6},  {"ru", 7},  {"ko", 8},  {"ja", 9},      {"hu", 10},      {"pt", 11},
        {"ar", 12}, {"nb", 13}, {"pl", 14}, {"xx", device}, {"eng", device}, {"", device},
    };
    for (const auto& c : cases) {
        // The code has to match exactly: "eng" is not taken for "en" and gives the device's
        // language, as do "xx" and the empty code.
        EXPECT_EQ(Vesk_Language::getCurrentLanguage(c.first), c.second) << c.first;
    }
    EXPECT_EQ(Vesk_Language::getCurrentLanguageCode(), "fr");
}

TEST_F(GameModelTest, ValueStoreFromJsonKeepsTheFirstValue) {
    harness.writeResource("values.json", R"({
        "count": 3, "big": 4294967297, "ratio": 2.5, "on": true, "name": "n",
        "nested": {"inner": 1}, "nothing": null, "list": [1, "a"]})");
    Abs_Vesk_GameModel model;
    // Set before the load, so the file's "name" meets a key that is already there. The file does
    // not overwrite it, and the clash is logged.
    model.setValue("name", eng::Value("kept"));
    eng::LogCapture log;
    model.loadConfig("values.json", false);

    const eng::Value none;
    EXPECT_EQ(model.getValue("count", none).asInt(), 3);
    // 4294967297 is 2^32 + 1, so the low 32 bits are 1. A large number is cut without a failure.
    EXPECT_EQ(model.getValue("big", none).asInt(), 1);  // low 32 bits
    EXPECT_DOUBLE_EQ(model.getValue("ratio", none).asDouble(), 2.5);
    EXPECT_TRUE(model.getValue("on", none).asBool());
    EXPECT_EQ(model.getValue("name", none).asString(), "kept");
    EXPECT_TRUE(log.contains("Key already present. Ignoring 'name'"));
    EXPECT_EQ(model.getValue("nested", none).asValueMap().at("inner").asInt(), 1);
    EXPECT_EQ(model.getValue("list", none).asValueVector().size(), 2u);
    // A null in the file creates no entry at all, so looking it up gives the caller's default.
    EXPECT_EQ(model.m_map_Value.count("nothing"), 0u);
    const eng::Value def(7);
    // The addresses are compared: for an absent key the very object passed in comes back, not a
    // copy. A reference kept from such a call is valid only as long as the default lives, so a
    // temporary must not be passed when the result is kept.
    EXPECT_EQ(&model.getValue("absent", def), &def);
}

TEST_F(GameModelTest, ValueStoreFromAPropertyListNeedsFormat1) {
    // Builds a property list with the given format number in its metadata and the given text after
    // it, so the three files below differ just in what each case is about.
    const auto plist = [](int format, const char* data) {
        return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>metadata</key><dict><key>format</key><integer>)") +
               std::to_string(format) + "</integer></dict>" + data + "</dict></plist>";
    };
    harness.writeResource("good.plist", plist(1,
                                              "<key>data</key><dict><key>speed</key><integer>4</integer>"
                                              "<key>title</key><string>t</string></dict>"));
    harness.writeResource("old.plist", plist(2, "<key>data</key><dict><key>x</key><integer>1</integer></dict>"));
    harness.writeResource("nodata.plist", plist(1, ""));
    Abs_Vesk_GameModel model;
    eng::LogCapture log;
    model.loadConfig("old.plist", true);
    // The file has a proper data dictionary, but its format is 2, so nothing of it is taken over.
    EXPECT_TRUE(model.m_map_Value.empty());
    EXPECT_TRUE(log.contains("Invalid config format for file: old.plist"));
    model.loadConfig("nodata.plist", true);
    EXPECT_TRUE(log.contains("Expected 'data' dict, but not found. Config file: nodata.plist"));
    {
        // Collects the failed check that the missing file causes, so its message can be compared.
        // The block ends the recording before the good file is loaded.
        eng::CheckRecorder checks;
        model.loadConfig("missing.plist", true);
        EXPECT_EQ(checks.messages(), std::vector<std::string>{"cannot create dictionary"});
    }
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "cannot create dictionary"));
    // Loaded last, into the same model, to show that the refused files have left it usable.
    model.loadConfig("good.plist", true);
    const eng::Value none;
    EXPECT_EQ(model.getValue("speed", none).asInt(), 4);
    EXPECT_EQ(model.getValue("title", none).asString(), "t");
}

}  // namespace

namespace {

// The packaged vesk.cfg and language files with the generated art pack,
// searched as at launch, before the loading step adds its search paths.
TEST(PackagedResourcesTest, EveryListedLanguageIsOfferedWithItsStrings) {
    FrameworkHarness harness;
    auto* files = eng::FileUtils::getInstance();
    // Set after the harness is made, so that these roots are the ones in force and the packaged
    // files are read.
    files->setResourceRoots(
        {std::string(ORBIS_BINARY_DIR) + "/Resources/", std::string(ORBIS_SOURCE_DIR) + "/Resources/"});
    files->setSearchPaths({""});

    // Five devices but three languages: TW and HK share zh-Hant, and French is not packaged, so it
    // gets English like the British device.
    const struct {
        const char* device;
        const char* country;
        const char* chosen;
    } cases[] = {{"zh", "TW", "zh-Hant"},
                 {"zh", "HK", "zh-Hant"},
                 {"zh", "CN", "zh-Hans"},
                 {"en", "GB", "en"},
                 {"fr", "FR", "en"}};
    std::map<std::string, std::string> lifeTextByLanguage;
    for (const auto& c : cases) {
        harness.setDevice(c.device, c.country);
        Abs_Vesk_GameModel model;
        model.loadGameCfg(720, 1280);
        lifeTextByLanguage[c.chosen] = model.getStringRes("push_notice_life_max", "tips", "");
        EXPECT_EQ(model.m_vSupportLang, (std::vector<std::string>{"en", "zh-Hans", "zh-Hant"}));
        EXPECT_EQ(model.getLocalLang(), c.chosen) << c.device << " " << c.country;
        for (const char* section : {"push_notice_life_max", "push_notice_time_max"}) {
            const std::string text = model.getStringRes(section, "tips", "");
            // With an empty default a missing text comes back as its key, so getting "tips" means
            // that the language lacks the entry.
            EXPECT_NE(text, "tips") << c.chosen << " lacks " << section << "/tips";
        }
    }
    // Each language has its own texts.
    const std::set<std::string> distinct = {lifeTextByLanguage["en"], lifeTextByLanguage["zh-Hans"],
                                            lifeTextByLanguage["zh-Hant"]};
    // Three different texts show that no language was given a copy of another's. A repeated one
    // would make the set smaller.
    EXPECT_EQ(distinct.size(), 3u);

    Abs_Vesk_GameModel model;
    model.loadGameCfg(720, 1280);
    EXPECT_EQ(model.m_nDesignWidth, 640);
    EXPECT_EQ(model.m_nDesignHeight, 1136);
    EXPECT_EQ(model.m_nFps, 60);
    // The other values checked here equal the model's defaults. The debug flag is true by default,
    // so false is what shows that the packaged file was really read.
    EXPECT_FALSE(model.m_bDebug);
    EXPECT_EQ(model.m_sGameCfg, "game.cfg");
    EXPECT_EQ(model.m_nNetChannelID, 0);
}

}  // namespace
