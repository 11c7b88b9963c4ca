#pragma once
// The result screen's tests: the screen-test fixture with board models of
// the sample levels ("map.db" as the play screen loads it) brought to the
// end a test names, the player's level records, the social account and its
// friends, and the screen opened on the home view as the play screen's
// content would hold it.

#include <memory>
#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Platform/SocialUserData.h"
#include "Scenes/LevelDialogs/BattleScoreLayer.h"
#include "object/RefPtr.h"
#include "support/ScreenTest.h"

class ResultScreenTest : public orbis::test::ScreenTest {
public:
    // A friend on the platform's list: social id, display name, game user
    // name and records ("level|score|stars" texts in JSON strings).
    struct SocialFriend {
        std::string fbId;
        std::string name;
        std::string userName;
        std::string records;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // A sample level's board, current until the next board or the end of
    // the test; null (with a failure) when the level does not load.
    GameModel_Chessboard* board(int level);
    // The level's board ended on its score goal with `score` reached (and
    // `target` in place of the level's when not 0) and these star scores
    // (empty: the level's own).
    GameModel_Chessboard* scoreEnd(int level, uint32_t score, uint32_t target = 0,
                                   const std::vector<int32_t>& stars = {});
    // The level's board ended on its item goals, the first with `collected`,
    // with the score `score`.
    GameModel_Chessboard* itemEnd(int level, uint16_t collected, uint32_t score = 0);

    // The player's records: levels 1 to newest - 1 won with their best
    // score and stars from `won` (level, score, stars) or 1000 and 1 star;
    // `newest` open and unwon.
    void openLevels(int newest, const std::vector<CheckPoint>& won = {});
    // The draw state set so that the next gift-pack draw after a level
    // (kind 1 after a win, else 0) offers `pack` (0: none).
    static void nextGiftOffer(int level, int kind, int pack);
    // The social state as at a new start, then the platform's user "fb-me"
    // ("Me") logged in the way a start after a social login does it: the
    // backend login for the platform's current user, the platform's friend
    // list, each friend's records answered at once. The one-time login
    // reward counts as paid, so the balances stay as the test set them.
    void logIn(const std::vector<SocialFriend>& friends = {});
    // The platform reports the login gone; the account's texts stay.
    void platformLogsOut() { m_bSignedIn = false; }

    // The screen stacked by name on the content, as the play screen opens
    // it (the frame that makes it has run).
    BattleScoreLayer* open(const std::string& parameter);
    // Seconds since the end of loading when the screen was made.
    double openedAt() const { return m_fOpenedAt; }
    BattleScoreLayer* screen() const { return m_screen.get(); }
    bool inTree() const { return m_screen && m_screen->getParent() != nullptr; }

    // The text of a bitmap-font label of the screen.
    std::string bmText(const std::string& name) const;
    // The picture frame of an image of the screen.
    std::string pictureOf(const std::string& name) const;
    // Seconds since the end of loading of every play of the effect.
    std::vector<double> effectTimes(const std::string& name) const;
    // One frame at a time until the count-up is over: the score label
    // after each frame, from the first frame it changed.
    std::vector<std::string> countUpFrames(int maxFrames = 120);

    int lives() const;
    int silver() const;
    int gold() const;

private:
    std::unique_ptr<GameModel_Chessboard> m_board;
    eng::RefPtr<BattleScoreLayer> m_screen;
    double m_fOpenedAt = 0.0;
    // The platform's side of the social login.
    bool m_bSignedIn = false;
    SocialUserData m_me{"fb-me", "Me", ""};
    std::vector<SocialUserData> m_platformFriends;
};
