/*
 * Checks that layouts survive the way from JSON through the reader into a description and back
 * through the writer. Two tests read, write and read again, then compare the results. The last one
 * builds a description from a list of widget lookups and passes its JSON to the validator with the
 * same lookups. The reader returns null on failure, so each result is asserted before it is used.
 */
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include <rapidjson/document.h>

#include "ui/LayoutReader.h"
#include "ui/LayoutWriter.h"

using namespace eng::ui;
using testing::IsEmpty;

TEST(LayoutWriter, WritesBackWhatItRead) {
    std::ifstream in(std::string(ORBIS_TEST_FIXTURES) + "/all_kinds.json");
    std::stringstream original;
    original << in.rdbuf();
    auto first = LayoutReader::parse(original.str(), "ui/", "all_kinds.json");
    ASSERT_NE(first, nullptr);

    const std::string written = LayoutWriter::toJson(*first, "ui/");
    // The written text must also satisfy the format rules, which reading it back alone wouldn't
    // show, since the reader accepts input that the validator rejects.
    EXPECT_THAT(LayoutValidator::checkString(written), IsEmpty()) << written;
    auto second = LayoutReader::parse(written, "ui/", "written");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LayoutWriter::toJson(*second, "ui/"), written);

    // Every member of the file comes back with its value (member order and
    // number spelling aside); only the comment is not kept.
    rapidjson::Document expected, actual;
    expected.Parse(original.str().c_str());
    expected.RemoveMember("comment");
    actual.Parse(written.c_str());
    // rapidjson compares objects without regard to member order and numbers by value, so 1 equals
    // 1.0. Objects with different member counts are unequal, which is why the comment had to be
    // removed first.
    EXPECT_TRUE(expected == actual) << written;
}

// What the reader accepts, the writer writes as JSON that reads back to
// the same layout, and writing that again gives the same text.
TEST(LayoutWriter, WhatTheReaderAcceptsWritesBackAndReadsTheSame) {
    // These inputs have no version, and some numbers are too large for the validator, so it isn't
    // run here. The values 3.4e38 and 1e-45 lie close to the limits of a float, and the escaped
    // zero characters test that strings aren't cut at the first zero.
    const std::string cases[] = {
        R"({"root":{"kind":"Text","scale":[344444444444444444444444444444444444400,0]}})",
        R"({"root":{"kind":"Text","scale":[1e30,-1e30],"rotation":-1e30,"position":[1e-45,-0.0],
            "text":{"text":"a\u0000b","textArea":[0,1e30]}}})",
        R"({"root":{"kind":"Layout","name":"n\u0000m","children":[
            {"kind":"Button","button":{"capInsets":[-1e30,0,3.4e38,0],"normal":{"frame":""}}},
            {"kind":"ListView","listView":{"itemsMargin":1e30},"scrollView":{"innerSize":[1e30,0]}},
            {"kind":"LoadingBar","loadingBar":{"percent":100}}]}})",
    };
    for (const std::string& content : cases) {
        auto first = LayoutReader::parse(content, "", "first");
        ASSERT_NE(first, nullptr) << content;
        const std::string written = LayoutWriter::toJson(*first);
        rapidjson::Document document;
        ASSERT_FALSE(document.Parse(written.c_str(), written.size()).HasParseError()) << written;
        auto second = LayoutReader::parse(written, "", "second");
        ASSERT_NE(second, nullptr) << written;
        EXPECT_EQ(second->root.name, first->root.name) << written;
        EXPECT_EQ(second->root.text, first->root.text) << written;
        // Only the presence of a scale is compared here; its values are covered by the text
        // comparison that follows.
        EXPECT_EQ(second->root.scale.has_value(), first->root.scale.has_value()) << written;
        EXPECT_EQ(LayoutWriter::toJson(*second), written);
    }
}

TEST(LayoutWriter, SkeletonHoldsEveryLookedUpWidget) {
    const std::vector<WidgetLookup> lookups = {
        {"BtnClose", WidgetKind::Button},      {"WinPanel/Score", WidgetKind::Text},
        {"LosePanel/Score", WidgetKind::Text}, {"LosePanel/ScoreNum", WidgetKind::TextBMFont},
        {"Score", WidgetKind::Text},  // found inside WinPanel, so nothing is added
        {"List", WidgetKind::ListView},        {"List", WidgetKind::ScrollView},
        {"LosePanel", WidgetKind::Layout},     {"Star", WidgetKind::ImageView},
        {"Star", WidgetKind::Button},  // a second kind for one name takes over
    };
    LayoutDesc layout = LayoutWriter::skeleton("Root", DescVec2{640, 960}, lookups);
    const std::string json = LayoutWriter::toJson(layout);

    std::vector<WidgetLookup> satisfiable(lookups.begin(), lookups.end());
    // Index 8 is the lookup of Star as an ImageView, counted from zero. Inserting a lookup before
    // it in the list shifts this index.
    satisfiable.erase(satisfiable.begin() + 8);  // Star is a Button now
    EXPECT_THAT(LayoutValidator::checkString(json, satisfiable), IsEmpty()) << json;
    // The children follow the order of first mention: BtnClose, WinPanel, LosePanel, List and
    // Star. WinPanel is never looked up itself; it is made as a Layout because a path runs through
    // it.
    ASSERT_EQ(layout.root.children.size(), 5u);
    EXPECT_EQ(layout.root.children[1].name, "WinPanel");
    EXPECT_EQ(layout.root.children[1].kind, WidgetKind::Layout);
    EXPECT_EQ(layout.root.children[2].children.size(), 2u);
    ASSERT_TRUE(layout.root.size);
    EXPECT_FLOAT_EQ(layout.root.size->y, 960);
}
