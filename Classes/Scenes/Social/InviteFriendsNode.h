#pragma once
// One reward tier of the invite screen: the friends it needs, what it pays
// (gold when the tier's silver amount is 0, else silver) and its Get
// button. A locked tier shows the button's disabled look and stays
// touchable, doing nothing; a claimed tier shows the tick instead.

#include <functional>

#include "GameData/ShareRewardConfig.h"
#include "core/Node.h"

namespace eng {
class Label;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class InviteFriendsNode : public eng::Node {
public:
    static constexpr float kWidth = 270.0f;
    static constexpr float kHeight = 100.0f;
    static constexpr const char* kGetImage = "ic_Invitefriends_open.png";
    static constexpr const char* kLockedImage = "ic_Invitefriends_Close.png";
    // The names of the reward amount (under the coin) and the condition.
    static constexpr const char* kAmountName = "AmountLabel";
    static constexpr const char* kConditionName = "ConditionLabel";
    static constexpr float kAmountFontSize = 21.0f;

    // Null when the tier has no row in the invite-reward table.
    static InviteFriendsNode* create(int tierId);

    ~InviteFriendsNode() override;
    void onEnter() override;
    void onExit() override;
    virtual bool initWithTier(int tierId);

    // Recomputes reached and claimed and shows the matching look.
    void updateNodeState();

    int getTierId() const { return m_nTierId; }
    bool isPaysGold() const { return m_bPaysGold; }
    bool isReached() const { return m_bReached; }
    bool isClaimed() const { return m_bClaimed; }
    eng::ui::Button* getGetButton() const { return m_pGetButton; }
    eng::Sprite* getClaimedMark() const { return m_pClaimedMark; }
    eng::Sprite* getRewardIcon() const { return m_pRewardIcon; }
    eng::Label* getAmountLabel() const { return m_pAmountLabel; }
    eng::Label* getConditionLabel() const { return m_pConditionLabel; }

    // Run with the tier after a successful claim; empty unless the owner
    // sets it.
    std::function<void(InviteFriendsNode* node)> m_callback;

protected:
    explicit InviteFriendsNode(int tierId);

private:
    void claim();

    int m_nTierId = 0;
    // A copy of the tier's row, read when the tier is made.
    ShareRewardConfig m_config;
    bool m_bPaysGold = false;
    bool m_bReached = false;
    bool m_bClaimed = false;
    eng::ui::Button* m_pGetButton = nullptr;
    eng::Sprite* m_pClaimedMark = nullptr;
    eng::Sprite* m_pRewardIcon = nullptr;
    eng::Label* m_pAmountLabel = nullptr;
    eng::Label* m_pConditionLabel = nullptr;
};
