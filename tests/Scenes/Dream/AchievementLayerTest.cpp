// The achievements list on a running game: what a row shows by its stage
// and progress, a claim (the gold, the refreshed row, the star pop, the
// coin's flight, the money-change flag), a drag over a pressed claim
// button, the records the list leaves out and the close.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/AchieveComponent.h"
#include "GameData/GameData.h"
#include "Scenes/Dream/AchievementLayer.h"
#include "Scenes/Dream/AchievementNode.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "object/RefPtr.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/LayerColor.h"
#include "support/ScreenTest.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"

namespace {

// Opens the list over a small achievement table and given records, then reads its rows, taps or
// drags them, and checks the effect on gold, stars and coins. SetUp fills the table in the shared
// AchieveComponent, and open() replaces the records there before it creates the list, so both are
// in place when the rows are built. Rows are looked up again after a claim, because a claim
// refreshes them. The fixture keeps its own reference to the list, so a list that has left the
// scene can still be inspected.
class AchievementListTest : public orbis::test::ScreenTest {
protected:
    void SetUp() override {
        orbis::test::ScreenTest::SetUp();
        AchieveComponent* achievements = AchieveComponent::getInstance();
        // The component is a singleton, so rows configured earlier would otherwise stay in the
        // table.
        achievements->clearAchieveConfig();
        // Booster 1's texts with the stages 10|50|100.
        achievements->setAchieveConfig(row(1, "10|50|100", "5|10|30"));
        // A single stage with target 0 gives the 0/0 progress case, where a plain division has no
        // result.
        achievements->setAchieveConfig(row(2, "0", "4"));
    }

    // Text keys follow from the id, so row(1, ...) reads achieve_title_1 and achieve_tips_1.
    // Targets and awards are parallel lists: for "10|50|100" and "5|10|30", the second stage needs
    // 50 and pays 10.
    static AchieveConfig row(int id, const std::string& targets, const std::string& awards) {
        AchieveConfig config;
        config.m_nId = id;
        config.m_sTitleKey = "achieve_title_" + std::to_string(id);
        config.m_sTipsKey = "achieve_tips_" + std::to_string(id);
        config.m_vTargets = numbers(targets);
        config.m_vRewards = numbers(awards);
        return config;
    }
    // Splits at each bar. For "10|50|100" the start moves 0, 3, 6 and yields 10, 50, 100; the last
    // piece has no bar after it and ends the loop. Empty text yields an empty list, which the test
    // of left-out records uses. Each piece must be a number, since std::stoi throws on an empty
    // one, so a text must not end in a bar.
    static std::vector<int32_t> numbers(const std::string& text) {
        std::vector<int32_t> out;
        size_t at = 0;
        while (at <= text.size() && !text.empty()) {
            const size_t bar = text.find('|', at);
            out.push_back(std::stoi(text.substr(at, bar - at)));
            if (bar == std::string::npos) {
                break;
            }
            at = bar + 1;
        }
        return out;
    }

