// The ladder screens without their layout: the ladder screen, the match
// result and the prize wheel refuse to open (a dim layer alone would take
// the touches and leave the player no way out), with the layout's line.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LadderScreenTest.h"
#include "Scenes/Social/AwardLayer.h"
#include "Scenes/Social/LadderClearingLayer.h"
#include "Scenes/Social/RankingListScene.h"
#include "Vesk/Abs_Vesk_UI_View.h"

namespace {

class LadderLayoutTest : public orbis::test::LadderScreenTest {};

TEST_F(LadderLayoutTest, AScreenWhoseLayoutDoesNotLoadFailsToOpenWithTheLayoutsLine) {
    const struct {
        const char* file;
        std::function<Abs_Vesk_UI_View*()> make;
    } cases[] = {
        {RankingListScene::kLayoutFile, [] { return RankingListScene::createMe(""); }},
        {LadderClearingLayer::kLayoutFile, [] { return LadderClearingLayer::createMe("300"); }},
        {AwardLayer::kLayoutFile, [] { return AwardLayer::createMe("1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(std::string("layouts/") + c.file, "not a layout");
        log().clear();
        EXPECT_EQ(c.make(), nullptr);
        const std::vector<std::string> lines = logLines("does not load");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
    }
}

}  // namespace
