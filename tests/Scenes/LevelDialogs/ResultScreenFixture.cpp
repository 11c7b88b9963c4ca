/*
 * Prepares everything the result screen reads and then opens it: a board model brought to a chosen
 * end, the level records, the gift draw and a social login with friends. scoreEnd() and itemEnd()
 * both start from board() and overwrite its outcome, so no moves need to be played. These steps
 * belong before open(), which stacks the screen and runs the frame that makes it. From then on the
 * label, picture and count-up helpers read the screen held in m_screen, while the balance helpers
 * ask the game's components.
 */
#include "ResultScreenFixture.h"

#include "support/RecordingView.h"

#include "GameData/FBComponent.h"
#include "GameData/Friend.h"
#include "GameData/FriendData.h"
#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"
#include "GameData/GiftComponet.h"
#include "GameData/LevelComponent.h"
#include "GameData/LifeComponent.h"
#include "GameData/ResComponent.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "render/AudioEngine.h"
#include "render/AudioRecorder.h"
#include "core/LayerColor.h"
#include "base/Clock.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/TextBMFont.h"
#include "support/SocialTestSupport.h"

void ResultScreenTest::SetUp() {
    ScreenTest::SetUp();
    // Zero passes, so a file that is already there is no error; only a negative result stops the
    // set-up.
    ASSERT_GE(Vesk_ConfigSeeder::seedMissing({"map.db"}), 0);
    app()->m_appInfo.m_sAppName = "Orbisfall";
    // The gift-pack offer is checked by name and parameter only.
    orbis::test::RecordingView::registerAs("GiftLayer");
}

// The screen is let go before the board, and both before the base class ends the test's
// surroundings.
void ResultScreenTest::TearDown() {
    m_screen.reset();
    m_board.reset();
    ScreenTest::TearDown();
}

GameModel_Chessboard* ResultScreenTest::board(int level) {
    // Assigning alone would build the new model while the old one still lived and run the old
    // destructor last. The reset makes sure the old board is gone before the new one starts.
    m_board.reset();
    m_board = std::make_unique<GameModel_Chessboard>();
    if (!m_board->loadMapData(level)) {
        ADD_FAILURE() << "level " << level << " does not load";
        m_board.reset();
    }
    // The fixture keeps ownership, so the pointer dies with the next call of board(), scoreEnd()
    // or itemEnd().
    return m_board.get();
}

GameModel_Chessboard* ResultScreenTest::scoreEnd(int level, uint32_t score, uint32_t target,
                                                 const std::vector<int32_t>& stars) {
    GameModel_Chessboard* ended = board(level);
    if (ended == nullptr) {
        return nullptr;
    }
    // A level with another kind of goal is reported but still changed, as a function that returns
    // a value cannot use a fatal assertion.
    EXPECT_EQ(ended->m_goalInfo.m_nKind, GOAL_SCORE) << "level " << level;
    // The score is held twice, in the model and in its goal info, and the two have to agree.
    ended->m_nScore = score;
    ended->m_goalInfo.m_nCurScore = score;
    if (target != 0) {
        ended->m_goalInfo.m_nTargetScore = target;
    }
    // A short list replaces only the leading thresholds: {100, 200} leaves the third as the level
    // has it. Entries after the third are ignored.
    for (size_t i = 0; i < stars.size() && i < 3; ++i) {
        ended->m_nStarScores[i] = stars[i];
    }
    return ended;
}

GameModel_Chessboard* ResultScreenTest::itemEnd(int level, uint16_t collected, uint32_t score) {
    GameModel_Chessboard* ended = board(level);
    if (ended == nullptr || ended->m_goalInfo.m_vItemGoals.empty()) {
        ADD_FAILURE() << "level " << level << " has no item goal";
        return nullptr;
    }
    // Further item goals keep the counts they were loaded with.
    ended->m_goalInfo.m_vItemGoals.front().m_nCollected = collected;
    ended->m_nScore = score;
    ended->m_goalInfo.m_nCurScore = score;
    return ended;
}

void ResultScreenTest::openLevels(int newest, const std::vector<CheckPoint>& won) {
    std::vector<CheckPoint> records;
    // openLevels(3) makes levels 1 and 2 won with 1000 points and one star and level 3 open with
    // nothing; openLevels(1) makes just the open level. Given records for levels outside 1 to
    // newest - 1 are dropped, and of two for the same level the later one counts.
    for (int id = 1; id < newest; ++id) {
        CheckPoint record(id, 1000, 1, false, false);
        for (const CheckPoint& given : won) {
            if (given.m_nId == id) {
                record = given;
            }
        }
        records.push_back(record);
    }
    records.emplace_back(newest, 0, 0, false, false);
    LevelComponent::getInstance()->setCheckpointList(records);
    // Starts without a pending unlock, so one found later comes from the result under test.
    LevelComponent::getInstance()->clearUnlockPending();
}

// Tries the seeds 1 to 999 until a trial draw gives the wanted pack, then leaves the stream as it
// stood before that draw. Call it last before open(): any other draw from the same stream in
// between would shift the result.
void ResultScreenTest::nextGiftOffer(int level, int kind, int pack) {
    for (long seed = 1; seed < 1000; ++seed) {
        Vesk_Rand48Stream::gameState().seed(seed);
        const uint64_t state = Vesk_Rand48Stream::gameState().state();
        const int offered = GiftComponet::getInstance()->popupGiftPackage(level, kind);
        // The trial has used up numbers; putting the state back makes the next real draw repeat
        // it.
        Vesk_Rand48Stream::gameState().setState(state);
        if (offered == pack) {
            return;
        }
    }
    ADD_FAILURE() << "no draw offers pack " << pack << " after level " << level;
}

