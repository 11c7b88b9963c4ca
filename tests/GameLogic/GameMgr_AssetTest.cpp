// The booster list of the configuration model, the spending of a booster,
// and the booster icons of the sample pack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/ToolComponent.h"
#include "GameLogic/GameMgr_Asset.h"
#include "GameLogic/GameModel.h"
#include "GameStateFixture.h"
#include "core/Director.h"
#include "object/PoolManager.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace {

// Runs boosters from the tool configuration through the model's list, the spending of one and the
// icon lookup. These work on shared singletons, so SetUp loads tool.txt and empties the user's
// tools and checkpoints, and TearDown undoes this and destroys the render caches that the icon
// tests fill. Each test then adds just the tools, levels or sheets it needs.
class BoosterTest : public GameStateFixture {
protected:
    BoosterTest() : GameStateFixture(true) {}
    void SetUp() override {
        GameStateFixture::SetUp();
        tools()->loadToolConfig("tool.txt");
        tools()->setUserToolList({});
        LevelComponent::getInstance()->setCheckpointList({});
    }
    void TearDown() override {
        // Cleared first because the spending test installs a lambda that refers to a local vector,
        // which no longer exists by now; a post from the resets below must not reach it.
        DataComponent::setNotifyPoster(nullptr);
        tools()->setUserToolList({});
        tools()->clearToolConfig();
        LevelComponent::getInstance()->setCheckpointList({});
        eng::SpriteFrameCache::destroyInstance();
        eng::ArmatureDataManager::destroyInstance();
        eng::PoolManager::getInstance()->drain();
        eng::Director::destroyInstance();
        GameStateFixture::TearDown();
    }
    static ToolComponent* tools() { return ToolComponent::getInstance(); }
};

TEST_F(BoosterTest, TheModelKeepsTheUsableBoostersAsLastRefreshed) {
    GameModel model;
    EXPECT_EQ(PropInfoList::getCurrent(), &model.m_propInfo);
    LevelComponent::getInstance()->addCheckpoint(CheckPoint(1, 0, 0, false, false));
    tools()->setUserToolList({Tool(2, 3, 0), Tool(4, 9, 0), Tool(1, 0, 0)});
    model.func_freshPropInfo();
    // Tool 4 opens at six levels.
    EXPECT_EQ(model.m_propInfo.getPairs(), (std::vector<int>{2, 3, 1, 0}));
    tools()->setUserToolList({});
    // A refresh replaces the earlier pairs instead of adding to them.
    model.func_freshPropInfo();
    EXPECT_TRUE(model.m_propInfo.getPairs().empty());
}

TEST_F(BoosterTest, SpendingABoosterGoesThroughTheGameState) {
    std::vector<std::string> posts;
    DataComponent::setNotifyPoster(
        [&posts](const std::string& name, const std::string& payload, bool) { posts.push_back(name + " " + payload); });
    GameModel model;
    tools()->AddTool(3, 1);
    // Drops whatever adding the tool posted, so the three posts counted below come from the
    // spending alone.
    posts.clear();
    EXPECT_TRUE(model.prop_using(3));
    EXPECT_TRUE(log().contains("prop_using [3]")) << log().text();
    // A tool spent down to zero keeps its entry in the user data; the lookup would otherwise have
    // nothing to read the count from.
    EXPECT_EQ(tools()->getToolFromUserData(3)->m_nCount, 0);
    EXPECT_EQ(posts.size(), 3u);
    // Tool 3 is now at 0 and tool 8 was never added, so both calls refuse.
    EXPECT_FALSE(model.prop_using(3));
    EXPECT_FALSE(model.prop_using(8));
}

TEST_F(BoosterTest, IconsOfTheSampleBoostersAndTheFallback) {
    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(GameMgr_Asset::getPropIconPathByID(id), "icon_prop_" + std::to_string(id) + ".png");
    }
    EXPECT_EQ(GameMgr_Asset::getPropIconPathByID(77), "icon_daojusuo.png");

    // The name lookup above works without the sheet, but a sprite needs its frame in the cache.
    EXPECT_EQ(GameMgr_Asset::getPropIconSpriteByID(1), nullptr);  // the sheet is not loaded yet
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui02.plist");
    // Id 77 is included to show that the fallback picture is in the same sheet.
    for (const int id : {1, 2, 3, 4, 77}) {
        eng::Sprite* icon = GameMgr_Asset::getPropIconSpriteByID(id);
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_GT(icon->getContentSize().width, 0.0f) << id;
    }
}

// The booster buttons show each tool's icon armature "ani_<icon>".
TEST_F(BoosterTest, EverySampleBoosterHasItsIconArmature) {
    auto* armatures = eng::ArmatureDataManager::getInstance();
    for (int id = 1; id <= 4; ++id) {
        // The lookup result is used unchecked, so tool.txt has to define ids 1 to 4.
        const std::string name = "ani_" + tools()->getToolById(id)->m_sIcon;
        EXPECT_TRUE(armatures->addArmatureFileInfo("play_ani.bundle/" + name + ".ExportJson")) << name;
        // Loading the file is not enough: the armature inside must be registered under the same
        // name as the file.
        EXPECT_NE(armatures->getArmatureData(name), nullptr) << name;
    }
}

}  // namespace
