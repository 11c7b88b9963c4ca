/*
 * Shows either an invitation to connect to Facebook or a list of friends' results, in one panel
 * that can lie wide or stand tall. init creates the parts without placing them; the content size
 * must then be set and resetPos called, which lays everything out and ends in initPanel. initPanel
 * picks the side to show from the login state and, when logged in, has initFriendList rebuild the
 * rows. While the panel is on stage, fbConnectCallBack makes the same choice again after a
 * successful connection.
 */
#include "Scenes/Social/FriendRankLayer.h"

#include <algorithm>
#include <vector>

#include "GameData/CheckpointResult.h"
#include "GameData/FBComponent.h"
#include "GameData/GameData.h"
#include "Scenes/Social/Friend_Node.h"
#include "UI/AlertPanel.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "core/Director.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ListView.h"

namespace {

constexpr const char* kSection = "ordinary_level_entrance";
constexpr const char* kBackdrop = "panel_cimianban.png";
// The stretchable middle is 1 x 1, so the backdrop can take the sizes resetPos gives it while its
// corners keep their shape.
const eng::Rect kBackdropInsets(96.5f, 100.0f, 1.0f, 1.0f);
const eng::Size kBackdropSize(650.0f, 280.0f);
const eng::Size kButtonSize(270.0f, 113.0f);
const eng::Size kCaptionBox(150.0f, 100.0f);
constexpr float kHeadingFontSize = 35.0f;
constexpr float kTipsFontSize = 22.0f;

eng::Label* makeHeading(const std::string& text) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "", kHeadingFontSize, eng::Size::ZERO,
                                                         eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return label;
}

// The tips' font size is set after the style so that it is the one that stands, and the fit to the
// box comes last, when text, style and size are final.
void placeHeading(eng::Label* label, const eng::Vec2& at, const std::string& text, int style, bool tips,
                  const eng::Size& box, bool oneLine) {
    label->setPosition(at);
    label->setString(text);
    GameHelper::updateTextLabelWithType(label, style);
    if (tips) {
        label->setSystemFontSize(kTipsFontSize);
    }
    GameHelper::updateTextLabelSize(label, box, oneLine);
}

}  // namespace

FriendRankLayer* FriendRankLayer::create() {
    auto* panel = new FriendRankLayer();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

FriendRankLayer::FriendRankLayer() = default;

FriendRankLayer::~FriendRankLayer() {
    connectBox = nullptr;
    background = nullptr;
    friendList = nullptr;
    titleLabel = nullptr;
    tipsLabel = nullptr;
    connectButton = nullptr;
    rewardBadge = nullptr;
}

void FriendRankLayer::onEnter() {
    eng::Layer::onEnter();
    // Paired with the removal in onExit: a listener left behind could call into a layer already
    // destroyed.
    Vesk_App::getInstance()->addNotifyListener("notify_fb_connect", this,
                                               vesk_notify_selector(FriendRankLayer::fbConnectCallBack));
}

void FriendRankLayer::onExit() {
    eng::Layer::onExit();
    Vesk_App::getInstance()->removeNotifyListener(this);
}

bool FriendRankLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    background = eng::Scale9Sprite::createWithSpriteFrameName(kBackdrop, kBackdropInsets);
    if (background != nullptr) {
        background->setContentSize(kBackdropSize);
        background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        addChild(background, 0);
    }

    // The headings and the button hang under one node so that initPanel can show or hide them
    // together.
    connectBox = eng::Layer::create();
    addChild(connectBox, 1);

    friendList = eng::ui::ListView::create();
    friendList->setItemsMargin(10.0f);
    friendList->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    friendList->ignoreAnchorPointForPosition(false);
    addChild(friendList, 1);

    titleLabel = makeHeading("Connect to Facebook");
    connectBox->addChild(titleLabel);
    tipsLabel = makeHeading("See your fiends on the map!");
    connectBox->addChild(tipsLabel);

    buildConnectButton();
    return true;
}

