#pragma once
// The map family's screens on a running game (the screen fixture), with
// the player's level records, finished guides and pets set as a test
// needs them.

#include <initializer_list>
#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/PetComponent.h"
#include "Guide/GuideScene.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "support/RecordingView.h"
#include "support/ScreenTest.h"

namespace orbis::test {

class MapScreenTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    // The views these screens open are checked by name and parameter:
    // recording views stand in for them, built or not.
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* name : {"GameView_Play", "GameView_BuyLifes", "ShopSystem", "MapScene"}) {
            RecordingView::registerAs(name);
        }
    }

    // Levels 1 to `open` have records, the last one is the current level;
    // every record but the current one has `stars`.
    static void openLevels(int open, int stars = 1) {
        std::vector<CheckPoint> records;
        for (int id = 1; id < open; ++id) {
            records.emplace_back(id, 1000, stars, false, false);
        }
        records.emplace_back(open, 0, 0, false, false);
        LevelComponent::getInstance()->setCheckpointList(records);
    }
    static CheckPoint* record(int level) { return GameData::getInstance()->getCheckpointFromUserData(level); }
    // The guides count as finished, so that they do not start.
    static void finishGuides(std::initializer_list<int> ids) {
        for (int id : ids) {
            GameData::getInstance()->setGuideIndex(id);
        }
        Vesk_App::getInstance()->postNotify("notify_get_overwrite_checkpoint", "", true);
    }
    // Every guide the map family's screens start.
    static void finishScreenGuides() { finishGuides({2, 6, 11, 17, 19}); }
    static int runningGuide() {
        GuideScene* overlay = GuideScene::getInstance();
        return overlay != nullptr && GameData::getInstance()->m_bGuideRunning ? overlay->getCurrentGuideId() : 0;
    }
    static int guideStep() {
        GuideScene* overlay = GuideScene::getInstance();
        return overlay != nullptr ? overlay->getCurrentGuideStepIndex() : 0;
    }
};

}  // namespace orbis::test
