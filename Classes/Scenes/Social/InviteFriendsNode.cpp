/*
 * Shows one invite reward tier and lets the player claim it. The constructor copies the tier's row
 * from the reward table, initWithTier builds the picture, amount, condition and button from that
 * copy, and updateNodeState sets the look from GameData. The owner has to call updateNodeState
 * once after create and again whenever the invited or claimed lists change. A successful claim
 * refreshes the tier and then tells the owner through m_callback.
 */
#include "Scenes/Social/InviteFriendsNode.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/TapHandler.h"
#include "base/Log.h"
#include "object/Color3B.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"

namespace {

constexpr int kFontSize = 25;
// Points between the coin and the amount under it.
constexpr float kAmountGap = 2.5f;

// A system-font label of the tiers' size, centred.
eng::Label* tierLabel(const std::string& text) {
    return eng::Label::createWithSystemFont(text, "", static_cast<float>(kFontSize), eng::Size::ZERO,
                                            eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
}

}  // namespace

InviteFriendsNode* InviteFriendsNode::create(int tierId) {
    auto* node = new InviteFriendsNode(tierId);
    if (node->initWithTier(tierId)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

InviteFriendsNode::InviteFriendsNode(int tierId) : m_nTierId(tierId) {
    // The row is copied, so the tier does not depend on the table entry afterwards. Without a row
    // m_config keeps its defaults, which initWithTier detects by the id that does not match.
    if (const ShareRewardConfig* row = GameData::getInstance()->getShareRewardById(tierId)) {
        m_config = *row;
    }
    // Silver decides the currency: a row with silver 500 shows silver, and a row with silver 0
    // shows its gold amount. If both were set, only the silver would be shown.
    m_bPaysGold = m_config.m_nSilver == 0;
}

InviteFriendsNode::~InviteFriendsNode() = default;

void InviteFriendsNode::onEnter() { eng::Node::onEnter(); }

void InviteFriendsNode::onExit() { eng::Node::onExit(); }

bool InviteFriendsNode::initWithTier(int tierId) {
    // Returning false here makes create delete the node and return null, and the invite screen
    // then skips this tier.
    if (m_config.m_nId != tierId) {
        ENG_LOG_WARN("invite screen: no tier %d in the invite-reward table", tierId);
        return false;
    }
    if (!eng::Node::init()) {
        return false;
    }
    setContentSize(eng::Size(kWidth, kHeight));
    const float w = kWidth;
    const float h = kHeight;

    if (eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName("bg_Invitefriends_01.png")) {
        bg->setPosition(eng::Vec2(w / 2.0f, h / 2.0f));
        addChild(bg);
    }

    m_pRewardIcon = eng::Sprite::createWithSpriteFrameName("icon_jinbi1.png");
    if (m_pRewardIcon != nullptr) {
        m_pRewardIcon->setScale(0.8f);
        // The x comes from the width of the first picture, before the currency's frame replaces
        // it, so gold and silver tiers place their coin alike. A width of 100 gives x = 60.
        m_pRewardIcon->setPosition(eng::Vec2(0.6f * m_pRewardIcon->getContentSize().width, h / 2.0f + 5.0f));
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                m_bPaysGold ? "icon_jinbi_1.png" : "icon_yinbi_1.png")) {
            m_pRewardIcon->setSpriteFrame(frame);
        }
        addChild(m_pRewardIcon, 1);
    }
    const eng::Vec2 iconAt = m_pRewardIcon != nullptr ? m_pRewardIcon->getPosition() : eng::Vec2(0.0f, h / 2.0f + 5.0f);

    const int amount = m_bPaysGold ? m_config.m_nGold : m_config.m_nSilver;
    m_pAmountLabel = tierLabel("\u00d7" + std::to_string(amount));
    m_pAmountLabel->setName(kAmountName);
    GameHelper::updateTextLabelWithType(m_pAmountLabel, TEXT_TYEP_BOLD_SHADOW);
    // The size is set after the style and before the label's height is read below, so the position
    // is worked out from the final text.
    m_pAmountLabel->setSystemFontSize(kAmountFontSize);
    // Under the coin, not across it, in the style's own brown: a white
    // amount reads neither over the coin's picture nor on the tier's light
    // background.
    const float coinHalf = m_pRewardIcon != nullptr ? m_pRewardIcon->getBoundingBox().size.height / 2.0f : 0.0f;
    // With a coin 80 points high after scaling and a label 30 high, the label's centre lies 40 +
    // 2.5 + 15 = 57.5 points below the coin's centre.
    m_pAmountLabel->setPosition(
        eng::Vec2(iconAt.x, iconAt.y - coinHalf - kAmountGap - m_pAmountLabel->getContentSize().height / 2.0f));
    addChild(m_pAmountLabel, 1);

    m_pConditionLabel = tierLabel(
        IntTemplate::fill(GameHelper::getLanguageString("invite_friends", "tips_3", ""), m_config.m_nFriendsNeeded));
    m_pConditionLabel->setName(kConditionName);
    m_pConditionLabel->setPosition(eng::Vec2(w / 2.0f + 30.0f, h / 2.0f + 20.0f));
    GameHelper::updateTextLabelWithType(m_pConditionLabel, TEXT_TYEP_NORMAL);
    GameHelper::updateTextLabelSize(m_pConditionLabel, eng::Size(190.0f, 50.0f), true);
    addChild(m_pConditionLabel, 1);

    // The third image is the locked look, which updateNodeState switches on through setBright.
    m_pGetButton = eng::ui::Button::create(kGetImage, kGetImage, kLockedImage, eng::ui::TextureResType::PLIST);
    m_pGetButton->setPosition(eng::Vec2(w / 2.0f + 25.0f, h / 2.0f - 20.0f));
    addChild(m_pGetButton, 2);
    eng::Label* caption = tierLabel(GameHelper::getLanguageString("invite_friends", "get_button", "Get"));
    const eng::Size buttonSize = m_pGetButton->getContentSize();
    caption->setPosition(eng::Vec2(buttonSize.width / 2.0f, buttonSize.height / 2.0f));
    GameHelper::updateTextLabelWithType(caption, TEXT_TYEP_WHITE_SHADOW);
    caption->setSystemFontSize(static_cast<float>(kFontSize));
    GameHelper::updateTextLabelSize(caption, eng::Size(100.0f, 30.0f), true);
    // As a child of the button the caption is hidden along with it once the reward is claimed.
    m_pGetButton->addChild(caption, 1);
    TapHandler::attach(m_pGetButton, [this] { claim(); });

    m_pClaimedMark = eng::Sprite::createWithSpriteFrameName("icon_duigou.png");
    if (m_pClaimedMark != nullptr) {
        // The mark takes the button's place; updateNodeState shows one or the other.
        m_pClaimedMark->setPosition(m_pGetButton->getPosition());
        addChild(m_pClaimedMark, 1);
    }
    return true;
}

void InviteFriendsNode::updateNodeState() {
    GameData* state = GameData::getInstance();
    // Reaching the exact number is enough: a tier that needs 5 friends opens at 5 and stays locked
    // at 4.
    m_bReached = m_config.m_nFriendsNeeded <= state->getInviteListSize();
    const std::vector<int> claimed = state->getAllReward();
    // Both flags are worked out anew from GameData at each call, so a value they held before does
    // not count.
    m_bClaimed = std::find(claimed.begin(), claimed.end(), m_nTierId) != claimed.end();
    if (m_pGetButton != nullptr) {
        // The disabled look only: a locked tier still takes the touch.
        m_pGetButton->setBright(m_bReached);
        m_pGetButton->setVisible(!m_bClaimed);
    }
    if (m_pClaimedMark != nullptr) {
        m_pClaimedMark->setVisible(m_bClaimed);
    }
}

void InviteFriendsNode::claim() {
    // This test is what keeps a locked tier from paying, because its button still reacts to taps.
    if (!m_bReached || m_bClaimed) {
        return;
    }
    // If the reward is refused, the tier stays as it was and can be tapped again.
    if (!GameData::getInstance()->getInviteReward(m_nTierId)) {
        return;
    }
    m_bClaimed = true;
    updateNodeState();
    // Called last, when the tier has already been refreshed. An empty callback is allowed.
    if (m_callback) {
        m_callback(this);
    }
}
