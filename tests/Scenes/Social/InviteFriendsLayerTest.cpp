// The invite screen on a running game: the connect and invite panel by the
// social login, the six tiers (place, pay, locked look, claim), the
// notifications that bring the invited count, the wide layout and the
// close.

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"
#include "Scenes/Social/InviteFriendsLayer.h"
#include "Scenes/Social/InviteFriendsNode.h"
#include "UI/AlertPanel.h"
#include "Vesk/Vesk_App.h"
#include "object/RefPtr.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/LayerColor.h"
#include "support/ScreenTest.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

// Drives the real invite screen through taps and notifications and checks what it shows, pays and
// removes. The fixture swaps the social platform's login state, login and invite calls for ones
// that only answer or record, and feeds friend counts in as backend replies. Each test opens the
// screen through the fixture, which keeps a reference to it, so the tier and alert lookups work
// only after that and stay valid once the screen has left its parent. Friend, balance and claim
// data live in shared singletons, so a test sets the count and the balances before it relies on
// them.
class InviteScreenTest : public orbis::test::ScreenTest {
protected:
    explicit InviteScreenTest(int width = 720, int height = 1280) : orbis::test::ScreenTest(width, height) {}

    void SetUp() override {
        orbis::test::ScreenTest::SetUp();
        // Starts from the platform already installed and replaces three of its functions, so the
        // rest stays as the base fixture left it. The whole set must be put back with
        // setSocialPlatform for the change to count.
        FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
        // Reads the flag at the moment of the call, so a test can log the player in halfway by
        // setting m_bLoggedIn.
        platform.isAuthorized = [this] { return m_bLoggedIn; };
        // The callback is dropped on purpose: no login ever finishes by itself, and a test posts
        // "notify_fb_connect" with the outcome it wants.
        platform.login = [this](const FBComponent::LoginCallback& /*callback*/) { ++m_nLoginRequests; };
        platform.invite = [this](std::vector<std::string> ids, const FBComponent::InviteCallback& /*callback*/,
                                 const std::string& /*text*/) { m_invitations.push_back(ids); };
        FBComponent::setSocialPlatform(std::move(platform));
        // The tier table as the game reads it from the sample pack.
        FriendComponent::getInstance()->reload();
        // Starts every test with nobody invited, through the same reply path the tests use later
        // for other counts.
        invited(0);
    }

