/*
 * Sets up and takes down the state that the top bar tests share. Tests that need a bar first load
 * a board into the fixture's m_board, then have makeBar build and lay out a bar over it; collect
 * changes the same board's goals for the next refresh. The base fixture comes up first and goes
 * down last, so the bar, boss table and lookup observer are dropped while it still stands.
 */
#include "TopBoxFixture.h"

#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "render/Armature.h"
#include "render/SpriteFrameCache.h"

void TopBoxTest::SetUp() {
    BoardViewTest::SetUp();
    ASSERT_EQ(Vesk_ConfigSeeder::seedMissing({"map.db", "map_dream.db"}), 2)
        << "the sample databases are built by the level_databases target";
    ConfigData::ReadBossConfigFile(ConfigData::getInstance()->m_mapBoss,
                                   std::string(ORBIS_SOURCE_DIR) + "/Resources/boss.txt");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui02.plist");
}

void TopBoxTest::TearDown() {
    if (m_pBar != nullptr) {
        m_pBar->removeFromParent();
        m_pBar = nullptr;
    }
    ConfigData::getInstance()->m_mapBoss.clear();
    ViewLayout::setLookupObserver(nullptr);
    BoardViewTest::TearDown();
}

bool TopBoxTest::loadHidden(int level, int seconds) {
    // The board receives a raw pointer, so the fixture keeps the record alive; a second call
    // destroys the earlier record.
    m_pHidden = std::make_unique<HideLevelPointInfo>(1, seconds, 4000, 200);
    return m_board.loadHideLevelMapData(level, m_pHidden.get());
}

bool TopBoxTest::loadDream(int scene, int sceneLevel) {
    DreamComponent* dream = DreamComponent::getInstance();
    dream->m_nSceneId = scene;
    dream->m_nSceneLevel = sceneLevel;
    return m_board.loadDreamMapData(scene, sceneLevel);
}

GameWidget_TopBox* TopBoxTest::makeBar(float width, float height) {
    GameWidget_TopBox* bar = GameWidget_TopBox::create();
    if (bar == nullptr) {
        return nullptr;
    }
    // 720 x 1280 gives (360, 1280); a square screen takes the corner at (0, 0).
    bar->setPosition(height > width ? eng::Vec2(width / 2, height) : eng::Vec2(0, 0));
    scene()->addChild(bar, 1);
    bar->screenChangeSize(width, height);
    m_pBar = bar;
    return bar;
}

void TopBoxTest::collect(const std::vector<int>& counts) {
    std::vector<GameModel_ItemGoal>& goals = m_board.m_goalInfo.m_vItemGoals;
    // Surplus counts are ignored, and goals without a count keep theirs.
    for (size_t i = 0; i < counts.size() && i < goals.size(); ++i) {
        goals[i].m_nCollected = static_cast<uint16_t>(counts[i]);
    }
}

int TopBoxTest::armaturesNamed(const eng::Node* parent, const std::string& name) {
    int count = 0;
    if (parent != nullptr) {
        for (const eng::Node* child : parent->getChildren()) {
            count += armatureNameOf(child) == name ? 1 : 0;
        }
    }
    return count;
}