void ResultScreenTest::logIn(const std::vector<SocialFriend>& friends) {
    FBComponent* social = FBComponent::getInstance();
    social->reset();
    FriendComponent::getInstance()->reload();

    m_bSignedIn = true;
    m_platformFriends.clear();
    std::vector<orbis::test::FriendRecords> records;
    for (const SocialFriend& f : friends) {
        // The list is filled completely before the platform hook hands out pointers into it;
        // growing it afterwards could leave them dangling.
        m_platformFriends.emplace_back(f.fbId, f.name, "https://pictures.example/" + f.userName + ".jpg");
        records.push_back({f.fbId, f.userName, f.records});
    }
    orbis::test::answerFriendRecords(records);
    // The application's own hooks for the rest (login, logout, invitations).
    FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
    // The flag is read at each call, so platformLogsOut() takes effect without setting the hooks
    // again.
    platform.isAuthorized = [this] { return m_bSignedIn; };
    platform.currentUser = [this]() -> const SocialUserData* { return m_bSignedIn ? &m_me : nullptr; };
    platform.friendList = [this](const FBComponent::FriendListCallback& callback) {
        std::vector<SocialUserData*> list;
        for (SocialUserData& user : m_platformFriends) {
            list.push_back(&user);
        }
        callback(list, true);
    };
    FBComponent::setSocialPlatform(std::move(platform));

    social->m_bFBReward = true;
    social->getFBServerData();
    // No frame is run before these checks, so login, friend list and records must all have been
    // answered within the call above.
    ASSERT_EQ(social->getFBId(), "fb-me");
    for (const SocialFriend& f : friends) {
        const Friend* known = FriendComponent::getInstance()->getFriendByFBID(f.fbId);
        ASSERT_NE(known, nullptr) << f.fbId;
        ASSERT_TRUE(known->m_pFriendData) << f.fbId;
        EXPECT_EQ(known->m_sUserName, f.userName) << "the records of " << f.fbId << " did not arrive";
    }
}

BattleScoreLayer* ResultScreenTest::open(const std::string& parameter) {
    m_screen.reset();
    gameLayer()->addContentView(BattleScoreLayer::kViewName, parameter, 0.0f);
    frames(1);
    const auto& stacked = gameLayer()->getContentLayer()->getChildren();
    // The newest view is the last child. The empty case is tested first because back() on an empty
    // list is undefined.
    auto* made = stacked.empty() ? nullptr : dynamic_cast<BattleScoreLayer*>(stacked.back());
    if (made == nullptr) {
        ADD_FAILURE() << "the result screen was not stacked";
        return nullptr;
    }
    m_screen = eng::RefPtr<BattleScoreLayer>(made);
    m_fOpenedAt = elapsed();
    return made;
}

std::string ResultScreenTest::bmText(const std::string& name) const {
    auto* label = dynamic_cast<eng::ui::TextBMFont*>(widget(m_screen.get(), name));
    return label != nullptr ? label->getString() : "<none>";
}

std::string ResultScreenTest::pictureOf(const std::string& name) const {
    auto* image = dynamic_cast<eng::ui::ImageView*>(widget(m_screen.get(), name));
    return image != nullptr ? image->getTextureName() : "<none>";
}

std::vector<double> ResultScreenTest::effectTimes(const std::string& name) const {
    const std::string path = app()->getAudioPath_effect(name);
    // Recorded times are on the clock, results count from the end of loading. With the clock at
    // 12.0 and 5.0 elapsed, loading ended at 7.0, so a call at 8.5 is returned as 1.5.
    const double loadedAt = eng::Clock::now() - elapsed();
    std::vector<double> times;
    for (const eng::AudioCall& call : eng::AudioEngine::recorder().calls()) {
        if (call.op == "playEffect" && call.path == path) {
            times.push_back(call.time - loadedAt);
        }
    }
    return times;
}

std::vector<std::string> ResultScreenTest::countUpFrames(int maxFrames) {
    std::vector<std::string> shown;
    std::string last = bmText("DataLayer/WinLayer/ScoreNum");
    for (int i = 0; i < maxFrames; ++i) {
        frames(1);
        const std::string now = bmText("DataLayer/WinLayer/ScoreNum");
        // Frames before the first change are skipped; after it each frame counts, even with the
        // same text. A label going 0, 0, 5, 5, 9 gives 5, 5, 9, and one that never changes gives
        // an empty list.
        if (now != last || !shown.empty()) {
            shown.push_back(now);
        }
        last = now;
        if (!shown.empty() && shown.size() >= static_cast<size_t>(BattleScoreLayer::kCountFrames)) {
            break;
        }
    }
    return shown;
}

int ResultScreenTest::lives() const { return LifeComponent::getInstance()->getLife(); }

// Silver is what GameData calls coin; gold, below, is its money.
int ResultScreenTest::silver() const { return GameData::getInstance()->getCoin(); }

int ResultScreenTest::gold() const { return GameData::getInstance()->getMoney(); }