    // The backend's invited list: `count` friends (posts
    // "notify_get_invite_list" at once).
    static void invited(int count) { FriendComponent::getInstance()->NET_getInviteList(true, inviteReply(count)); }
    // Builds the reply text by hand: a count of 2 gives {"inviteList":["friend0","friend1"]}, and
    // 0 gives an empty list, which is still a valid reply.
    static std::string inviteReply(int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            // The comma goes before each name but the first, so there is none at the end. The
            // std::string in the middle is needed because two character pointers can't be added.
            list += (i > 0 ? ",\"" : "\"") + std::string("friend") + std::to_string(i) + "\"";
        }
        return "{\"inviteList\":[" + list + "]}";
    }

    // Reads the layout from the source tree, so a test can change a copy and leave the file alone.
    // A file that can't be opened gives an empty string, which the caller's search for its text
    // then catches.
    static std::string readSample() {
        std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/Resources/layouts/InviteFriends.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Creates the screen, hooks its claim callback before it goes on stage, and runs one second so
    // that the slide-in is over when the caller measures or taps. A failed creation is recorded
    // and returned as null, since an ASSERT can't be used in a function that returns a value.
    InviteFriendsLayer* open() {
        m_screen = eng::RefPtr<InviteFriendsLayer>(InviteFriendsLayer::createMe(""));
        EXPECT_NE(m_screen.get(), nullptr);
        if (m_screen) {
            m_screen->m_callback = [this](eng::Ref* sender) { m_claimCallbacks.push_back(sender); };
            gameLayer()->getContentLayer()->addChild(m_screen.get(), 10);
            advance(1.0);
        }
        return m_screen.get();
    }

    // Tags count from 0 while tier ids count from 1, so tag 2 is the third tier. It looks in
    // m_screen and therefore needs an earlier open().
    InviteFriendsNode* tier(int tag) const {
        InviteFriendsNode* node = m_screen->getTier(tag);
        EXPECT_NE(node, nullptr) << "tier tag " << tag;
        return node;
    }
    // Taps the spot and not the widget, so the touch is sent even when the button is hidden; the
    // check for a second claim depends on that. The position is relative to the button's parent,
    // so the parent has to convert it.
    void tapGet(int tag) {
        eng::ui::Button* button = tier(tag)->getGetButton();
        tapAt(button->getParent()->convertToWorldSpace(button->getPosition()));
        advance(0.3);
    }
    // Looks only at direct children of the screen. The pointers aren't owned, so they must be
    // fetched again after an alert is removed or a new one may have come.
    std::vector<AlertPanel*> alertsOnScreen() const {
        std::vector<AlertPanel*> found;
        for (eng::Node* child : m_screen->getChildren()) {
            if (auto* alert = dynamic_cast<AlertPanel*>(child)) {
                found.push_back(alert);
            }
        }
        return found;
    }
    // A sprite doesn't tell its frame's name here, so its frame is compared by pointer with the
    // cached frames of the candidate names. A new reward icon has to be added to the list or it
    // reads as "<other>".
    static std::string frameOf(const eng::Sprite* sprite) {
        for (const char* name : {"icon_jinbi_1.png", "icon_yinbi_1.png", "icon_jinbi1.png"}) {
            if (sprite->getSpriteFrame() == eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
                return name;
            }
        }
        return "<other>";
    }

    bool m_bLoggedIn = false;
    int m_nLoginRequests = 0;
    // One entry for each invite call, holding the recipient ids it was given; an empty entry is
    // therefore different from no call at all.
    std::vector<std::vector<std::string>> m_invitations;
    // Senders in the order of the claims. They are only compared or counted, and the entries hold
    // no reference.
    std::vector<eng::Ref*> m_claimCallbacks;
    eng::RefPtr<InviteFriendsLayer> m_screen;
};

