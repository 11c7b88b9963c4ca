// The friends' results panel on a running game: the connect box while the
// player is logged out (with the 20-gold badge while the login reward is
// due), the social login through the in-process Java side with the cards
// replacing the box at the next logic tick, the cards themselves (order,
// places, crowns, the player's own card, the pictures asked under the
// row's id), a level without results hiding the panel for good, the login
// outcomes, and the panel's arrangement for each screen shape.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "Scenes/Social/FriendRankLayer.h"
#include "Scenes/Social/Friend_Node.h"
#include "UI/AlertPanel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "platform/FileUtils.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "support/ScreenTest.h"
#include "support/SocialTestSupport.h"
#include "ui/Button.h"
#include "ui/ListView.h"

namespace {

using orbis::test::ScreenTest;

// Three friends on the platform; the backend knows them as pal1 to pal3.
const std::vector<orbis::test::SocialFriend> kFriends = {
    {"fake-friend-1", "Friend One", "pal1", R"("1|700|3","2|50|1")"},
    {"fake-friend-2", "Friend Two", "pal2", R"("1|300|1")"},
    {"fake-friend-3", "Friend Three", "pal3", R"("1|100|1")"},
};

class FriendPanelFixture : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    void SetUp() override {
        ScreenTest::SetUp();
        orbis::test::scriptSocialLogin(kFriends);
        // The player has played level 1 with 500 and reached level 3.
        LevelComponent::getInstance()->setCheckpointList(
            {CheckPoint(1, 500, 2, false, false), CheckPoint(2, 0, 0, false, false)});
        GameData::getInstance()->m_nHeadIcon = 7;
    }

    // The panel of the level on the home view, sized as the level-start
    // dialog sizes it, and laid out.
    FriendRankLayer* open(int level) {
        FriendRankLayer* panel = FriendRankLayer::create();
        EXPECT_NE(panel, nullptr);
        panel->setCheckId(level);
        home()->addChild(panel, 2);
        panel->setContentSize(eng::Size(650.0f, 280.0f));
        panel->resetPos(1.0f);
        frames(1);
        return panel;
    }

    // The social login as a tap on the connect button makes it: the Java
    // side answers, the records arrive, "notify_fb_connect" goes out at the
    // next logic tick.
    void logInThroughTheJavaSide() {
        GameData::getInstance()->FBLogin();
        ASSERT_TRUE(runUntil([this] { return bus().count("notify_fb_connect") > 0; }));
        // Delivered at the next logic tick.
        advance(0.5);
    }

    static std::vector<Friend_Node*> cards(FriendRankLayer* panel) {
        std::vector<Friend_Node*> out;
        for (eng::ui::Widget* item : panel->getFriendList()->getItems()) {
            out.push_back(dynamic_cast<Friend_Node*>(item));
        }
        return out;
    }

    static std::vector<std::string> crownsOf(Friend_Node* card) {
        std::vector<std::string> crowns;
        for (eng::Node* child : card->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
                sprite->getSpriteFrame()->getName().rfind("panel_arena_icon", 0) == 0) {
                crowns.push_back(sprite->getSpriteFrame()->getName());
            }
        }
        return crowns;
    }

    static AlertPanel* alertOn(eng::Node* host) {
        for (eng::Node* child : host->getChildren()) {
            if (auto* alert = dynamic_cast<AlertPanel*>(child)) {
                return alert;
            }
        }
        return nullptr;
    }
};

class FriendRankLayerTest : public FriendPanelFixture {};

TEST_F(FriendRankLayerTest, LoggedOutShowsTheConnectBoxWithTheBadgeOnlyWhileTheRewardIsDue) {
    for (const bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "reward taken" : "reward due");
        FBComponent::getInstance()->m_bFBReward = rewarded;
        FriendRankLayer* panel = open(1);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->getConnectBox()->isVisible());
        EXPECT_FALSE(panel->getFriendList()->isVisible());
        EXPECT_EQ(panel->getRewardBadge() != nullptr, !rewarded);
        if (panel->getRewardBadge() != nullptr) {
            EXPECT_EQ(panel->getRewardBadge()->getParent(), panel->getConnectButton());
        }
        EXPECT_EQ(panel->getTitleLabel()->getString(), "Connect to Facebook");
        EXPECT_EQ(panel->getTipsLabel()->getString(), "See your friends on the map!");
        panel->removeFromParent();
    }
    expectLanguageKeys("ordinary_level_entrance", {"connect_button", "title_3", "title_4"});
    expectLanguageKeys("common", {"tips_1"});
    expectFramesExist({"panel_cimianban.png", "btn_connect.png", "btn_connect2.png", "btn_facebook.png",
                       "icon_20goldcoin.png", "icon_touxkda.png", "panel_arena_icon_02.png", "panel_arena_icon_03.png",
                       "panel_arena_icon_04.png"});
}

