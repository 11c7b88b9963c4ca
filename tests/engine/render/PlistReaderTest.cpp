/*
 * Checks the property list reader on text in memory and on files. Parsing fills a value tree and
 * returns false on refusal, while the file helpers turn a failure into an empty container plus a
 * log line, so their callers need no error check. The damaged inputs each fail for a different
 * reason.
 */
#include "render/PlistReader.h"

#include "RenderTestSupport.h"

namespace eng {
namespace {

class PlistReaderTest : public test::RenderTest {};

// The name carries outer spaces and an entity: the spaces must survive and the entity must become
// a plain ampersand. The nested array mixes three kinds of value.
const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key><string>  Fish &amp; Chips  </string>
  <key>count</key><integer>-12</integer>
  <key>ratio</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><string>two</string><dict><key>k</key><string>v</string></dict></array>
  <key>empty</key><string></string>
</dict>
</plist>)";

TEST_F(PlistReaderTest, ReadsEveryValueKindWithEntitiesAndWhitespaceKept) {
    Value v;
    ASSERT_TRUE(PlistReader::parse(kPlist, &v));
    const ValueMap& m = v.asValueMap();
    EXPECT_EQ(m.at("name").asString(), "  Fish & Chips  ");
    // The type is checked besides the number, since a conversion from text could give the same
    // result.
    EXPECT_EQ(m.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(m.at("count").asInt(), -12);
    EXPECT_DOUBLE_EQ(m.at("ratio").asDouble(), 0.25);
    EXPECT_TRUE(m.at("on").asBool());
    EXPECT_EQ(m.at("off").getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(m.at("off").asBool());
    const ValueVector& list = m.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2].asValueMap().at("k").asString(), "v");
    EXPECT_EQ(m.at("empty").asString(), "");
}

TEST_F(PlistReaderTest, MissingOrDamagedFilesGiveAnEmptyMapAndOneLogLine) {
    // Here a key has no value after it.
    writeScratch("broken.plist", std::string("<plist><dict><key>a</key></dict></plist>"));
    writeScratch("notplist.plist", std::string("<html><body>oops</body></html>"));
    // This one is well formed but has an array at the top, so the map reader refuses it and the
    // vector reader below accepts it.
    writeScratch("array.plist", std::string("<plist><array><integer>3</integer></array></plist>"));
    for (const char* name : {"missing.plist", "broken.plist", "notplist.plist", "array.plist"}) {
        // Cleared for each name, so every file must account for its own single line.
        m_log.clear();
        EXPECT_TRUE(getValueMapFromFile(name).empty()) << name;
        EXPECT_EQ(m_log.lineCount(), 1) << name << ": " << m_log.text();
        EXPECT_TRUE(m_log.contains(name)) << m_log.text();
    }
    EXPECT_EQ(getValueVectorFromFile("array.plist").size(), 1u);
}

TEST_F(PlistReaderTest, DeepNestingIsRefused) {
    std::string deep = "<plist>";
    // The tags balance, so the depth of 200 is the only reason for refusal.
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    deep += "</plist>";
    Value v;
    EXPECT_FALSE(PlistReader::parse(deep, &v));
}

}  // namespace
}  // namespace eng