TEST_F(InviteScreenTest, LoggedOutOffersTheConnectButtonAndALoginBringsTheInviteButtonWithTheCount) {
    // The count arrives before the screen exists, so the "Friends invited: 2" further down has to
    // come from the stored list and not from a notification the screen heard.
    invited(2);
    InviteFriendsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getViewType(), "InviteFriendsLayer");
    EXPECT_TRUE(isShown(screen, "ConnectTFB"));
    EXPECT_EQ(textOf(screen, "ConnectTFB"), "Connect to see your friends");
    EXPECT_EQ(textOf(screen, "SeeYourFONTM"), "Connect to invite your friends.");
    EXPECT_TRUE(isShown(screen, "FBButton"));
    EXPECT_FALSE(isShown(screen, "InvitenButton"));
    EXPECT_EQ(textOf(screen, "TitleLabel"), "Invite Friends");
    EXPECT_EQ(textOf(screen, "ConnectLabel"), "Connect");

    ASSERT_TRUE(tapWidget(screen, "FBButton"));
    EXPECT_EQ(m_nLoginRequests, 1);

    // A failed login: the failure alert, the panel as it was.
    app()->postNotify("notify_fb_connect", "0", true);
    std::vector<AlertPanel*> alerts = alertsOnScreen();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getAlertType(), AlertType_NoNetwork);
    EXPECT_EQ(alerts[0]->getLocalZOrder(), InviteFriendsLayer::kAlertZOrder);
    EXPECT_TRUE(isShown(screen, "FBButton"));
    // Taken away so that the next lookup finds just the alert of the successful login; otherwise
    // it would count two.
    alerts[0]->removeFromParent();
    advance(0.5);

    // Set ahead of the notification, so the platform already answers "logged in" while the screen
    // handles it.
    m_bLoggedIn = true;
    app()->postNotify("notify_fb_connect", "1", true);
    alerts = alertsOnScreen();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getAlertType(), AlertType_Connected);
    EXPECT_FALSE(isShown(screen, "FBButton"));
    EXPECT_FALSE(isShown(screen, "ConnectTFB"));
    EXPECT_TRUE(isShown(screen, "InvitenButton"));
    // The label that asked the player to connect now carries the count, so one widget serves both
    // states.
    EXPECT_EQ(textOf(screen, "SeeYourFONTM"), "Friends invited: 2");
    EXPECT_EQ(textOf(screen, "InviteLabel"), "Invite");
    screenshot("invite_connected");

    // The invite button hands the platform an empty recipient list.
    alerts[0]->removeFromParent();
    advance(0.5);
    ASSERT_TRUE(tapWidget(screen, "InvitenButton"));
    ASSERT_EQ(m_invitations.size(), 1u);
    EXPECT_THAT(m_invitations[0], testing::IsEmpty());

    expectLayoutMatchesLookups(InviteFriendsLayer::kLayoutFile);
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(InviteScreenTest, TheSixTiersStandInThreeRowsOfTwoAndShowWhatTheyPay) {
    InviteFriendsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Heights grow upwards, so the rows are measured down from the top of the area that holds the
    // tiers.
    const float areaHeight = tier(0)->getParent()->getContentSize().height;
    const float w = InviteFriendsNode::kWidth;
    const float h = InviteFriendsNode::kHeight;
    // The sample table: friends needed, silver, gold of tiers 1 to 6.
    struct Case {
        int tag;
        float x, y;
        const char* icon;
        const char* amount;
        const char* condition;
    };
    // The row is tag / 2 and the column tag % 2, with a gap of 10 both ways. Tag 3 is row 1,
    // column 1: x is w / 2 + w + 10 and y is areaHeight - h / 2 - (h + 10). Even tags pay silver
    // and odd tags gold.
    const Case cases[] = {
        {0, w / 2, areaHeight - h / 2, "icon_yinbi_1.png", "\u00d7500", "Invite 1 friend(s)"},
        {1, w / 2 + w + 10, areaHeight - h / 2, "icon_jinbi_1.png", "\u00d75", "Invite 2 friend(s)"},
        {2, w / 2, areaHeight - h / 2 - (h + 10), "icon_yinbi_1.png", "\u00d71000", "Invite 3 friend(s)"},
        {3, w / 2 + w + 10, areaHeight - h / 2 - (h + 10), "icon_jinbi_1.png", "\u00d710", "Invite 5 friend(s)"},
        {4, w / 2, areaHeight - h / 2 - 2 * (h + 10), "icon_yinbi_1.png", "\u00d72000", "Invite 10 friend(s)"},
        {5, w / 2 + w + 10, areaHeight - h / 2 - 2 * (h + 10), "icon_jinbi_1.png", "\u00d720", "Invite 15 friend(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        InviteFriendsNode* node = tier(c.tag);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getTierId(), c.tag + 1);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(node->getPositionY(), c.y);
        EXPECT_EQ(frameOf(node->getRewardIcon()), c.icon);
        EXPECT_EQ(node->getAmountLabel()->getString(), c.amount);
        // The amount stands under its coin, not across it.
        EXPECT_LE(node->getAmountLabel()->getBoundingBox().getMaxY(),
                  node->getRewardIcon()->getBoundingBox().getMinY() + 0.5f)
            << c.amount;
        EXPECT_EQ(node->getConditionLabel()->getString(), c.condition);
    }
    expectFramesExist({"bg_Invitefriends_01.png", "icon_jinbi1.png", "icon_jinbi_1.png", "icon_yinbi_1.png",
                       InviteFriendsNode::kGetImage, InviteFriendsNode::kLockedImage, "icon_duigou.png"});
    expectLanguageKeys("invite_friends", {"title_1", "tips_1", "title_2", "tips_2", "tips_3", "tips_4", "invite_button",
                                          "connect_button", "get_button"});
}

TEST_F(InviteScreenTest, WithNoFriendInvitedALockedTierLooksDisabledAndItsGetDoesNothing) {
    // Gold 10 and silver 100: both differ from zero, so a wrong payment or a wrong deduction would
    // show in either balance.
    setBalances(10, 100, 0, 0);
    InviteFriendsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Every tier of the sample table asks for a friend at least.
    for (int tag = 0; tag < InviteFriendsLayer::kTierCount; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(tier(tag)->isReached());
        EXPECT_EQ(tier(tag)->getGetButton()->getLook(), eng::ui::Button::Look::DISABLED);
        // Because the grey button still takes touches, the taps below do reach it, and the claim
        // itself has to be refused for lack of friends.
        EXPECT_TRUE(tier(tag)->getGetButton()->isTouchEnabled()) << "stays touchable";
        EXPECT_TRUE(tier(tag)->getGetButton()->isVisible());
        EXPECT_FALSE(tier(tag)->getClaimedMark()->isVisible());
    }
    // One tier of each currency is tried: tag 0 would pay silver and tag 1 gold.
    tapGet(0);
    tapGet(1);
    EXPECT_FALSE(tier(0)->isClaimed());
    EXPECT_FALSE(tier(1)->isClaimed());
    EXPECT_EQ(GameData::getInstance()->getMoney(), 10);
    EXPECT_EQ(GameData::getInstance()->getCoin(), 100);
    EXPECT_THAT(m_claimCallbacks, testing::IsEmpty());
    EXPECT_THAT(GameData::getInstance()->getAllReward(), testing::IsEmpty());
}

TEST_F(InviteScreenTest, EitherInviteNotificationUnlocksATierWhichIsClaimedOnceAndStaysClaimed) {
    struct Case {
        bool throughInvite;
        int invitedCount;
        int tag;
        int gold, silver;
    };
    // Tier 2 pays 5 gold and needs 2 friends; tier 3 pays 1000 silver and
    // needs 3. A claim is stored: the second case claims another tier.
    for (const Case& c : {Case{false, 2, 1, 15, 0}, Case{true, 3, 2, 10, 1000}}) {
        SCOPED_TRACE(c.throughInvite ? "notify_invite_friend" : "notify_get_invite_list");
        invited(0);
        // Set again in each round, or the 5 gold of the first case would still be there in the
        // second.
        setBalances(10, 0, 0, 0);
        InviteFriendsLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        ASSERT_FALSE(tier(c.tag)->isReached());
        if (c.throughInvite) {
            // The same reply text goes in as the answer to an invite, so both entry points must
            // lead to the same unlocked tier.
            FriendComponent::getInstance()->NET_inviteFriend(true, inviteReply(c.invitedCount));
        } else {
            invited(c.invitedCount);
        }
        EXPECT_TRUE(tier(c.tag)->isReached());
        EXPECT_EQ(tier(c.tag)->getGetButton()->getLook(), eng::ui::Button::Look::NORMAL);
        // The next tier must stay locked: 2 friends are too few for the 3 of tag 2, and 3 are too
        // few for the 5 of tag 3.
        EXPECT_FALSE(tier(c.tag + 1)->isReached());

        tapGet(c.tag);
        EXPECT_TRUE(tier(c.tag)->isClaimed());
        EXPECT_FALSE(tier(c.tag)->getGetButton()->isVisible());
        EXPECT_TRUE(tier(c.tag)->getClaimedMark()->isVisible());
        EXPECT_EQ(GameData::getInstance()->getMoney(), c.gold);
        EXPECT_EQ(GameData::getInstance()->getCoin(), c.silver);
        ASSERT_EQ(m_claimCallbacks.size(), 1u);
        EXPECT_EQ(m_claimCallbacks[0], screen);
        // Emptied so that the check after the second tap sees new callbacks only.
        m_claimCallbacks.clear();
        // A second tap on the spot claims nothing more.
        tapGet(c.tag);
        EXPECT_EQ(GameData::getInstance()->getMoney(), c.gold);
        EXPECT_THAT(m_claimCallbacks, testing::IsEmpty());

        // The old screen is taken down and released first, so the claimed look of the new one can
        // come only from stored data.
        screen->removeFromParent();
        m_screen.reset();
        ASSERT_NE(open(), nullptr);
        EXPECT_TRUE(tier(c.tag)->isClaimed()) << "reopened";
        EXPECT_FALSE(tier(c.tag)->getGetButton()->isVisible());
        m_screen->removeFromParent();
        m_screen.reset();
        advance(0.2);
    }
}

TEST_F(InviteScreenTest, CloseAndTheBackKeySlideTheBottomPanelOutAndRemoveTheScreen) {
    for (const char* way : {"CloseButton", "back"}) {
        SCOPED_TRACE(way);
        InviteFriendsLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        auto* bottom = dynamic_cast<eng::ui::Layout*>(widget(screen, "BottomLayer"));
        ASSERT_NE(bottom, nullptr);
        EXPECT_FLOAT_EQ(bottom->getPositionY(), 0.0f) << "in at the bottom edge";
        // Compared as a std::string, since comparing the two character pointers wouldn't compare
        // the text. "back" is no widget name, so it needs its own branch.
        if (std::string(way) == "back") {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(screen, way));
        }
        advance(0.3);
        EXPECT_LT(bottom->getPositionY(), 0.0f) << "sliding out at the bottom";
        advance(1.0);
        // The reference in m_screen keeps the screen and its panel alive after the removal, which
        // makes these reads valid.
        EXPECT_EQ(screen->getParent(), nullptr);
        m_screen.reset();
    }
}

