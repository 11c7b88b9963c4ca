#pragma once
// One card of the settings panel's activity list: the title, the tip, the
// icon and the button of one timed activity (1 the first-purchase offer,
// 2 the tool sale, 3 the ladder), with an animated arrow while the activity
// is open (the first-purchase card only until the first purchase, whose
// notification takes the arrow away). The button leads to the activity's
// offer, or to the feature-locked notice while the player's level is below
// the one the activity needs; a closed activity's button does nothing.

#include "ui/Widget.h"

namespace eng {
class Armature;
}  // namespace eng

class ActivityNode : public eng::ui::Widget {
public:
    static constexpr const char* kLayoutFile = "ActivityNode.json";
    static constexpr const char* kSection = "Activity_Notice";
    static constexpr const char* kArrowFile = "mapui.bundle/huodong_arrows01.ExportJson";
    static constexpr const char* kArrowArmature = "huodong_arrows01";
    static constexpr const char* kArrowMovement = "Animation1";
    static constexpr float kWidth = 530.0f;
    static constexpr float kHeight = 180.0f;
    // The arrow: its scale and its distance from the card's top right.
    static constexpr float kArrowScale = 0.7f;
    static constexpr float kArrowRight = 70.0f;
    static constexpr float kArrowTop = 50.0f;
    static constexpr int kArrowZOrder = 2;
    // The levels the tool sale and the ladder open at; every title is
    // filled with kTitleNumber.
    static constexpr int kToolSaleLevel = 15;
    static constexpr int kLadderLevel = 13;
    static constexpr int kTitleNumber = 3;

    static ActivityNode* create(int activityId);

    virtual bool init(int activityId);
    void onEnter() override;

    // "notify_get_first_recharge": the first-purchase card loses its arrow
    // once the purchase is made. The payload is not read.
    void firstBuySuccessCallBack(const std::string& payload);

    int getActivityId() const { return m_nActivityId; }
    eng::Armature* getArrow() const { return m_pArrow; }

protected:
    ActivityNode() = default;

private:
    using eng::ui::Widget::init;

    bool isOpen() const;
    void onTap();
    static void openLockedNotice(int level);

    eng::Armature* m_pArrow = nullptr;
    int m_nActivityId = 0;
};
