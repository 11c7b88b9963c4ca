/*
 * Runs the invite popup: buildContent finds the layout's nodes and creates the reward tiers, and
 * fitContent arranges the bottom panel for a tall or a wide screen. Login and invite state is not
 * kept here but read from GameData whenever something is shown. Notifications heard between
 * onEnter and onExit lead to updateViewState, which refreshes the tiers and lays the screen out
 * again. A claimed tier reports through its own callback, which the screen passes on to its
 * opener.
 */
#include "Scenes/Social/InviteFriendsLayer.h"

#include <algorithm>
#include <vector>

#include "GameData/GameData.h"
#include "Scenes/Social/InviteFriendsNode.h"
#include "UI/AlertPanel.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/CallFuncN.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr int kDimAlpha = 130;
constexpr float kTallRaise = 100.0f;

constexpr float kTierGap = 10.0f;
// Used twice: in the popup's layout rule and in fitContent for the bottom panel, so both keep to
// the same share of a wide screen's height.
constexpr float kWideHeightShare = 0.9f;

std::string inviteText(const std::string& key) { return GameHelper::getLanguageString("invite_friends", key, ""); }

// A text of the screen: its language text, label style, fitted on one
// line into its tagged box.
void setFitted(eng::ui::Text* label, const std::string& key, int style) {
    // A text absent from the layout is skipped. The fit comes last because the string and the
    // style both affect the size to be fitted.
    if (label != nullptr) {
        label->setString(inviteText(key));
        GameHelper::updateTextLabelWithType(label, style);
        GameHelper::updateTextLabelSize(label, eng::Size::ZERO, true);
    }
}

}  // namespace

InviteFriendsLayer::InviteFriendsLayer(const std::string& /*parameter*/)
    : PopupView(Rule(kLayoutFile)
                    .dim(kDimAlpha)
                    .tree(1)
                    .wideShare(kWideHeightShare, ShareSum::kShareFirst)
                    .raise(kTallRaise, 0.0f)
                    .needsContent()) {
    // While the invited list is unknown this asks the backend for it; its
    // reply posts "notify_get_invite_list". The invitable friends are not
    // used here.
    std::vector<Friend*> invitable;
    GameData::getInstance()->getCanInviteList(invitable);
}

InviteFriendsLayer::~InviteFriendsLayer() = default;

void InviteFriendsLayer::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App* app = Vesk_App::getInstance();
    // The three names end in two handlers: a login changes the buttons and raises an alert, while
    // both invite notifications only refresh the screen.
    app->addNotifyListener("notify_fb_connect", this, vesk_notify_selector(InviteFriendsLayer::fbConnectCallBack));
    app->addNotifyListener("notify_invite_friend", this,
                           vesk_notify_selector(InviteFriendsLayer::inviteFriendsCallBack));
    app->addNotifyListener("notify_get_invite_list", this,
                           vesk_notify_selector(InviteFriendsLayer::inviteFriendsCallBack));
}

void InviteFriendsLayer::onExit() {
    Abs_Vesk_UI_View::onExit();
    // One call drops all the listeners that onEnter registered for this screen.
    Vesk_App::getInstance()->removeNotifyListener(this);
}

bool InviteFriendsLayer::buildContent(const ViewLayout& layout) {
    m_pNodeLayer = layout.find<eng::ui::Layout>("NodeLayer");
    m_pBottomLayer = layout.find<eng::ui::Layout>("BottomLayer");
    m_pBottomBg = layout.find<eng::ui::ImageView>("BottomBg");
    m_pTextArea = layout.find<eng::ui::Layout>("BottomLayer/ZoomTextLayer_2");
    m_pConnectText = layout.find<eng::ui::Text>("ConnectTFB");
    m_pInvitedText = layout.find<eng::ui::Text>("SeeYourFONTM");
    m_pConnectButton = layout.find<eng::ui::Button>("FBButton");
    m_pInviteButton = layout.find<eng::ui::Button>("InvitenButton");
    // Only these two layers are required, because initNode and the panel's slide use them
    // unchecked. The other nodes may be absent and are tested before their members are used.
    if (m_pNodeLayer == nullptr || m_pBottomLayer == nullptr) {
        return false;
    }
    if (m_pBottomBg != nullptr) {
        // Keeps the size set for the image instead of its picture's own size. The centred anchor
        // lets fitContent turn it by 90 degrees about the panel's middle.
        m_pBottomBg->ignoreContentAdaptWithSize(false);
        m_pBottomBg->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    }
    setFitted(layout.find<eng::ui::Text>("TitleLabel"), "title_1", TEXT_TYEP_BOLD_LANGUAGE);
    setFitted(layout.find<eng::ui::Text>("TextLabel"), "tips_1", TEXT_TYEP_NORMAL);
    for (const char* name : {"InviteLabel", "ConnectLabel"}) {
        auto* caption = layout.find<eng::ui::Text>(name);
        // Wrapping one side in std::string makes this compare the characters and not the two
        // pointers.
        setFitted(caption, name == std::string("InviteLabel") ? "invite_button" : "connect_button",
                  TEXT_TYEP_WHITE_SHADOW);
        if (caption != nullptr) {
            // Set after setFitted, so that white replaces whatever text colour the style gave.
            caption->setTextColor(eng::Color4B(255, 255, 255, 255));
        }
    }
    if (m_pConnectText != nullptr) {
        GameHelper::updateTextLabelWithType(m_pConnectText, TEXT_TYEP_BOLD);
    }
    if (m_pInvitedText != nullptr) {
        GameHelper::updateTextLabelWithType(m_pInvitedText, TEXT_TYEP_NORMAL);
        m_pInvitedText->setFontSize(22);
    }
    showConnectState();

    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doQuitEvent(); });
    // Nothing changes on the tap itself; the result comes back as "notify_fb_connect" and is
    // handled in fbConnectCallBack.
    TapHandler::attach(m_pConnectButton, [] { GameData::getInstance()->FBLogin(); });
    TapHandler::attach(m_pInviteButton, [] { GameData::getInstance()->inviteFriend({}); });

    initNode();
    return true;
}

