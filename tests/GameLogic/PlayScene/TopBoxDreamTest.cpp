// The top bar on a dream board: the dream layout, the start animation and
// its notification, the growth stages and their transitions, the progress
// bar's tween, the fades of the HUD slide and the dream boss's flight.
//
// Board: dream level 302 of the sample pack (three item goals of 10 each),
// the run at scene 3.

#include <gmock/gmock.h>

#include "GameData/DreamComponent.h"
#include "GameLogic/PlayScene/GameWidget_BossAni.h"
#include "TopBoxFixture.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"
#include "ui/TextBMFont.h"

namespace {

class TopBoxDreamTest : public TopBoxTest {
protected:
    void SetUp() override {
        TopBoxTest::SetUp();
        app->addNotifyListener(GameWidget_TopBox::kDreamStartFinishNotify, &m_finish,
                               vesk_notify_selector(NotifyRecorder::onNotify));
        ASSERT_TRUE(loadDream(3, 2));
        ASSERT_TRUE(m_board.isDreamMode());
    }
    void TearDown() override {
        app->removeNotifyListener(&m_finish);
        TopBoxTest::TearDown();
    }
    // A portrait bar whose start animation has ended.
    GameWidget_TopBox* startedBar() {
        GameWidget_TopBox* bar = makeBar(720, 1280);
        if (bar != nullptr) advance(2.0);
        return bar;
    }
    // Sets every goal to `percent` of its 10 and refreshes the bar.
    void progress(GameWidget_TopBox* bar, int percent) {
        const int count = percent / 10;
        collect({count, count, count});
        bar->refresh_goal(&m_board, false);
    }
    // The movements the scene armature shows over `seconds`, each once in
    // the order they came.
    std::vector<std::string> movementsOver(eng::Armature* scene, double seconds) {
        std::vector<std::string> seen{movementOf(scene)};
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            step();
            if (movementOf(scene) != seen.back()) seen.push_back(movementOf(scene));
        }
        return seen;
    }
    NotifyRecorder m_finish;
};

TEST_F(TopBoxDreamTest, TheDreamLayoutHangsBelowTheBarsOrigin) {
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), eng::Size(720, 260));
    EXPECT_FALSE(bar->isIgnoreAnchorPointForPosition());
    eng::ui::Layout* root = bar->getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), eng::Vec2(-360, -260));
    EXPECT_EQ(root->getLocalZOrder(), 2);
    EXPECT_FALSE(root->isVisible());  // hidden until the HUD slides in
    eng::Sprite* background = bar->getDreamBg();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), eng::Vec2(0, -259));
    EXPECT_EQ(background->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(background->getScale(), 720.0f / 320.0f);
    EXPECT_EQ(background->getOpacity(), 0);
    eng::Armature* scene = bar->getDreamAni();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getArmatureName(), "dream_ani_3");
    // No score ring on a dream board; the dream widgets are there.
    EXPECT_EQ(bar->getScoreRing(), nullptr);
    EXPECT_NE(bar->getProgressBar(), nullptr);
    EXPECT_NE(bar->getProgressLight(), nullptr);
    EXPECT_EQ(bar->getPieceGoalLabel()->getString(), "0/10");
    EXPECT_TRUE(eng::ArmatureDataManager::getInstance()->isFileRegistered(GameWidget_TopBox::kBossSkillFxFile));
}