    // Returns null when the list could not be created, so callers assert on the result before they
    // use rows. The callback and the coin targets are set before the list joins the scene, and the
    // second of play that follows lets it open and fill its table.
    AchievementLayer* open(const std::vector<AchieveData>& records) {
        AchieveComponent::getInstance()->setAchieveDataList(records);
        m_list = eng::RefPtr<AchievementLayer>(AchievementLayer::createMe(""));
        EXPECT_NE(m_list.get(), nullptr);
        if (m_list) {
            m_list->m_callback = [this](eng::Ref* sender) { m_callbacks.push_back(sender); };
            m_list->setAwardGoodsIconWorldPoint(kGoldPoint, kSilverPoint);
            gameLayer()->getContentLayer()->addChild(m_list.get(), 10);
            advance(1.0);
        }
        return m_list.get();
    }
    // Asks the table for the cell each time. A pointer kept from before a claim may no longer be
    // the row on show.
    AchievementNode* rowAt(int index) const {
        auto* node = dynamic_cast<AchievementNode*>(m_list->getTable()->cellAtIndex(index));
        EXPECT_NE(node, nullptr) << "row " << index;
        return node;
    }
    // Finds coins by comparing the sprite frame with the cached gold icon. Only direct children of
    // the list are searched, so icons inside the rows are not counted as flying coins.
    std::vector<eng::Sprite*> coins() const {
        std::vector<eng::Sprite*> found;
        for (eng::Node* child : m_list->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite != nullptr &&
                sprite->getSpriteFrame() ==
                    eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_jinbi_1.png")) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    // A node's position is relative to its parent, so the parent does the conversion; the node
    // must therefore have one.
    static eng::Vec2 centreOf(const eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    const eng::Vec2 kGoldPoint{100.0f, 1200.0f};
    const eng::Vec2 kSilverPoint{300.0f, 1200.0f};
    eng::RefPtr<AchievementLayer> m_list;
    std::vector<eng::Ref*> m_callbacks;
};

TEST_F(AchievementListTest, ARowShowsItsStageProgressAndNextReward) {
    struct Case {
        const char* what;
        // The four numbers are the id, the progress, the stages collected and the stages reached.
        // The stage on show is the first one not yet collected: (1, 60, 1, 2) has one collected,
        // so it shows the second stage with target 50 and reward 10. With none left, the last
        // stage stays on show.
        AchieveData record;
        // Equals the collected count, capped at the three stars a row has: 4 collected still
        // lights 3.
        int stars;
        // Expected only where more stages are reached than collected, as with 2 against 1.
        bool button;
        bool trophy;
        const char* tips;
        const char* award;
        const char* num;
        // Progress over target, capped at 100: 5 of 10 gives 50, while 60 of 50 gives 100.
        float percent;
    };
    const Case cases[] = {
        {"two reached, one collected", AchieveData(1, 60, 1, 2), 1, true, false, "Use booster 1 50 times.", "\u00d710",
         "60/50", 100.0f},
        {"nothing reached", AchieveData(1, 0, 0, 0), 0, false, false, "Use booster 1 10 times.", "\u00d75", "0/10",
         0.0f},
        {"halfway to the first", AchieveData(1, 5, 0, 0), 0, false, false, "Use booster 1 10 times.", "\u00d75", "5/10",
         50.0f},
        {"all collected", AchieveData(1, 150, 3, 3), 3, false, true, "Use booster 1 100 times.", "\u00d730", "150/100",
         100.0f},
        {"beyond three stages", AchieveData(1, 150, 4, 3), 3, false, true, "Use booster 1 100 times.", "\u00d730",
         "150/100", 100.0f},
        // 0 of 0 is not a number: the bar is full.
        {"a target of 0", AchieveData(2, 0, 1, 1), 1, false, false, "Use booster 2 0 times.", "\u00d74", "0/0", 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open({c.record}), nullptr);
        EXPECT_EQ(m_list->getRowCount(), 1);
        AchievementNode* node = rowAt(0);
        ASSERT_NE(node, nullptr);
        for (int star = 1; star <= AchievementNode::kStars; ++star) {
            EXPECT_EQ(node->getStar(star)->isVisible(), star <= c.stars) << "star " << star;
        }
        EXPECT_EQ(isShown(node, "AwardButton"), c.button);
        // The button and the progress bar share the row in turn, so exactly one of them shows.
        EXPECT_EQ(isShown(node, "ProgressBg"), !c.button);
        EXPECT_EQ(isShown(node, "TrophyIcon"), c.trophy);
        EXPECT_EQ(textOf(node, "TitleLabel"), c.record.m_nId == 1 ? "Booster 1 fan" : "Booster 2 fan");
        EXPECT_EQ(textOf(node, "TipsLabel"), c.tips);
        EXPECT_EQ(textOf(node, "AwardNum"), c.award);
        EXPECT_EQ(textOf(node, "AchievementNum"), c.num);
        EXPECT_EQ(textOf(node, "GetLabel"), "Collect");
        auto* bar = dynamic_cast<eng::ui::LoadingBar*>(widget(node, "AchievementProgress"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent);
        // Each case takes its list down and drops the reference, so the next one opens into an
        // empty scene.
        m_list->removeFromParent();
        m_list.reset();
        advance(0.1);
    }
    expectLayoutMatchesLookups(AchievementNode::kLayoutFile);
    expectLayoutMatchesLookups(AchievementLayer::kLayoutFile);
    expectLanguageKeys("achieve", {"title_0", "get_button"});
    expectFramesExist({"icon_jinbi_1.png", "icon_achieve_star.png", "icon_achieve_trophy.png"});
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(AchievementListTest, AClaimPaysRefreshesTheRowPopsTheNewStarAndFliesTheGoldToTheCounter) {
    setBalances(20, 0, 0, 0);
    ASSERT_NE(open({AchieveData(1, 60, 1, 2)}), nullptr);
    EXPECT_EQ(textOf(m_list.get(), "TitleLabel"), "Achievements");
    AchievementNode* node = rowAt(0);
    ASSERT_NE(node, nullptr);
    // Taken before the tap, because the claim hides the button and refreshes the row while the
    // coin must still start from here.
    const eng::Vec2 from = centreOf(node->getAwardButton());
    ASSERT_TRUE(tapWidget(node, "AwardButton"));

    GameData* state = GameData::getInstance();
    EXPECT_EQ(state->getMoney(), 30) << "stage 2 pays 10";
    EXPECT_TRUE(state->getIsControlMoneyChange()) << "the bar waits for the coin";
    ASSERT_EQ(m_callbacks.size(), 1u);
    EXPECT_EQ(m_callbacks[0], m_list.get());
    // Fetched again, since the claim has refreshed the table.
    node = rowAt(0);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getStar(2)->isVisible());
    EXPECT_LT(node->getStar(2)->getScale(), 2.0f) << "popping from 0";
    EXPECT_FALSE(isShown(node, "AwardButton"));
    EXPECT_TRUE(isShown(node, "ProgressBg"));
    // Two stages are now collected and two reached, so nothing is left to claim and the third
    // stage is on show: 60 of 100 fills 60 percent.
    EXPECT_EQ(textOf(node, "AchievementNum"), "60/100");
    EXPECT_FLOAT_EQ(dynamic_cast<eng::ui::LoadingBar*>(widget(node, "AchievementProgress"))->getPercent(), 60.0f);

    const std::vector<eng::Sprite*> flying = coins();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->getLocalZOrder(), AchievementLayer::kCoinZOrder);
    // The coin is a child of the list, so the world point is converted to the list's space before
    // comparing.
    const eng::Vec2 start = m_list->convertToNodeSpace(from);
    EXPECT_NEAR(flying[0]->getPositionX(), start.x, 0.5f);
    EXPECT_NEAR(flying[0]->getPositionY(), start.y, 0.5f);
    // Holds the coin, so its position can be read however the list treats it at the end of the
    // flight.
    eng::RefPtr<eng::Sprite> coin(flying[0]);
    // By now the coin has reached the gold counter and the star has its final scale; half a second
    // later the coin is gone.
    advance(1.2);
    const eng::Vec2 end = m_list->convertToNodeSpace(kGoldPoint);
    EXPECT_NEAR(coin->getPositionX(), end.x, 0.5f);
    EXPECT_NEAR(coin->getPositionY(), end.y, 0.5f);
    EXPECT_FLOAT_EQ(node->getStar(2)->getScale(), AchievementNode::kStarPopScale);
    advance(0.5);
    EXPECT_THAT(coins(), testing::IsEmpty());

    // The flag outlives the claim, not the list.
    m_list->removeFromParent();
    m_list.reset();
    advance(0.1);
    EXPECT_FALSE(state->getIsControlMoneyChange());
}

// Two stages are reached and none collected, so the first claim leaves 1 against 2. The button
// stays, and the row moves on to the second stage with target 50 and reward 10.
TEST_F(AchievementListTest, ARowWithFurtherStagesReachedStaysClaimableWithTheNextStage) {
    ASSERT_NE(open({AchieveData(1, 60, 0, 2)}), nullptr);
    ASSERT_TRUE(tapWidget(rowAt(0), "AwardButton"));
    AchievementNode* node = rowAt(0);
    EXPECT_TRUE(isShown(node, "AwardButton"));
    EXPECT_EQ(textOf(node, "AwardNum"), "\u00d710");
    EXPECT_EQ(textOf(node, "TipsLabel"), "Use booster 1 50 times.");
}

TEST_F(AchievementListTest, ADragOverAPressedClaimButtonCancelsItAndClaimsNothing) {
    setBalances(20, 0, 0, 0);
    std::vector<AchieveData> records;
    for (int i = 0; i < 8; ++i) {
        // The eight records are identical, so whichever one findAchieveData(1) returns at the end
        // must still have one stage collected.
        records.emplace_back(1, 60, 1, 2);
    }
    ASSERT_NE(open(records), nullptr);
    AchievementNode* node = rowAt(0);
    ASSERT_NE(node, nullptr);
    eng::ui::Button* button = node->getAwardButton();
    const eng::Vec2 at = centreOf(button);
    eng::InputInjector* input = director()->getInputInjector();
    input->injectTouchBegan(1, at.x, at.y);
    // The injected touch needs a frame to be handled before the pressed scale of 0.95 can be read.
    frames(1);
    EXPECT_FLOAT_EQ(button->getScale(), 0.95f);
    input->injectTouchMoved(1, at.x, at.y + 60.0f);
    frames(1);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "the table took the drag";
    // The finger lifts where the drag ended. The half second after it gives a wrongly made claim
    // time to show in the gold, the callbacks or the record.
    input->injectTouchEnded(1, at.x, at.y + 60.0f);
    advance(0.5);
    EXPECT_EQ(GameData::getInstance()->getMoney(), 20);
    EXPECT_THAT(m_callbacks, testing::IsEmpty());
    EXPECT_EQ(AchieveComponent::getInstance()->findAchieveData(1)->m_nCollected, 1);
}

TEST_F(AchievementListTest, RecordsWithoutATableRowOrStagesAreLeftOutWithOneLogLine) {
    // The empty target text gives achievement 3 a table entry without stages, while 9 has no
    // entry. Both are left out with the same log text.
    AchieveComponent::getInstance()->setAchieveConfig(row(3, "", "5"));
    ASSERT_NE(open({AchieveData(9, 5, 0, 0), AchieveData(1, 5, 0, 0), AchieveData(3, 5, 0, 0)}), nullptr);
    EXPECT_EQ(m_list->getRowCount(), 1);
    // The usable record stood second of three and is now row 0, so left-out records leave no gap.
    EXPECT_EQ(rowAt(0)->getAchievementId(), 1);
    EXPECT_EQ(logLines("achievement 9 has no table row").size(), 1u);
    EXPECT_EQ(logLines("achievement 3 has no table row").size(), 1u);
}

TEST_F(AchievementListTest, CloseAndTheBackKeyRemoveTheList) {
    for (const char* way : {"CloseButton", "back"}) {
        SCOPED_TRACE(way);
        ASSERT_NE(open({AchieveData(1, 5, 0, 0)}), nullptr);
        // "back" is not a widget name but selects the key press; the other entry is tapped as a
        // widget.
        if (std::string(way) == "back") {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(m_list.get(), way));
        }
        advance(1.0);
        // The list has left the scene, and the fixture's reference keeps it alive for this check.
        EXPECT_EQ(m_list->getParent(), nullptr);
        m_list.reset();
    }
}

}  // namespace