// The panel slides in from the edge where fitContent places it, so the width and height test here
// must match the one there. The returned time is the popup's own, without the slide.
float InviteFriendsLayer::playEntrance() {
    const float enter = PopupView::playEntrance();
    const eng::Size size = getContentSize();
    GameHelper::doEdgeMoveInAnimation(size.width < size.height ? EDGE_TYEP_BOTTOM : EDGE_TYEP_RIGHT, m_pBottomLayer,
                                      this, 0.0f, 0.0f, nullptr);
    return enter;
}

// At most one of the two buttons may be visible, since fitContent puts both at the same point. The
// invited text stays visible in both states and changes its wording instead.
void InviteFriendsLayer::showConnectState() {
    const bool connected = GameData::getInstance()->isFBLogined();
    if (m_pConnectText != nullptr) {
        m_pConnectText->setVisible(!connected);
    }
    if (m_pConnectButton != nullptr) {
        m_pConnectButton->setVisible(!connected);
    }
    if (m_pInviteButton != nullptr) {
        m_pInviteButton->setVisible(connected);
    }
}

void InviteFriendsLayer::initNode() {
    const float areaHeight = m_pNodeLayer->getContentSize().height;
    for (int i = 0; i < kTierCount; ++i) {
        // Tier ids run from 1 to 6 and tags from 0 to 5. A tier that cannot be created leaves its
        // cell empty, and the others keep their places and tags.
        InviteFriendsNode* tier = InviteFriendsNode::create(i + 1);
        if (tier == nullptr) {
            continue;
        }
        const eng::Size size = tier->getContentSize();
        tier->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Two columns filled row by row from the top left. For i = 3 the column is 3 % 2 = 1 and
        // the row 3 / 2 = 1, so the tier sits one width plus 10 to the right and one height plus
        // 10 down from the first.
        tier->setPosition(
            eng::Vec2(size.width / 2.0f + (size.width + kTierGap) * static_cast<float>(i % 2),
                      areaHeight - size.height / 2.0f - (size.height + kTierGap) * static_cast<float>(i / 2)));
        m_pNodeLayer->addChild(tier, 0, i);
        // A new tier still shows both its button and its claimed mark; this call hides one of
        // them.
        tier->updateNodeState();
        tier->m_callback = [this](InviteFriendsNode* /*node*/) {
            // The screen's callback is looked up when a tier is claimed, so the opener can set it
            // after the tiers were built.
            if (m_callback) {
                m_callback(this);
            }
        };
    }
}

InviteFriendsNode* InviteFriendsLayer::getTier(int tag) const {
    return m_pNodeLayer != nullptr ? dynamic_cast<InviteFriendsNode*>(m_pNodeLayer->getChildByTag(tag)) : nullptr;
}

void InviteFriendsLayer::updateViewState() {
    for (int tag = 0; tag < kTierCount; ++tag) {
        if (InviteFriendsNode* tier = getTier(tag)) {
            tier->updateNodeState();
        }
    }
    // The size stays the same. The layout is repeated because the number of invited friends is
    // written into the panel's text by renewBottomTexts, which only fitContent calls.
    const eng::Size size = getContentSize();
    changeSize(size.width, size.height, size.width >= size.height, 1.0f);
}

void InviteFriendsLayer::inviteFriendsCallBack(const std::string& /*payload*/) { updateViewState(); }

void InviteFriendsLayer::fbConnectCallBack(const std::string& payload) {
    const bool ok = Vesk_Helper::string_atob(payload);
    // A failed login leaves the buttons and tiers as they are and only shows the alert, number 3
    // instead of 1.
    if (ok) {
        showConnectState();
        updateViewState();
    }
    AlertPanel::showAlertPanel(ok ? 1 : 3, this, kAlertZOrder, nullptr);
}

