/*
 * Checks the validator for layout files against fixture files and inline JSON. A check takes a
 * layout, plus an optional list of widgets a screen will look up, and returns a list of problem
 * texts; an empty list means the layout is accepted. The tests cover the lookups first, then
 * violations of the format, and last the handling of files. One test reads the schema itself and
 * compares it with the shared fixture, so the two have to change together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <rapidjson/document.h>
#include <set>
#include <sstream>

#include "ui/LayoutSchema.h"
#include "ui/LayoutValidator.h"

using namespace eng::ui;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// ORBIS_TEST_FIXTURES has to be defined by the build as a string holding the fixture directory.
std::string fixture(const char* name) { return std::string(ORBIS_TEST_FIXTURES) + "/" + name; }

// Walks the JSON tree depth first and adds to both sets, which the caller owns. Member names from
// different objects end up in one flat set, so a name shared by several blocks counts once. Values
// of "kind" are gathered only when they are strings.
void collect(const rapidjson::Value& v, std::set<std::string>& keys, std::set<std::string>& kinds) {
    if (v.IsObject()) {
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            keys.insert(it->name.GetString());
            if (std::string(it->name.GetString()) == "kind" && it->value.IsString())
                kinds.insert(it->value.GetString());
            collect(it->value, keys, kinds);
        }
    } else if (v.IsArray()) {
        for (const auto& item : v.GetArray()) collect(item, keys, kinds);
    }
}

}  // namespace

// A lookup is a name or a path such as BtnOk/curprice, paired with the kind the screen expects. A
// more general kind is also accepted, which is why Icon passes both as an ImageView and as a
// Widget.
TEST(LayoutValidator, AcceptsAWellFormedLayoutAndItsLookups) {
    EXPECT_THAT(LayoutValidator::checkFile(fixture("all_kinds.json"),
                                           {
                                               {"Root", WidgetKind::Layout},
                                               {"BtnOk", WidgetKind::Button},
                                               {"BtnOk/curprice", WidgetKind::Text},
                                               {"Title", WidgetKind::Text},
                                               {"ScoreNum", WidgetKind::TextBMFont},
                                               {"Progress", WidgetKind::LoadingBar},
                                               {"Icon", WidgetKind::ImageView},
                                               // A list view is a scroll view and a layout.
                                               {"List", WidgetKind::ScrollView},
                                               {"List", WidgetKind::Layout},
                                               {"Scroll", WidgetKind::Layout},
                                               {"Plain", WidgetKind::Widget},
                                               {"Icon", WidgetKind::Widget},
                                           }),
                IsEmpty());
}

// The fixture that the reader, writer and loader tests share must use every
// member and every kind the format has, so extending the format without
// extending the fixture fails here.
TEST(LayoutValidator, TheAllKindsFixtureCoversTheWholeFormat) {
    rapidjson::Document schema;
    schema.Parse(layoutFormatSchema());
    ASSERT_FALSE(schema.HasParseError());
    std::ifstream in(fixture("all_kinds.json"));
    std::stringstream text;
    // If the file can't be opened, the text stays empty, and rapidjson reports an empty document
    // as a parse error, so the assert below stops the test.
    text << in.rdbuf();
    rapidjson::Document layout;
    layout.Parse(text.str().c_str());
    ASSERT_FALSE(layout.HasParseError());
    std::set<std::string> keys, kinds;
    collect(layout, keys, kinds);

    int checked = 0;
    for (const auto& def : schema["definitions"].GetObject()) {
        // A definition without "properties" names no members, and indexing a missing member would
        // trip rapidjson's assertion, so it is skipped.
        if (!def.value.HasMember("properties")) continue;
        for (const auto& prop : def.value["properties"].GetObject()) {
            // The message gives definition and property, so a failure tells which member the
            // fixture still needs.
            EXPECT_TRUE(keys.count(prop.name.GetString())) << def.name.GetString() << "/" << prop.name.GetString();
            ++checked;
        }
    }
    // Guards against a loop that checks next to nothing, for example after the schema's
    // definitions have been restructured.
    EXPECT_GT(checked, 40);
    for (const auto& kind : schema["definitions"]["widget"]["properties"]["kind"]["enum"].GetArray()) {
        EXPECT_TRUE(kinds.count(kind.GetString())) << kind.GetString();
    }
    // The loop above shows that each kind in the schema occurs in the fixture. The exact count
    // also catches a kind that is in the fixture but not in the schema, and it must be raised when
    // a kind is added.
    EXPECT_EQ(kinds.size(), 9u);
}

TEST(LayoutValidator, ReportsMissingMisspeltAndMistypedWidgets) {
    // BtnOK differs from BtnOk only in case, and Titel has two letters swapped; both must bring a
    // suggestion. Kinds match in one direction only: a ListView serves as a ScrollView, but a
    // ScrollView doesn't serve as a ListView. A path limits the search to the named parent, so
    // Panel/Title fails although Title exists elsewhere in the layout.
    struct Case {
        WidgetLookup lookup;
        const char* problem;  // empty: the lookup succeeds
    } cases[] = {
        {{"BtnCancel", WidgetKind::Button}, "widget \"BtnCancel\" not found"},
        {{"BtnOK", WidgetKind::Button}, "widget \"BtnOK\" not found (did you mean \"BtnOk\"?)"},
        {{"Titel", WidgetKind::Text}, "(did you mean \"Title\"?)"},
        {{"Icon", WidgetKind::Button}, "widget \"Icon\" is a ImageView, the screen expects a Button"},
        {{"Panel", WidgetKind::ScrollView}, "is a Layout, the screen expects a ScrollView"},
        {{"Scroll", WidgetKind::ListView}, "is a ScrollView, the screen expects a ListView"},
        {{"Icon/curprice", WidgetKind::Text}, "widget \"curprice\" not found inside \"Icon\""},
        {{"Panel/BtnOk/curprice", WidgetKind::Text}, ""},
        {{"Panel/Title", WidgetKind::Text}, "widget \"Title\" not found inside \"Panel\""},
    };
    for (const Case& c : cases) {
        // Each lookup gets its own call, so a problem in the result can come from that lookup or
        // from the file, but not from another row.
        auto problems = LayoutValidator::checkFile(fixture("all_kinds.json"), {c.lookup});
        // Success needs its own branch: ElementsAre with one matcher demands exactly one problem,
        // while here there must be none.
        if (*c.problem == '\0') {
            EXPECT_THAT(problems, IsEmpty()) << c.lookup.name;
        } else {
            EXPECT_THAT(problems, ElementsAre(HasSubstr(c.problem))) << c.lookup.name;
        }
    }
}

// The same widget names occur under several panels, so the path decides which one is meant.
// CheckBox is found in LosePanel but must not be found through WinPanel. The bare name Score is
// still a valid lookup.
TEST(LayoutValidator, LookupsInsideOnePanelWhereNamesRepeat) {
    const std::string file = fixture("repeated_names.json");
    EXPECT_THAT(LayoutValidator::checkFile(file, {{"WinPanel/Score", WidgetKind::Text},
                                                  {"LosePanel/ScoreNum", WidgetKind::TextBMFont},
                                                  {"LosePanel/CheckBox", WidgetKind::ImageView},
                                                  {"Score", WidgetKind::Text}}),
                IsEmpty());
    EXPECT_THAT(LayoutValidator::checkFile(file, {{"WinPanel/CheckBox", WidgetKind::ImageView}}),
                ElementsAre(HasSubstr("\"CheckBox\" not found inside \"WinPanel\"")));
    // Every failing lookup is reported, not only the first.
    EXPECT_THAT(LayoutValidator::checkFile(file, {{"winpanel", WidgetKind::Layout}, {"Score", WidgetKind::TextBMFont}}),
                ElementsAre(HasSubstr("(did you mean \"WinPanel\"?)"), HasSubstr("is a Text")));
}

TEST(LayoutValidator, ReportsFormatViolationsWithTheirPlace) {
    // A place is written as a JSON pointer in URI fragment form, so the two UTF-8 bytes of the
    // accented letter appear as %C3%B3. Offsets count bytes from zero: in the cut sequence case
    // the brace is 0, the quote 1 and the bad byte 2. The number 1e20 is above the unsigned 64-bit
    // maximum of about 1.8e19, and -1e19 is below the signed minimum of about -9.2e18.
    struct Case {
        const char* what;
        std::string content;
        const char* problem;
    } cases[] = {
        {"misspelt property with a letter outside ASCII",
         "{\"version\":\"1.0\",\"root\":{\"kind\":\"Layout\",\"posit\xC3\xB3n\":1}}",
         "#/root/posit%C3%B3n: breaks the \"additionalProperties\" rule"},
        // Reported by the checker's pointer, which once read past the name.
        {"member name that is a cut UTF-8 sequence", "{\"\xEE\":4}", "parse error at offset 2: Invalid encoding"},
        {"text that is not UTF-8", "{\"version\":\"1.0\",\"root\":{\"kind\":\"Text\",\"text\":{\"text\":\"\xC3(\"}}}",
         "Invalid encoding in string"},
        {"nested past the limit", std::string(200000, '['), "nest deeper than 256 levels"},
        // The schema validator converts numbers to 64-bit integers.
        {"number beyond the 64-bit range", R"({"version":"1.0","root":{"kind":"Layout","children":[{"kind":1e20}]}})",
         "#/root/children/0/kind: a number too large for a layout"},
        {"negative number beyond the 64-bit range", R"({"version":"1.0","root":{"kind":"Layout","rotation":-1e19}})",
         "#/root/rotation: a number too large for a layout"},
        {"misspelt property", R"({"version":"1.0","root":{"kind":"Layout","positon":[1,2]}})",
         "#/root/positon: breaks the \"additionalProperties\" rule"},
        {"unknown kind", R"({"version":"1.0","root":{"kind":"Layout","children":[{"kind":"CheckBox"}]}})",
         "#/root/children/0/kind: breaks the \"enum\" rule"},
        {"block of another kind", R"({"version":"1.0","root":{"kind":"ImageView","text":{"text":"x"}}})",
         "#/root: breaks the \"dependencies\" rule"},
        {"opacity out of range", R"({"version":"1.0","root":{"kind":"Layout","opacity":300}})",
         "#/root/opacity: breaks the \"maximum\" rule"},
        {"colour with two channels", R"({"version":"1.0","root":{"kind":"Layout","color":[1,2]}})",
         "#/root/color: breaks the \"minItems\" rule"},
        {"texture with both sources",
         R"({"version":"1.0","root":{"kind":"ImageView","imageView":{"texture":{"frame":"a","file":"b"}}}})",
         "#/root/imageView/texture: breaks the \"oneOf\" rule"},
        {"no version", R"({"root":{"kind":"Layout"}})", "breaks the \"required\" rule"},
        {"version not dotted digits", R"({"version":"v1","root":{"kind":"Layout"}})",
         "#/version: breaks the \"pattern\" rule"},
        {"parse error", R"({"version":"1.0","root":{"kind":"Layout",}})", "parse error at offset"},
    };
    for (const Case& c : cases) {
        // One matcher in ElementsAre means exactly one problem per input, so a single mistake must
        // not set off further reports.
        EXPECT_THAT(LayoutValidator::checkString(c.content), ElementsAre(HasSubstr(c.problem))) << c.what;
    }
}

// Problems from checkFile start with the file's name, which tells layouts apart when many are
// checked. A file that can't be read is reported as a problem too, so it can't pass for a valid
// layout.
TEST(LayoutValidator, NamesTheFileAndReportsAMissingOne) {
    EXPECT_THAT(LayoutValidator::checkFile(fixture("broken.json")), ElementsAre(HasSubstr("broken.json: parse error")));
    EXPECT_THAT(LayoutValidator::checkFile(fixture("no_such_layout.json")), ElementsAre(HasSubstr("cannot read")));
}