TEST_F(TopBoxDreamTest, TheStartAnimationGrowsRisesAndAnnouncesItsEndOnce) {
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    eng::Armature* scene = bar->getDreamAni();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTag(), 5);
    EXPECT_EQ(effectPlays("fx_27"), 1);
    EXPECT_EQ(scene->getLocalZOrder(), 5);
    EXPECT_EQ(scene->getPosition(), eng::Vec2(0, 2 * 260 - 1280));  // far down the screen
    EXPECT_EQ(movementOf(scene), "ani_grow");
    EXPECT_FLOAT_EQ(scene->getAnimation()->getSpeedScale(), 3.0f);
    eng::Node* back = scene->getChildByTag(GameWidget_TopBox::kCloudBackTag);
    eng::Node* front = scene->getChildByTag(GameWidget_TopBox::kCloudFrontTag);
    ASSERT_TRUE(back && front);
    EXPECT_EQ(back->getLocalZOrder(), -1);
    EXPECT_EQ(back->getPosition(), eng::Vec2(0, 80));
    EXPECT_EQ(front->getLocalZOrder(), 100);
    EXPECT_EQ(front->getPosition(), eng::Vec2(0, 25));

    advance(0.4);  // 24 frames at three times 24 per second
    EXPECT_EQ(movementOf(scene), "ani_5");
    EXPECT_FLOAT_EQ(scene->getAnimation()->getSpeedScale(), 1.0f);
    EXPECT_TRUE(m_finish.payloads.empty());
    advance(1.0);  // the rise
    EXPECT_EQ(scene->getPosition(), eng::Vec2(0, 50 - 260));
    EXPECT_EQ(scene->getLocalZOrder(), 1);
    EXPECT_THAT(m_finish.payloads, testing::ElementsAre(""));
    advance(0.5);  // the clouds faded and went
    EXPECT_EQ(scene->getChildByTag(GameWidget_TopBox::kCloudBackTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameWidget_TopBox::kCloudFrontTag), nullptr);
    advance(3.0);
    EXPECT_EQ(m_finish.payloads.size(), 1u);
    EXPECT_EQ(movementOf(scene), "ani_5");

    // A level played again in place: it only grows again, fast.
    progress(bar, 50);
    bar->playDreamSceneStartAni(false);
    EXPECT_EQ(scene->getTag(), 5);
    EXPECT_EQ(movementOf(scene), "ani_grow");
    advance(1.5);
    EXPECT_EQ(movementOf(scene), "ani_5");
    EXPECT_EQ(scene->getPosition(), eng::Vec2(0, 50 - 260));
    EXPECT_EQ(scene->getChildByTag(GameWidget_TopBox::kCloudBackTag), nullptr);
    EXPECT_EQ(m_finish.payloads.size(), 1u);
}

TEST_F(TopBoxDreamTest, TheSceneGrowsThroughEveryStageFromTheOldOneToTheNew) {
    GameWidget_TopBox* bar = startedBar();
    ASSERT_NE(bar, nullptr);
    eng::Armature* scene = bar->getDreamAni();
    ASSERT_NE(scene, nullptr);
    const struct {
        int percent;
        int stage;
        std::vector<std::string> shown;  // the movements from the refresh on
        int sounds;                      // "fx_27" plays so far
    } steps[] = {
        {0, 5, {"ani_5"}, 1},
        {30, 4, {"ani_5_4", "ani_4"}, 2},
        {30, 4, {"ani_4"}, 2},  // the same progress again: nothing
        {80, 2, {"ani_4_3", "ani_3_2", "ani_2"}, 3},
        {100, 1, {"ani_2_1"}, 4},  // the last stage rests on its transition's end
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.percent);
        progress(bar, s.percent);
        EXPECT_EQ(scene->getTag(), s.stage);
        EXPECT_FLOAT_EQ(bar->getDreamPercent(), static_cast<float>(s.percent));
        EXPECT_EQ(effectPlays("fx_27"), s.sounds);
        EXPECT_EQ(movementsOver(scene, 3.0), s.shown);
    }
    EXPECT_FALSE(scene->getAnimation()->isPlaying());
}

TEST_F(TopBoxDreamTest, ProgressAboveAHundredCountsAsAHundred) {
    GameWidget_TopBox* bar = startedBar();
    ASSERT_NE(bar, nullptr);
    eng::Armature* scene = bar->getDreamAni();
    progress(bar, 130);
    EXPECT_EQ(scene->getTag(), 1);
    EXPECT_FLOAT_EQ(bar->getDreamPercent(), 100);
    EXPECT_EQ(movementsOver(scene, 5.0), (std::vector<std::string>{"ani_5_4", "ani_4_3", "ani_3_2", "ani_2_1"}));
}

TEST_F(TopBoxDreamTest, TheProgressBarClimbsTwoPointsAFrameAndDropsAtOnce) {
    GameWidget_TopBox* bar = startedBar();
    ASSERT_NE(bar, nullptr);
    eng::ui::LoadingBar* meter = bar->getProgressBar();
    eng::ui::ImageView* light = bar->getProgressLight();
    ASSERT_TRUE(meter && light);
    const float track = meter->getParent()->getContentSize().width;
    EXPECT_FLOAT_EQ(meter->getPercent(), 0);
    progress(bar, 30);
    for (int frame = 1; frame <= 14; ++frame) step();
    EXPECT_FLOAT_EQ(meter->getPercent(), 28);
    step();
    EXPECT_FLOAT_EQ(meter->getPercent(), 30);
    EXPECT_FLOAT_EQ(light->getPositionX(), 30 * track / 100);
    EXPECT_TRUE(light->isVisible());
    step();
    EXPECT_FLOAT_EQ(meter->getPercent(), 30);

    progress(bar, 100);
    advance(0.6);  // 35 frames of 2
    EXPECT_FLOAT_EQ(meter->getPercent(), 100);
    EXPECT_FALSE(light->isVisible());

    // A lower target (a replay) is taken at once.
    progress(bar, 40);
    step();
    EXPECT_FLOAT_EQ(meter->getPercent(), 40);
    EXPECT_TRUE(light->isVisible());
    EXPECT_FLOAT_EQ(light->getPositionX(), 40 * track / 100);
}

