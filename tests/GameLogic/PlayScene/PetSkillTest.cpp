// The pet's skill on the board view: one shot per target leaving the
// slot's mouth point together, the round 1.0 s later, a pet without the
// shot's movement, a slot without a mouth point, and a skill that hits
// nothing giving input back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "RoundPlaybackFixture.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

namespace {

using View = GameWidget_Chessboard;

constexpr double kSlack = 0.015;
// Skill 1: three single shots.
const std::vector<std::vector<int>> kThreeShots = {{PET_SHOT_SINGLE, 3}};
const char* const kPetOneFile = "play_ani.bundle/pet_fx_1.ExportJson";
const eng::Vec2 kMouths[] = {eng::Vec2(-100.0f, -200.0f), eng::Vec2(300.0f, -200.0f)};

class PetSkillTest : public RoundPlaybackTest {
protected:
    void SetUp() override {
        RoundPlaybackTest::SetUp();
        // The pet figure registers its pet's shot.
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kPetOneFile);
    }
    void TearDown() override {
        eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kPetOneFile);
        RoundPlaybackTest::TearDown();
    }
    void startBoard(int pet) {
        usePet(pet, false, kThreeShots);
        ASSERT_TRUE(start(kOneRunBoard));
        m_pView->setPetMouthPoint({kMouths[0], kMouths[1]});
        // The play screen locks the board before it fires the skill.
        m_pView->setGameOperatingMode(false);
        clearRecords();
    }
    std::vector<eng::Armature*> shots(int pet) const {
        std::vector<eng::Armature*> found;
        for (eng::Node* child : m_pView->getChildren()) {
            auto* armature = dynamic_cast<eng::Armature*>(child);
            if (armature && armature->getArmatureName() == "pet_fx_" + std::to_string(pet)) found.push_back(armature);
        }
        return found;
    }
};

TEST_F(PetSkillTest, ThreeShotsLeaveTheSlotsMouthTogetherAndTheRoundStartsAtOneSecond) {
    for (const int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        if (slot == 1) {
            TearDown();
            SetUp();
        }
        startBoard(1);
        ASSERT_TRUE(m_pView->petUsingSkills(1, 1, slot));
        const std::vector<eng::Armature*> flying = shots(1);
        ASSERT_EQ(3u, flying.size());
        for (eng::Armature* shot : flying) {
            EXPECT_EQ(kMouths[slot], shot->getPosition());
            EXPECT_EQ(View::s_nFlightZ, shot->getLocalZOrder());
            EXPECT_EQ("1_0_1", shot->getAnimation()->getCurrentMovementID());
        }
        ASSERT_EQ(1u, effectTimes("fx_45").size());
        // The removals were started by the model; they play with the round.
        runFor(0.99);
        // Each shot is about to reach a cell whose removal the skill
        // started, and no two share one.
        std::vector<std::pair<int, int>> reached;
        for (eng::Armature* shot : shots(1)) {
            for (int y = 0; y < m_board.getRows(); ++y) {
                for (int x = 0; x < m_board.getCols(); ++x) {
                    if (m_board.getCellInfo(x, y)->m_item.m_nRemoveStatus > 0 &&
                        shot->getPosition().distance(m_pView->getItemPos(x, y)) < 2.0f) {
                        reached.emplace_back(x, y);
                    }
                }
            }
        }
        std::sort(reached.begin(), reached.end());
        EXPECT_EQ(3u, reached.size());
        EXPECT_EQ(reached.end(), std::adjacent_find(reached.begin(), reached.end()));
        EXPECT_NE(View::ROUND_ACTIVE, m_pView->getRoundStage());
        runFor(0.02);
        EXPECT_TRUE(shots(1).empty());
        EXPECT_EQ(View::ROUND_ACTIVE, m_pView->getRoundStage());
        ASSERT_TRUE(runUntilInput());
        EXPECT_EQ(1u, posts(View::s_szRoundEnd).size());
        EXPECT_EQ(0, m_board.m_nStepsUsed);
        EXPECT_EQ("", boardDisagreements());
    }
}

TEST_F(PetSkillTest, APetWithoutTheShotsMovementStillFlies) {
    // Pet 7's shot has no movement "7_0_1": it flies in its default pose.
    const std::string file = std::string(ORBIS_TEST_FIXTURES) + "/pet_fx_7.ExportJson";
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
    startBoard(7);
    ASSERT_TRUE(m_pView->petUsingSkills(7, 1, 0));
    const std::vector<eng::Armature*> flying = shots(7);
    ASSERT_EQ(3u, flying.size());
    for (eng::Armature* shot : flying) EXPECT_EQ("", shot->getAnimation()->getCurrentMovementID());
    runFor(1.01);
    EXPECT_TRUE(shots(7).empty());
    ASSERT_TRUE(runUntilInput());
    EXPECT_EQ(1u, posts(View::s_szRoundEnd).size());
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
}

TEST_F(PetSkillTest, ASlotWithoutAMouthPointShowsNoShotsAndStillPlaysTheRound) {
    startBoard(1);
    ASSERT_TRUE(m_pView->petUsingSkills(1, 1, 5));
    EXPECT_TRUE(shots(1).empty());
    runFor(1.01);
    EXPECT_EQ(View::ROUND_ACTIVE, m_pView->getRoundStage());
    ASSERT_TRUE(runUntilInput());
    EXPECT_EQ(1u, posts(View::s_szRoundEnd).size());
    EXPECT_EQ("", boardDisagreements());
}

TEST_F(PetSkillTest, ASkillThatHitsNothingGivesInputBack) {
    // Skill 2 has no entry in the table.
    startBoard(1);
    EXPECT_FALSE(m_pView->petUsingSkills(1, 2, 0));
    EXPECT_TRUE(m_pView->isPlayerOperatingMode());
    EXPECT_TRUE(shots(1).empty());
    EXPECT_TRUE(effectTimes("fx_45").empty());
    runFor(1.5, kCoarse);
    EXPECT_TRUE(posts(View::s_szRoundEnd).empty());
}

}  // namespace