TEST_F(FriendRankLayerTest, TheConnectButtonLogsInAndTheCardsReplaceTheBoxWithTheConnectedAlert) {
    FBComponent::getInstance()->m_bFBReward = false;
    const int gold = GameData::getInstance()->getMoney();
    FriendRankLayer* panel = open(1);
    ASSERT_NE(panel->getRewardBadge(), nullptr);

    // The tap itself asks the platform; the box stays until the answer.
    tapAt(panel->getConnectButton()->convertToWorldSpace(
        eng::Vec2(panel->getConnectButton()->getContentSize().width / 2.0f,
                  panel->getConnectButton()->getContentSize().height / 2.0f)));
    EXPECT_TRUE(panel->getConnectBox()->isVisible());
    ASSERT_TRUE(runUntil([this] { return bus().count("notify_fb_connect") > 0; }));
    advance(0.5);

    EXPECT_EQ(bus().postsOf("notify_fb_connect").front().payload, "1");
    EXPECT_EQ(GameData::getInstance()->getMoney(), gold + 20);
    EXPECT_FALSE(panel->getConnectBox()->isVisible());
    EXPECT_TRUE(panel->getFriendList()->isVisible());
    EXPECT_EQ(cards(panel).size(), 4u);
    EXPECT_EQ(panel->getRewardBadge(), nullptr);
    AlertPanel* alert = alertOn(home());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getAlertType(), 1);
    EXPECT_EQ(alert->getLocalZOrder(), 2);
}

TEST_F(FriendRankLayerTest, TheCardsAreBestFirstWithPlacesCrownsAndThePlayersOwnCard) {
    logInThroughTheJavaSide();
    // The first friend's picture is in the cache under its row's id.
    const std::vector<uint8_t> picture = eng::FileUtils::getInstance()->getDataFromFile("ic_map_photo_03.png");
    ASSERT_FALSE(picture.empty());
    const std::string cached = Vesk_Mgr_NetImage::cachePath("pal1.jpg");
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
    {
        std::ofstream out(cached, std::ios::binary);
        out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    }

    FriendRankLayer* panel = open(1);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->getConnectBox()->isVisible());
    const std::vector<Friend_Node*> shown = cards(panel);
    ASSERT_EQ(shown.size(), 4u);
    struct Expected {
        std::string name;
        std::string score;
        std::vector<std::string> crowns;
    };
    const std::vector<Expected> expected = {
        {"Friend One", "700", {"panel_arena_icon_02.png"}},
        {"Me", "500", {"panel_arena_icon_04.png"}},
        {"Friend Two", "300", {"panel_arena_icon_03.png"}},
        {"Friend Three", "100", {}},
    };
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(shown[i], nullptr);
        EXPECT_EQ(shown[i]->getRank(), static_cast<int>(i) + 1);
        EXPECT_EQ(shown[i]->getRankLabel()->getString(), std::to_string(i + 1));
        EXPECT_EQ(shown[i]->getNameLabel()->getString(), expected[i].name);
        EXPECT_EQ(shown[i]->getScoreLabel()->getString(), expected[i].score);
        EXPECT_EQ(crownsOf(shown[i]), expected[i].crowns);
        EXPECT_EQ(shown[i]->getContentSize().width, 150.0f);
    }
    // The cached picture shows on its card at once; the player's own card
    // starts from the player's head icon.
    eng::Sprite* cachedPicture = Vesk_Mgr_NetImage::createLocalImage(cached);
    ASSERT_NE(cachedPicture, nullptr);
    EXPECT_EQ(shown[0]->getHeadIcon()->getTextureKey(), cachedPicture->getTextureKey());
    EXPECT_NE(shown[2]->getHeadIcon()->getTextureKey(), cachedPicture->getTextureKey());
    EXPECT_NE(shown[1]->getHeadIcon()->getTextureKey().find("ic_map_photo_07.png"), std::string::npos)
        << shown[1]->getHeadIcon()->getTextureKey();
    EXPECT_EQ(panel->getFriendList()->getDirection(), eng::ui::ScrollView::Direction::HORIZONTAL);
}

// A resource update without the card's frame or crown: the card is made
// without them (each missing frame logged) and keeps its texts.
TEST_F(FriendRankLayerTest, ACardWhosePicturesAreMissingShowsItsTextsWithoutThem) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (const char* frame : {"icon_touxkda.png", "panel_arena_icon_02.png"}) {
        ASSERT_NE(cache->getSpriteFrameByName(frame), nullptr) << frame;
        cache->removeSpriteFrameByName(frame);
    }
    log().clear();
    Friend_Node* card = Friend_Node::create();
    ASSERT_NE(card, nullptr);
    home()->addChild(card);
    card->initWidget(1);
    card->setData("Ann", "", 900, "ann-id");
    frames(1);
    EXPECT_TRUE(crownsOf(card).empty());
    ASSERT_NE(card->getNameLabel(), nullptr);
    EXPECT_EQ(card->getNameLabel()->getString(), "Ann");
    ASSERT_NE(card->getRankLabel(), nullptr);
    EXPECT_EQ(card->getRankLabel()->getString(), "1");
    EXPECT_EQ(logLines("icon_touxkda.png").size(), 1u);
    EXPECT_EQ(logLines("panel_arena_icon_02.png").size(), 1u);
}