TEST_F(TopBoxDreamTest, TheDreamPartsFadeWithTheHudAndTheBackgroundOnlyOnTheRunsFirstLevel) {
    const struct {
        int levelNum;
        int background;  // its opacity once the HUD has slid in
    } cases[] = {{2, 0}, {1, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelNum);
        DreamComponent::getInstance()->m_nLevelNum = c.levelNum;
        GameWidget_TopBox* bar = startedBar();
        ASSERT_NE(bar, nullptr);
        eng::ui::Layout* root = bar->getRoot();
        eng::Armature* scene = bar->getDreamAni();
        // Hidden at once at the first layout; the armature is left alone.
        EXPECT_FALSE(root->isVisible());
        EXPECT_EQ(scene->getOpacity(), 255);
        bar->showDreamWidget(true, true, 0.4f);
        EXPECT_TRUE(root->isVisible());
        EXPECT_EQ(root->getOpacity(), 0);
        EXPECT_EQ(scene->getOpacity(), 255);  // already shown: no fade
        advance(0.5);
        EXPECT_EQ(root->getOpacity(), 255);
        EXPECT_EQ(bar->getDreamBg()->getOpacity(), c.background);

        bar->showDreamWidget(false, true, 0.4f);
        EXPECT_TRUE(root->isVisible());
        advance(0.5);
        EXPECT_FALSE(root->isVisible());
        EXPECT_EQ(scene->getOpacity(), 0);
        EXPECT_EQ(bar->getDreamBg()->getOpacity(), c.background);  // never faded out
        bar->showDreamWidget(true, false, 0.4f);
        EXPECT_TRUE(root->isVisible());
        bar->removeFromParent();
        m_pBar = nullptr;
    }
}

TEST_F(TopBoxDreamTest, TheDreamBossEntersFromTheRightAttacksAndLeavesToTheLeft) {
    GameWidget_TopBox* bar = startedBar();
    ASSERT_NE(bar, nullptr);
    std::vector<eng::Vec2> points;
    bar->m_fnPointChanged = [&points](const eng::Vec2& point) { points.push_back(point); };
    EXPECT_EQ(bar->getBossAni(), nullptr);
    bar->doDreamBossSkillAni();
    GameWidget_BossAni* boss = bar->getBossAni();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getParent(), bar);
    EXPECT_EQ(boss->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(boss->getScale(), 0.7f);
    EXPECT_EQ(boss->getPosition(), eng::Vec2(560, -260));
    advance(0.9);
    EXPECT_EQ(boss->getPosition(), eng::Vec2(180, -260));
    EXPECT_EQ(boss->getCurrentAni(), GameWidget_BossAni::ANI_ATTACK);
    advance(1.8);  // still waiting
    EXPECT_EQ(boss->getPosition(), eng::Vec2(180, -260));
    EXPECT_FALSE(points.empty()) << "the attack's hand point reaches the scene";
    advance(1.4);
    EXPECT_EQ(boss->getPosition(), eng::Vec2(-560, -260));
    EXPECT_FALSE(boss->isVisible());
    EXPECT_EQ(boss->getCurrentAni(), GameWidget_BossAni::ANI_STAND);

    bar->doDreamBossSkillAni();  // the same figure flies again
    EXPECT_EQ(bar->getBossAni(), boss);
    EXPECT_TRUE(boss->isVisible());
    EXPECT_EQ(boss->getPosition(), eng::Vec2(560, -260));
}

TEST_F(TopBoxDreamTest, DestructionUnregistersTheRunsSceneArmature) {
    GameWidget_TopBox* bar = startedBar();
    ASSERT_NE(bar, nullptr);
    auto* armatures = eng::ArmatureDataManager::getInstance();
    ASSERT_TRUE(armatures->isFileRegistered("play_ani.bundle/dream_ani_3.ExportJson"));
    bar->removeFromParent();
    m_pBar = nullptr;
    advance(0.5);  // the logic tick lets it go
    EXPECT_FALSE(armatures->isFileRegistered("play_ani.bundle/dream_ani_3.ExportJson"));
    EXPECT_FALSE(armatures->isFileRegistered(GameWidget_TopBox::kBossSkillFxFile));
}

}  // namespace
