#pragma once
// The dream popups on a running game (the level dialogs' fixture, with a
// board of a sample level where a popup needs one), in a time zone eight
// hours east of UTC so that local midnight is not UTC's. The dream table
// comes from the sample pack; the views a popup leaves for (the play
// screen, the silver shop, the gold offers, the map) are recording views,
// checked by name and parameter.

#include <functional>
#include <string>
#include <vector>

#include "LevelDialogFixture.h"
#include "object/Ref.h"

class DreamEntranceLayer;
namespace eng {
class Armature;
}  // namespace eng

// Runs a function as the bus delivers a notification (not as it is
// posted). Made by DreamScreenTest::onDelivery, removed at the test's end.
class DeliveryProbe : public eng::Ref {
public:
    DeliveryProbe(const std::string& name, std::function<void(const std::string&)> onDelivery);
    void stop();
    void onNotify(const std::string& payload);

private:
    std::function<void(const std::string&)> m_onDelivery;
};

class DreamScreenTest : public LevelDialogTest {
protected:
    using LevelDialogTest::LevelDialogTest;
    void SetUp() override;
    void TearDown() override;

    // The views the popups leave for or open, stood in for.
    static const std::vector<std::string>& standIns();

    // Today's plays as stored ("dreamNum", with "dreamTime" now).
    void storePlays(int plays);
    // The player's silver, gold and macarons of kind 1.
    int silver();
    int gold();
    int macarons();
    // A run started as the entrance's Play starts it, with that reward.
    void startRun(int reward);
    // The scene figure's file registered, as the dream top bar has it
    // while a dream level runs.
    void registerSceneFigure();

    // The entrance at a local time of Tuesday 14 November 2023, added to
    // the home view at z-order 10 as the map adds it; the frame after.
    DreamEntranceLayer* openEntrance(int hour, int minute, int second);
    // A popup stacked by name over the content, as the play screen stacks
    // it (so the back key reaches it); the entrance animation run to its
    // end.
    template <class T>
    T* open(const std::string& name) {
        T* view = stack<T>(name, "");
        advance(0.6);
        return view;
    }

    // Calls `onDelivery` with each payload of the notification as it is
    // delivered.
    void onDelivery(const std::string& name, std::function<void(const std::string&)> onDelivery);
    // The armature among the panel's children, or null.
    static eng::Armature* sceneFigure(eng::Node* panel);
    // The recorded views of a name as "name parameter".
    static std::vector<std::string> opened(const std::string& name);

private:
    std::vector<DeliveryProbe*> m_vProbes;
};