void FriendRankLayer::buildConnectButton() {
    connectButton = eng::ui::Button::create("btn_connect.png", "btn_connect2.png", "", eng::ui::TextureResType::PLIST);
    connectButton->setScale9Enabled(true);
    connectButton->setContentSize(kButtonSize);
    connectBox->addChild(connectButton, 1);
    eng::ui::Button* button = connectButton;
    // The listener captures the button that holds it, not the panel. Each touch phase is passed on
    // to updateButtonState, but only ENDED starts the login; the panel itself changes later, in
    // fbConnectCallBack.
    connectButton->addTouchEventListener([button](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
        GameHelper::updateButtonState(button, static_cast<int>(type), 1.0f, nullptr, true);
        if (type == eng::ui::Widget::TouchEventType::ENDED) {
            GameData::getInstance()->FBLogin();
        }
    });

    const float w = kButtonSize.width;
    const float h = kButtonSize.height;
    if (eng::Sprite* logo = eng::Sprite::createWithSpriteFrameName("btn_facebook.png")) {
        logo->setPosition(eng::Vec2(50.0f, h / 2.0f));
        connectButton->addChild(logo);
    }
    eng::Label* caption = eng::Label::createWithSystemFont("", "", 30.0f, eng::Size::ZERO, eng::TextHAlignment::CENTER,
                                                           eng::TextVAlignment::CENTER);
    caption->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // 0.62 of the width puts the caption right of the centre, at about 167 of 270, and leaves the
    // left side to the logo at 50.
    caption->setPosition(eng::Vec2(0.62f * w, h / 2.0f));
    caption->setString(GameHelper::getLanguageString(kSection, "connect_button", ""));
    GameHelper::updateTextLabelWithType(caption, TEXT_TYEP_WHITE_SHADOW);
    GameHelper::updateTextLabelSize(caption, kCaptionBox, true);
    connectButton->addChild(caption);

    // Once isFBReward is true no badge is made and rewardBadge stays null, which fbConnectCallBack
    // allows for.
    if (!GameData::getInstance()->isFBReward()) {
        rewardBadge = eng::Sprite::createWithSpriteFrameName("icon_20goldcoin.png");
        if (rewardBadge != nullptr) {
            rewardBadge->setPosition(eng::Vec2(w / 2.0f + 122.0f, h / 2.0f - 40.0f));
            connectButton->addChild(rewardBadge);
        }
    }
}

// Can be called again when the size or the orientation changes, as every position is computed
// afresh. The content size must be set first: at zero size k is 0, and the list and the backdrop
// shrink to nothing.
void FriendRankLayer::resetPos(float /*scale*/) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const std::string title = GameHelper::getLanguageString(kSection, "title_3", "");
    const std::string tips = GameHelper::getLanguageString(kSection, "title_4", "");

    const eng::Size size = getContentSize();
    connectBox->setContentSize(size);
    connectBox->setPosition(eng::Vec2::ZERO);
    const float w = size.width;
    const float h = size.height;
    const eng::Vec2 centre(w / 2.0f, h / 2.0f);

    // Both arrangements are drawn for a panel of the backdrop's size (650 x
    // 280 wide, 280 x 650 tall); a smaller panel takes them at its scale k,
    // backdrop included, so that everything stays inside it.
    const bool wide = visible.width < visible.height;
    // On a screen taller than it is broad the panel lies wide. A 520 x 280 panel then gives k =
    // min(1, 0.8, 1) = 0.8, so the list becomes 480 x 160 and the title sits 72 above the centre.
    // In the tall case the backdrop's width runs along the panel's height, so the ratios swap. The
    // 1 keeps a larger panel from enlarging the parts.
    const float k = wide ? std::min({1.0f, w / kBackdropSize.width, h / kBackdropSize.height})
                         : std::min({1.0f, h / kBackdropSize.width, w / kBackdropSize.height});
    const auto at = [&centre, k](float dx, float dy) { return centre + eng::Vec2(dx * k, dy * k); };
    if (background != nullptr) {
        background->setContentSize(eng::Size(kBackdropSize.width * k, kBackdropSize.height * k));
        // The backdrop's own size keeps its wide proportions in both cases; the quarter turn is
        // what makes it stand 280 x 650.
        background->setRotation(wide ? 0.0f : -90.0f);
        background->setPosition(centre);
    }
    if (wide) {
        friendList->setContentSize(eng::Size(600.0f * k, 200.0f * k));
        friendList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
        friendList->setGravity(eng::ui::ListView::Gravity::CENTER_VERTICAL);
        friendList->setPosition(at(0.0f, -10.0f));
        placeHeading(titleLabel, at(0.0f, 90.0f), title, TEXT_TYEP_BOLD, false, eng::Size(570.0f * k, 50.0f * k), true);
        placeHeading(tipsLabel, at(0.0f, 50.0f), tips, TEXT_TYEP_NORMAL, true, eng::Size(570.0f * k, 50.0f * k), true);
        connectButton->setScale(k);
        connectButton->setPosition(at(0.0f, -35.0f));
    } else {
        friendList->setContentSize(eng::Size(200.0f * k, 600.0f * k));
        friendList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
        friendList->setGravity(eng::ui::ListView::Gravity::CENTER_HORIZONTAL);
        friendList->setPosition(centre);
        placeHeading(titleLabel, at(0.0f, 150.0f), title, TEXT_TYEP_BOLD, false, eng::Size(250.0f * k, 200.0f * k),
                     false);
        placeHeading(tipsLabel, at(0.0f, -50.0f), tips, TEXT_TYEP_NORMAL, true, eng::Size(250.0f * k, 200.0f * k),
                     false);
        connectButton->setScale(0.7f * k);
        connectButton->setPosition(at(0.0f, -200.0f));
    }
    // Comes last so that the rows go into a list that already has its direction and size.
    initPanel();
}