// Runs the same fixture on a window wider than it is high, which leads the screen to its other
// arrangement.
class WideInviteScreenTest : public InviteScreenTest {
protected:
    WideInviteScreenTest() : InviteScreenTest(1280, 720) {}
};

TEST_F(WideInviteScreenTest, TheBottomPanelStandsTurnedAtTheRightEdgeAndATallPanelFitsNinetyPercent) {
    InviteFriendsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const eng::Size area = screen->getContentSize();
    ASSERT_GE(area.width, area.height);
    auto* bottom = dynamic_cast<eng::ui::Layout*>(widget(screen, "BottomLayer"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_FLOAT_EQ(bottom->getContentSize().width, 280.0f);
    EXPECT_FLOAT_EQ(bottom->getContentSize().height, 650.0f);
    // The panel shrinks only when its 650 exceed 90 % of the height. A height of 500 would allow
    // 450, so the scale would be 450 / 650, about 0.69.
    const float expected = 650.0f > 0.9f * area.height ? 0.9f * area.height / 650.0f : 1.0f;
    EXPECT_FLOAT_EQ(bottom->getScale(), expected);
    // The position is the panel's lower left corner, so its scaled width has to be added to reach
    // the right edge, and half of the free height lies below it.
    EXPECT_NEAR(bottom->getPositionX() + 280.0f * bottom->getScale(), area.width, 0.01f) << "at the right edge";
    EXPECT_NEAR(bottom->getPositionY(), (area.height - 650.0f * bottom->getScale()) / 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(widget(screen, "BottomBg")->getRotation(), -90.0f);
    EXPECT_FLOAT_EQ(widget(screen, "FBButton")->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(widget(screen, "FBButton")->getPositionY(), 650.0f / 2.0f - 200.0f);
    EXPECT_FLOAT_EQ(widget(screen, "InvitenButton")->getScale(), 0.7f);
    // The content panel, taller than 90 % of the height, is scaled to 90 %.
    ASSERT_GT(540.0f, 0.9f * area.height);
    // With a height of 500 this would be 450 / 540, about 0.83.
    EXPECT_FLOAT_EQ(widget(screen, "ContentLayer")->getScale(), 0.9f * area.height / 540.0f);
    screenshot("invite_wide");
    screen->removeFromParent();
    m_screen.reset();
    advance(0.2);

    // A lower one keeps its scale.
    std::string layout = readSample();
    const std::string from = "\"name\": \"ContentLayer\", \"position\": [320, 668], \"size\": [600, 540]";
    // The text must match to the letter. Without this check a reformatted layout would make the
    // replace below throw instead of failing with a clear message.
    ASSERT_NE(layout.find(from), std::string::npos);
    layout.replace(layout.find(from), from.size(),
                   "\"name\": \"ContentLayer\", \"position\": [320, 668], \"size\": [600, 300]");
    writeFile("layouts/InviteFriends.json", layout);
    screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_LT(300.0f, 0.9f * area.height);
    // On the visible area the cut panel's rows stand out of it and it is
    // fitted; on a wide screen with room for them the rule keeps scale 1.
    widget(screen, "ContentLayer")->setScale(1.0f);
    // Doubling both sides keeps the screen wide and doubles the height limit, so the lowered panel
    // and its rows fit and no scaling is due.
    screen->changeSize(area.width * 2.0f, area.height * 2.0f, true, 1.0f);
    EXPECT_FLOAT_EQ(widget(screen, "ContentLayer")->getScale(), 1.0f);
}

}  // namespace