void InviteFriendsLayer::renewBottomTexts() {
    GameData* state = GameData::getInstance();
    if (m_pConnectText != nullptr) {
        m_pConnectText->setString(inviteText("title_2"));
    }
    if (m_pInvitedText != nullptr) {
        // Connected, the number of invited friends is filled into "tips_2"; otherwise "tips_4" is
        // shown without a number.
        m_pInvitedText->setString(state->isFBLogined()
                                      ? IntTemplate::fill(inviteText("tips_2"), state->getInviteListSize())
                                      : inviteText("tips_4"));
    }
}

void InviteFriendsLayer::fitContent(float width, float height) {
    PopupView::fitContent(width, height);
    // The texts are renewed before anything is measured, because the connect text is fitted
    // further down with the string set here.
    renewBottomTexts();
    if (m_pBottomLayer == nullptr) {
        return;
    }
    const float w = width;
    const float h = height;
    // A square screen counts as wide, as it does in playEntrance, updateViewState and onClosing.
    const bool portrait = w < h;
    if (portrait) {
        m_pBottomLayer->setContentSize(eng::Size(650.0f, 280.0f));
        // Scale 1, or less where the screen is narrower than the panel.
        m_pBottomLayer->setScale(std::min(1.0f, w / 650.0f));
    } else {
        // The 0.9 rule of a wide screen: a panel taller than 90 % of the
        // height is scaled down to exactly 90 %.
        m_pBottomLayer->setContentSize(eng::Size(280.0f, 650.0f));
        // At height 650 the limit is 585, so the scale is 585 / 650 = 0.9. At height 800 the limit
        // is 720 and the panel keeps scale 1.
        m_pBottomLayer->setScale(650.0f > kWideHeightShare * h ? kWideHeightShare * h / 650.0f : 1.0f);
    }
    const eng::Size panel = m_pBottomLayer->getContentSize();
    const float scaledW = panel.width * m_pBottomLayer->getScale();
    const float scaledH = panel.height * m_pBottomLayer->getScale();
    // Uses the scaled size, or a reduced panel would be off centre. A tall screen 750 wide gives x
    // = (750 - 650) / 2 = 50; one 520 wide gives scale 0.8 and x = 0.
    m_pBottomLayer->setPosition(portrait ? eng::Vec2((w - scaledW) / 2.0f, 0.0f)
                                         : eng::Vec2(w - scaledW, (h - scaledH) / 2.0f));
    if (m_pBottomBg != nullptr) {
        m_pBottomBg->setRotation(portrait ? 0.0f : -90.0f);
        m_pBottomBg->setPosition(eng::Vec2(panel.width / 2.0f, panel.height / 2.0f));
    }
    // In the panel's unscaled points: y is 140 - 35 = 105 when tall and 325 - 200 = 125 when wide.
    const eng::Vec2 buttonAt(panel.width / 2.0f, panel.height / 2.0f + (portrait ? -35.0f : -200.0f));
    for (eng::ui::Button* button : {m_pConnectButton, m_pInviteButton}) {
        if (button != nullptr) {
            button->setScale(portrait ? 1.0f : 0.7f);
            button->setPosition(buttonAt);
        }
    }
    if (m_pTextArea == nullptr) {
        return;
    }
    if (portrait) {
        m_pTextArea->setContentSize(eng::Size(500.0f, 100.0f));
        // Centres the 500 wide area in the 650 wide panel: (650 - 500) / 2 = 75.
        m_pTextArea->setPosition(eng::Vec2(75.0f, 160.0f));
    } else {
        m_pTextArea->setContentSize(eng::Size(250.0f, 400.0f));
        m_pTextArea->setPosition(eng::Vec2(20.0f, panel.height / 2.0f - 120.0f));
    }
    const eng::Size area = m_pTextArea->getContentSize();
    if (m_pConnectText != nullptr) {
        GameHelper::updateTextLabelWithType(m_pConnectText, TEXT_TYEP_BOLD);
        m_pConnectText->setPosition(eng::Vec2(area.width / 2.0f, area.height / 2.0f + (portrait ? 22.0f : 100.0f)));
        GameHelper::updateTextLabelSize(m_pConnectText, eng::Size::ZERO, true);
    }
    if (m_pInvitedText != nullptr) {
        const bool connected = GameData::getInstance()->isFBLogined();
        // On a tall screen the tip sits 15 points lower while not connected, since the connect
        // text is then visible above it.
        const float dy = !portrait ? -100.0f : (connected ? -5.0f : -20.0f);
        m_pInvitedText->setPosition(eng::Vec2(area.width / 2.0f, area.height / 2.0f + dy));
        // Wrapped inside the text area, which is narrow on a wide screen.
        m_pInvitedText->setTextAreaSize(eng::Size(area.width, 0.0f));
    }
}

void InviteFriendsLayer::doQuitEvent() { closeAnimated(); }

// The edge is chosen from the size at closing time, so a screen that changed shape while open
// slides its panel out where it now lies.
void InviteFriendsLayer::onClosing() {
    const eng::Size size = getContentSize();
    GameHelper::doEdgeMoveOutAnimation(size.width < size.height ? EDGE_TYEP_BOTTOM : EDGE_TYEP_RIGHT, m_pBottomLayer,
                                       this, 0.0f, nullptr);
}