void FriendRankLayer::initPanel() {
    friendList->setBounceEnabled(true);
    if (GameData::getInstance()->isFBLogined()) {
        connectBox->setVisible(false);
        friendList->setVisible(true);
        initFriendList();
    } else {
        connectBox->setVisible(true);
        friendList->setVisible(false);
    }
}

// Clearing the list first lets resetPos and fbConnectCallBack lead here repeatedly without
// doubling the rows. checkId goes into the query, so it must be set before either of them runs for
// a player who is logged in.
void FriendRankLayer::initFriendList() {
    friendList->removeAllItems();
    // The rows are values owned here: they go with this call on every path.
    std::vector<CheckpointResult> rows;
    GameData::getInstance()->getFriendCheckpointData(checkId, rows);

    const std::string ownId = FBComponent::getInstance()->getFBId();
    int place = 0;
    for (const CheckpointResult& row : rows) {
        Friend_Node* card = Friend_Node::create();
        if (card == nullptr) {
            continue;
        }
        // Counted only for cards that were created, so the places run 1, 2, 3 without a gap, and 0
        // after the loop means that nothing was listed.
        ++place;
        card->initWidget(place);
        const std::string name =
            row.m_sId == ownId ? GameHelper::getLanguageString("common", "tips_1", "") : row.m_sName;
        card->setData(name, row.m_sPicture, row.m_nScore, row.m_sId);
        friendList->pushBackCustomItem(card);
    }
    if (place == 0) {
        // With nothing to list the whole panel hides, backdrop included, not just the list.
        setVisible(false);
    } else {
        friendList->refreshView();
    }
}

// An empty payload changes nothing; any other is read as a boolean. Without a parent a success
// still switches the panel, and only the alert is left out.
void FriendRankLayer::fbConnectCallBack(const std::string& payload) {
    if (payload.empty()) {
        return;
    }
    eng::Node* host = getParent();
    if (Vesk_Helper::string_atob(payload)) {
        initPanel();
        if (host != nullptr) {
            AlertPanel::showAlertPanel(1, host, 2, [](AlertPanel*) {});
        }
        if (GameData::getInstance()->isFBReward() && rewardBadge != nullptr) {
            rewardBadge->removeFromParent();
            // removeFromParent may free the sprite, and without the null a second success would
            // reach it again through this pointer.
            rewardBadge = nullptr;
        }
    } else if (host != nullptr) {
        AlertPanel::showAlertPanel(3, host, 2, [](AlertPanel*) {});
    }
}
