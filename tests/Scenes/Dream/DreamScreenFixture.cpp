/*
 * Sets up the running game that the dream tests share and takes it down again. SetUp starts the
 * level dialogs' fixture, then registers the recording views, fixes the time zone and reads the
 * dream table. TearDown removes the probes and the scene figure's file before the base fixture
 * goes. In between, the helpers work directly on the game's singletons, so the state a popup
 * should show is set before the popup is opened.
 */
#include "DreamScreenFixture.h"

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "Scenes/Dream/DreamEntranceLayer.h"
#include "Vesk/Vesk_App.h"
#include "base/Clock.h"
#include "platform/UserDefault.h"
#include "render/Armature.h"
#include "render/ArmatureDataManager.h"
#include "support/RecordingView.h"

DeliveryProbe::DeliveryProbe(const std::string& name, std::function<void(const std::string&)> onDelivery)
    : m_onDelivery(std::move(onDelivery)) {
    // The probe registers itself as the target, and stop() hands over the same pointer to take it
    // off the bus.
    Vesk_App::getInstance()->addNotifyListener(name, this, vesk_notify_selector(DeliveryProbe::onNotify));
}

void DeliveryProbe::stop() { Vesk_App::getInstance()->removeNotifyListener(this); }

void DeliveryProbe::onNotify(const std::string& payload) { m_onDelivery(payload); }

const std::vector<std::string>& DreamScreenTest::standIns() {
    static const std::vector<std::string> names = {"GameView_Play", "ShopSystem", "GameView_FirstBuy",
                                                   "GameView_Market", "MapScene"};
    return names;
}

void DreamScreenTest::SetUp() {
    LevelDialogTest::SetUp();
    for (const std::string& name : standIns()) {
        orbis::test::RecordingView::registerAs(name);
    }
    eng::Clock::setTimeZone("XST-8");
    DreamComponent::getInstance()->readDreamConfig();
}

void DreamScreenTest::TearDown() {
    // Each probe leaves the bus while it still exists; the release then gives up the reference
    // that new gave it in onDelivery.
    for (DeliveryProbe* probe : m_vProbes) {
        probe->stop();
        probe->release();
    }
    m_vProbes.clear();
    // The path is built from the current scene id, so it matches the file from registerSceneFigure
    // as long as the id has not changed since.
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(
        "play_ani.bundle/dream_ani_" + std::to_string(DreamComponent::getInstance()->m_nSceneId) + ".ExportJson");
    LevelDialogTest::TearDown();
}

void DreamScreenTest::storePlays(int plays) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setIntegerForKey(DreamComponent::kPlaysKey, plays);
    // The count and its time are both stored before updateDreamData runs, so it works from the
    // complete pair.
    settings->setIntegerForKey(DreamComponent::kResetTimeKey, static_cast<int>(eng::Clock::now()));
    settings->flush();
    GameData::getInstance()->updateDreamData();
}

int DreamScreenTest::silver() { return GameData::getInstance()->getCoin(); }

int DreamScreenTest::gold() { return GameData::getInstance()->getMoney(); }

int DreamScreenTest::macarons() { return GameData::getInstance()->getMacaron1(); }

void DreamScreenTest::startRun(int reward) {
    DreamComponent* dream = DreamComponent::getInstance();
    dream->startDreamBattle();
    // Written after the start, so this amount stands whatever the start put there.
    dream->m_nReward = reward;
}

void DreamScreenTest::registerSceneFigure() {
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "play_ani.bundle/dream_ani_" + std::to_string(DreamComponent::getInstance()->m_nSceneId) + ".ExportJson");
}

DreamEntranceLayer* DreamScreenTest::openEntrance(int hour, int minute, int second) {
    // The clock is set before the layer is created, so creation already sees the wanted time.
    eng::Clock::setLocalNow(2023, 11, 14, hour, minute, second);
    DreamEntranceLayer* entrance = DreamEntranceLayer::createMe("");
    EXPECT_NE(entrance, nullptr);
    if (entrance != nullptr) {
        home()->addChild(entrance, 10);
        frames(1);
    }
    return entrance;
}

void DreamScreenTest::onDelivery(const std::string& name, std::function<void(const std::string&)> onDelivery) {
    m_vProbes.push_back(new DeliveryProbe(name, std::move(onDelivery)));
}

std::vector<std::string> DreamScreenTest::opened(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& entry : orbis::test::RecordingView::created(name)) {
        // The space is added even for an empty parameter, so such an entry ends in a space.
        out.push_back(entry.name + " " + entry.parameter);
    }
    return out;
}

eng::Armature* DreamScreenTest::sceneFigure(eng::Node* panel) {
    eng::Armature* figure = nullptr;
    if (panel != nullptr) {
        for (eng::Node* child : panel->getChildren()) {
            if (auto* armature = dynamic_cast<eng::Armature*>(child)) {
                // A second figure fails the test but does not stop the loop; the last one found is
                // returned.
                EXPECT_EQ(figure, nullptr) << "more than one figure";
                figure = armature;
            }
        }
    }
    return figure;
}