TEST_F(FriendRankLayerTest, ALevelWithoutResultsHidesThePanelForGood) {
    logInThroughTheJavaSide();
    FriendRankLayer* panel = open(3);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->getFriendList()->getItems().empty());
    // Another level with results later: the panel stays hidden.
    panel->setCheckId(1);
    panel->resetPos(1.0f);
    EXPECT_EQ(cards(panel).size(), 4u);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(FriendRankLayerTest, NoResultsThenALoginKeepsThePanelHidden) {
    FriendRankLayer* panel = open(3);
    EXPECT_TRUE(panel->isVisible());
    logInThroughTheJavaSide();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->getConnectBox()->isVisible());
}

TEST_F(FriendRankLayerTest, TheLoginOutcomes) {
    struct Case {
        std::string payload;
        int alert;  // 0: none
        bool boxShown;
    };
    for (const Case& c : std::vector<Case>{{"0", 3, true}, {"", 0, true}}) {
        SCOPED_TRACE("payload \"" + c.payload + "\"");
        FriendRankLayer* panel = open(1);
        panel->fbConnectCallBack(c.payload);
        AlertPanel* alert = alertOn(home());
        EXPECT_EQ(alert != nullptr ? alert->getAlertType() : 0, c.alert);
        EXPECT_EQ(panel->getConnectBox()->isVisible(), c.boxShown);
        EXPECT_NE(panel->getRewardBadge(), nullptr);
        if (alert != nullptr) {
            alert->removeFromParent();
        }
        panel->removeFromParent();
    }
    // Off the stage the panel hears nothing.
    FriendRankLayer* panel = open(1);
    eng::RefPtr<FriendRankLayer> held(panel);
    panel->removeFromParent();
    Vesk_App::getInstance()->postNotify("notify_fb_connect", "0", true);
    EXPECT_EQ(alertOn(home()), nullptr);
}

// The arrangement by the visible area's shape: wide (a row of cards) only
// when the width is below the height.
struct Shape {
    const char* name;
    int width;
    int height;
    bool wide;
};

class FriendRankLayerShapeTest : public FriendPanelFixture, public ::testing::WithParamInterface<Shape> {
protected:
    FriendRankLayerShapeTest() : FriendPanelFixture(GetParam().width, GetParam().height) {}
};

TEST_P(FriendRankLayerShapeTest, TheArrangementFollowsTheScreenShape) {
    const Shape& shape = GetParam();
    logInThroughTheJavaSide();
    FriendRankLayer* panel = FriendRankLayer::create();
    panel->setCheckId(1);
    home()->addChild(panel, 2);
    const eng::Size size = shape.wide ? eng::Size(650.0f, 280.0f) : eng::Size(280.0f, 650.0f);
    panel->setContentSize(size);
    panel->resetPos(1.0f);
    const eng::Vec2 centre(size.width / 2.0f, size.height / 2.0f);

    EXPECT_EQ(panel->getBackground()->getRotation(), shape.wide ? 0.0f : -90.0f);
    EXPECT_EQ(panel->getFriendList()->getDirection(),
              shape.wide ? eng::ui::ScrollView::Direction::HORIZONTAL : eng::ui::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(panel->getFriendList()->getContentSize().width, shape.wide ? 600.0f : 200.0f);
    EXPECT_EQ(panel->getFriendList()->getPosition().y, centre.y + (shape.wide ? -10.0f : 0.0f));
    EXPECT_EQ(panel->getConnectButton()->getScale(), shape.wide ? 1.0f : 0.7f);
    EXPECT_EQ(panel->getConnectButton()->getPosition().y, centre.y + (shape.wide ? -35.0f : -200.0f));
    EXPECT_EQ(panel->getTitleLabel()->getPosition().y, centre.y + (shape.wide ? 90.0f : 150.0f));
    EXPECT_EQ(panel->getTipsLabel()->getPosition().y, centre.y + (shape.wide ? 50.0f : -50.0f));
    EXPECT_EQ(panel->getConnectBox()->getContentSize().width, size.width);
    EXPECT_EQ(cards(panel).size(), 4u);
    frames(1);
    screenshot(std::string("friend_panel_") + shape.name);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FriendRankLayerShapeTest,
                         ::testing::Values(Shape{"portrait", 720, 1280, true}, Shape{"square", 900, 900, false},
                                           Shape{"landscape", 1280, 720, false}),
                         [](const ::testing::TestParamInfo<Shape>& param) { return std::string(param.param.name); });

}  // namespace
