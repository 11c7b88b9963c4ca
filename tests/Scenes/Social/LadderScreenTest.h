#pragma once
// The ladder screens on a running game (the screen fixture) with the real
// ladder state: a rank table of the test's own in the writable directory,
// the day's opponents and the countdown from "getLadderData" replies, and
// a backend of the test's own behind the components' sender that answers
// each function as the test scripts it (unscripted functions fail).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameData/ActivityComponent.h"
#include "GameData/ActivityData.h"
#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameData/LadderComponent.h"
#include "GameData/RankData.h"
#include "platform/UserDefault.h"
#include "support/RecordingView.h"
#include "support/ScreenTest.h"

namespace orbis::test {

// Rank 1: a wheel of 50/30/20; rank 2: a wheel with a 5 % sector; ranks 3
// to 5: macarons (rank 3 rewards 12 and 3).
inline const char* const kLadderScreenTable = R"(<?xml version="1.0"?>
<ladder>
  <rank rank="1" turntable="true" macaron1="0" macaron2="0">
    <item size="50" weight="50" macaron1="10" macaron2="5"/>
    <item size="30" weight="30" macaron1="20" macaron2="6"/>
    <item size="20" weight="20" macaron1="30" macaron2="7"/>
  </rank>
  <rank rank="2" turntable="true" macaron1="0" macaron2="0">
    <item size="5" weight="5" macaron1="40" macaron2="20"/>
    <item size="95" weight="95" macaron1="1" macaron2="1"/>
  </rank>
  <rank rank="3" turntable="false" macaron1="12" macaron2="3"/>
  <rank rank="4" turntable="false" macaron1="5" macaron2="2"/>
  <rank rank="5" turntable="false" macaron1="4" macaron2="1"/>
</ladder>
)";

class LadderScreenTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* name : {"GameView_Play", "MapScene"}) {
            RecordingView::registerAs(name);
        }
        writeFile("ladder.xml", kLadderScreenTable);
        ladder()->reload();
        // The ladder weekend (which doubles the prizes) stays closed.
        if (ActivityData* weekend = ActivityComponent::getInstance()->getActivity(LadderComponent::kLadderActivity)) {
            weekend->m_bOpen = false;
        }
        GameData::getInstance()->setUserName("ann");
        DataComponent::setBackendSender(
            [this](const std::string& function, const std::string& body, const DataComponent::BackendCallback& done) {
                m_sent.emplace_back(function, body);
                const auto reply = m_replies.find(function);
                if (reply == m_replies.end()) {
                    done(false, body);
                } else {
                    done(reply->second.first, reply->second.second);
                }
            });
        bus().clear();
    }

    void TearDown() override {
        DataComponent::setBackendSender(nullptr);
        ladder()->reload();
        ScreenTest::TearDown();
    }

    // What the test's backend answers to every later call of a function.
    void reply(const std::string& function, const std::string& body, bool ok = true) {
        m_replies[function] = {ok, body};
    }
    // The functions the components sent, in order.
    std::vector<std::string> sent() const {
        std::vector<std::string> functions;
        for (const auto& call : m_sent) {
            functions.push_back(call.first);
        }
        return functions;
    }

    // The day's opponents with these scores, the player's ladder score,
    // the plays left and the seconds to the refresh, as a "getLadderData"
    // reply gives them.
    void dayOf(const std::vector<int>& opponents, int ladderScore, int plays = 3, int lastTime = 3600) {
        ladder()->m_nLadderScore = ladderScore;
        // A new day's opponents, not those stored earlier today.
        eng::UserDefault::getInstance()->setStringForKey("rankData", "");
        eng::UserDefault::getInstance()->setIntegerForKey("dataTime", 0);
        std::string scores;
        for (int score : opponents) {
            scores += (scores.empty() ? "" : ",") + std::to_string(score);
        }
        ladder()->NET_getLadderData(true, "{\"ladderData\":[" + scores + "],\"ladderNum\":" + std::to_string(plays) +
                                              ",\"lastTime\":" + std::to_string(lastTime) + "}");
        bus().clear();
    }
    // A rank reward pending (and free spins waiting), as a restart restores them.
    void pendingReward(bool pending, int freeSpins) {
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        settings->setBoolForKey("ladderReward", pending);
        settings->setIntegerForKey("turntableNum", freeSpins);
        settings->flush();
        const int score = ladder()->m_nLadderScore;
        const int plays = ladder()->m_nLadderNum;
        const int seconds = ladder()->getJJCTime();
        std::vector<int> opponents;
        for (const RankData* row : ladder()->getOpponentList()) {
            opponents.push_back(row->m_nScore);
        }
        ladder()->reload();
        if (!opponents.empty()) {
            dayOf(opponents, score, plays, seconds);
        }
    }

    static LadderComponent* ladder() { return LadderComponent::getInstance(); }
    static GameData* game() { return GameData::getInstance(); }

private:
    std::map<std::string, std::pair<bool, std::string>> m_replies;
    std::vector<std::pair<std::string, std::string>> m_sent;
};

}  // namespace orbis::test
