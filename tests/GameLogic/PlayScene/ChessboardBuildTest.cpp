/*
 * Builds a chessboard view over one 7 x 7 fixture board and checks what its layers draw, what the
 * view posts and how it behaves on entering and leaving the scene. SetUp loads the grid into
 * m_board, adds grounds, portals and targets by hand and registers m_bus with app. A test then
 * builds the view, through makeBoardView or by hand, and reads nodes back by cell and layer. The
 * view shows the model as it stood at the last build or refresh, so a model edit has to come
 * before the call that should show it.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "BoardViewFixture.h"
#include "core/CreateFunc.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_SkyNode.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "render/Armature.h"
#include "render/Sprite.h"

namespace {

using Order = Abs_ChessGame_Widget_Chessboard;

// Top row first. A birthplace at (0, 6), a hole at (0, 0), a row special at
// (3, 3), a cover at (2, 2), a lock at (5, 2), a one-hit ground at (1, 1).
const char* const kFixtureBoard = R"(
    B  1    2    3    4   5    6
    2  3    4    5    6   1    2
    3  4    5    6    1   2    3
    4  5    6    1r   2   3    4
    5  6    1+k  2    3   4+L  5
    6  1+g  2    3    4   5    6
    .  2    3    4    5   6    1
)";

// Names, payloads and order of the board's notifications.
class BusRecorder : public eng::Ref {
public:
    // The payload arrives without the notification's name, so each name needs a handler of its own
    // that writes it down.
    void onOpEnable(const std::string& payload) { calls.emplace_back("op_enable", payload); }
    void onStep(const std::string& payload) { calls.emplace_back("step", payload); }
    void onGoal(const std::string& payload) { calls.emplace_back("goal", payload); }
    // One list for the three names, so a test can check their order against each other and not
    // just how often each came.
    std::vector<std::pair<std::string, std::string>> calls;
};

// A board that can be the target of a listener of its own.
class ListeningBoard : public GameWidget_Chessboard {
public:
    // Gives the subclass its own create(), which returns a ListeningBoard and so an object that
    // has onPing.
    ENG_CREATE_FUNC(ListeningBoard)
    void onPing(const std::string& /*payload*/) { ++pings; }
    int pings = 0;
};

// Cells count x from the left and y from the bottom, so the last grid line is y = 0. With cells of
// 78 the centre of (x, y) is (39 + 78x, 39 + 78y): cell (2, 4) is at (195, 351).
class ChessboardBuildTest : public BoardViewTest {
protected:
    void SetUp() override {
        BoardViewTest::SetUp();
        // A failed load ends SetUp here; gtest then skips the test body but still runs TearDown.
        // The edits below change cells that this call fills, so they have to follow it.
        ASSERT_TRUE(loadGrid(kFixtureBoard));
        // A ground of level 0 that holds one more hit, and one already worn.
        m_board.getCellInfo(2, 1)->m_ground = ground(0, 1);
        // Level 1 is already past the maximum of 0, so the view must leave this cell without a
        // ground node.
        m_board.getCellInfo(3, 1)->m_ground = ground(1, 0);
        // Each portal code in both roles, and a role without a known code.
        const struct {
            int x, y, code, role;
        } portals[] = {{0, 3, 20, 1}, {1, 3, 20, 2}, {2, 3, 40, 1}, {3, 3, 40, 2}, {0, 4, 50, 1},
                       {1, 4, 50, 2}, {2, 4, 70, 1}, {3, 4, 70, 2}, {6, 3, 99, 1}};
        // The marks are placed on cells that keep their jewels, so the tile and piece counts of
        // the other tests stay at 47.
        for (const auto& p : portals) {
            GameModel_ChessCell_Terrain& terrain = m_board.getCellInfo(p.x, p.y)->m_terrain;
            terrain.m_nPortalCode = static_cast<uint8_t>(p.code);
            terrain.m_nPortalRole = static_cast<uint8_t>(p.role);
        }
        // Just the two entries of type 18 get a node; the one of type 12 between them shows that
        // other types are passed over. The 2 x 3 target at (2, 4) covers columns 2 to 3 and rows 4
        // to 6, which ends exactly at the top row.
        m_board.m_vUnderGround = {target(2, 4, 18, 2, 3), target(0, 5, 12, 1, 1), target(4, 0, 18, 3, 1)};
        // A flat list of x, y pairs: (5, 0) and (6, 1).
        m_board.m_vSweetieTargetCells = {5, 0, 6, 1};
        // Drops above the top row at column 3 and into (4, 3).
        m_board.m_vSweetieDropCells = {3, 7, 4, 3};

        // The recorder listens before a view exists, so whatever is posted while the view is built
        // or enters the scene is caught too.
        app->addNotifyListener(GameWidget_Chessboard::s_szPlayerOpEnable, &m_bus,
                               vesk_notify_selector(BusRecorder::onOpEnable));
        app->addNotifyListener(GameWidget_Chessboard::s_szStepChange, &m_bus,
                               vesk_notify_selector(BusRecorder::onStep));
        app->addNotifyListener(GameWidget_Chessboard::s_szGoalChange, &m_bus,
                               vesk_notify_selector(BusRecorder::onGoal));
    }
    void TearDown() override {
        // m_bus is a plain member that dies with the fixture, so the bus must let go of it first,
        // or a later post would reach a destroyed object.
        app->removeNotifyListener(&m_bus);
        BoardViewTest::TearDown();
    }

    // A ground is drawn while its level is not above its maximum, and the level is the middle
    // number of the movement name: ground(0, 1) shows "16_0_0", ground(1, 1) shows "16_1_0" and
    // ground(1, 0) shows nothing.
    static GameModel_ChessCell_Ground ground(int level, int max) {
        GameModel_ChessCell_Ground g;
        g.m_nType = 16;
        g.m_nLevel = static_cast<uint8_t>(level);
        g.m_nMax = static_cast<uint8_t>(max);
        return g;
    }
    // (x, y) is the lower left cell; the width runs to the right and the height upwards.
    static GameModel_UnderGroundInfo target(int x, int y, int type, int w, int h) {
        GameModel_UnderGroundInfo info;
        info.m_nX = x;
        info.m_nY = y;
        info.m_nType = type;
        info.m_nWidth = w;
        info.m_nHeight = h;
        return info;
    }
    // The cell a node answers to.
    std::pair<int, int> cellOf(const eng::Node* node) const {
        // Tags start at 1 and run row by row from the bottom. On 7 columns tag 46 gives index 45,
        // so x = 45 % 7 = 3 and y = 45 / 7 = 6. A node without a cell tag must not be passed in.
        const int index = node->getTag() - 1;
        return {index % m_board.getCols(), index / m_board.getCols()};
    }

    BusRecorder m_bus;
};

TEST_F(ChessboardBuildTest, GridTilesAlternateOverThePlayableCells) {
    ASSERT_NE(makeBoardView(), nullptr);
    std::vector<eng::Node*> tiles = layer(Order::ORDER_GRID);
    // The outline container comes first and answers to no cell.
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles.front()->getTag(), -1);  // no cell tag
    EXPECT_GT(tiles.front()->getChildrenCount(), 0u);
    // The container's tag of -1 would make cellOf return a place off the board, so it has to go
    // before the loop.
    tiles.erase(tiles.begin());
    ASSERT_EQ(tiles.size(), 47u);  // 49 cells but the hole and the birthplace
    for (eng::Node* tile : tiles) {
        const auto [x, y] = cellOf(tile);
        // The colour follows the parity of x + y, so neighbours in a row or column differ: (1, 1)
        // is even and takes chessboard_1, (1, 0) is odd and takes chessboard_0.
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(tile)->getFrameName(),
                  (x + y) % 2 == 0 ? "chessboard_1.png" : "chessboard_0.png")
            << x << "," << y;
        EXPECT_EQ(tile->getPosition(), m_pView->getItemPos(x, y));
    }
    EXPECT_EQ(m_pView->getItem(0, 0, Order::ORDER_GRID), nullptr);
    EXPECT_EQ(m_pView->getItem(0, 6, Order::ORDER_GRID), nullptr);

    // The other style uses the other pair in the same places.
    m_pView->removeAllItem(Order::ORDER_GRID);
    m_pView->refresh_boardGrid(2);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(m_pView->getItem(1, 1, 1))->getFrameName(), "chessboard_2_ex.png");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(m_pView->getItem(1, 0, 1))->getFrameName(), "chessboard_2.png");
}

TEST_F(ChessboardBuildTest, PiecesAreBuiltRowByRowFromTheBottomWithTheirStatus) {
    ASSERT_NE(makeBoardView(), nullptr);
    const std::vector<eng::Node*> pieces = layer(Order::ORDER_PIECE);
    ASSERT_EQ(pieces.size(), 47u);
    // Tags begin at 1, so 0 lets the first piece pass. Strictly rising tags prove both the order,
    // row by row from the bottom, and that no cell has two pieces.
    int lastTag = 0;
    for (eng::Node* node : pieces) {
        auto* piece = dynamic_cast<GameWidget_ChessPiece*>(node);
        ASSERT_NE(piece, nullptr);
        EXPECT_GT(piece->getTag(), lastTag);
        lastTag = piece->getTag();
        const auto [x, y] = cellOf(piece);
        const GameModel_ChessCell* cell = m_board.getCellInfo(x, y);
        EXPECT_EQ(piece->getType(), cell->m_item.m_nType);
        EXPECT_EQ(piece->getStatus(), cell->m_item.m_nSpecial);
        EXPECT_EQ(piece->getPosition(), m_pView->getItemPos(x, y));
        EXPECT_EQ(armatureNameOf(piece->getArmature()), "play_ani_" + std::to_string(cell->m_item.m_nType));
    }
    // The movement name is made of type, special and 0: the row special at (3, 3) has type 1 and
    // status 1.
    EXPECT_EQ(movementOf(dynamic_cast<GameWidget_ChessPiece*>(m_pView->getItem(3, 3, 6))->getArmature()), "1_1_0");
}

TEST_F(ChessboardBuildTest, GroundAndCoverFollowTheirLevelsAndLookAhead) {
    ASSERT_NE(makeBoardView(), nullptr);
    EXPECT_EQ(layer(Order::ORDER_GROUND).size(), 2u);
    EXPECT_EQ(movementOf(m_pView->getItem(1, 1, Order::ORDER_GROUND)), "16_1_0");
    EXPECT_EQ(movementOf(m_pView->getItem(2, 1, Order::ORDER_GROUND)), "16_0_0");
    EXPECT_EQ(m_pView->getItem(3, 1, Order::ORDER_GROUND), nullptr);

    // Ahead: the stage after one more hit.
    m_pView->chessboard_reset_sprite_ground(2, 1, true);
    // The cell has level 0 of 1, so one step ahead is level 1, which is still drawn.
    EXPECT_EQ(movementOf(m_pView->getItem(2, 1, Order::ORDER_GROUND)), "16_1_0");
    m_pView->chessboard_reset_sprite_ground(1, 1, true);
    // This ground already shows its last level, so a step ahead leaves nothing and the node must
    // go.
    EXPECT_EQ(m_pView->getItem(1, 1, Order::ORDER_GROUND), nullptr);

    const std::vector<eng::Node*> skies = layer(Order::ORDER_SKY);
    ASSERT_EQ(skies.size(), 2u);
    auto* cover = dynamic_cast<GameWidget_SkyNode*>(m_pView->getItem(2, 2, Order::ORDER_SKY));
    auto* lock = dynamic_cast<GameWidget_SkyNode*>(m_pView->getItem(5, 2, Order::ORDER_SKY));
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(cover->getSkyType(), 11);
    EXPECT_EQ(movementOf(cover->getSkyAni()), "11_0_0");
    EXPECT_EQ(armatureNameOf(lock->getSkyAni()), "play_ani_13");
    // The cover has one stage left, so looking ahead takes the whole node off the board and not
    // just its picture.
    m_pView->chessboard_reset_sprite_sky(2, 2, true);
    EXPECT_EQ(m_pView->getItem(2, 2, Order::ORDER_SKY), nullptr);
    EXPECT_EQ(cover->getParent(), nullptr);
}

TEST_F(ChessboardBuildTest, HiddenTargetsOfType18AreTurnedScaledAndCentred) {
    ASSERT_NE(makeBoardView(), nullptr);
    // The nodes follow the order of m_vUnderGround and not the cells: (2, 4) comes before (4, 0).
    const std::vector<eng::Node*> targets = layer(Order::ORDER_UNDER_GROUND);
    ASSERT_EQ(targets.size(), 2u);
    // 2 x 3 at (2, 4): taller than wide.
    EXPECT_EQ(armatureNameOf(targets[0]), "play_ani_18");
    EXPECT_EQ(targets[0]->getTag(), m_board.getItemTag(2, 4));
    // The armature lies flat by default, so a target taller than wide gets a quarter turn. The
    // scale does not change with it: both targets have a long side of 3 and both expect 0.375.
    EXPECT_FLOAT_EQ(targets[0]->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(targets[0]->getScale(), 0.375f);
    // The centre is the midpoint between the first and last cell centres: columns 2 and 3 give
    // 234, rows 4 and 6 give 429.
    EXPECT_EQ(targets[0]->getPosition(), eng::Vec2((195 + 273) / 2.0f, (351 + 507) / 2.0f));
    // 3 x 1 at (4, 0): wide, not turned.
    EXPECT_FLOAT_EQ(targets[1]->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(targets[1]->getScale(), 0.375f);
    // Columns 4 to 6 have their middle at column 5, so x = 39 + 5 * 78 = 429; a height of one row
    // leaves y at 39.
    EXPECT_EQ(targets[1]->getPosition(), eng::Vec2(429, 39));
    EXPECT_FALSE(movementOf(targets[1]).empty());
}

TEST_F(ChessboardBuildTest, PortalMarksAreTurnedAndShiftedByCodeAndRole) {
    ASSERT_NE(makeBoardView(), nullptr);
    struct Case {
        int x, y;
        float rotation;
        eng::Vec2 shift;
    };
    // The code picks the turn, and the role picks the side for a shift of half a cell, 39, so both
    // roles of one code move in opposite directions. Cell (0, 3) with code 20 and role 1 has its
    // centre at (39, 273) and its mark at (39, 234), on the lower edge of the cell. Code 99 gets
    // neither turn nor shift but still has a mark.
    const Case cases[] = {
        {0, 3, -90, eng::Vec2(0, -39)}, {1, 3, -90, eng::Vec2(0, 39)}, {2, 3, 180, eng::Vec2(39, 0)},
        {3, 3, 180, eng::Vec2(-39, 0)}, {0, 4, 0, eng::Vec2(-39, 0)},  {1, 4, 0, eng::Vec2(39, 0)},
        {2, 4, 90, eng::Vec2(0, 39)},   {3, 4, 90, eng::Vec2(0, -39)}, {6, 3, 0, eng::Vec2(0, 0)},
    };
    EXPECT_EQ(layer(Order::ORDER_PORTAL).size(), std::size(cases));
    for (const Case& c : cases) {
        eng::Node* mark = m_pView->getItem(c.x, c.y, Order::ORDER_PORTAL);
        ASSERT_NE(mark, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(armatureNameOf(mark), "play_ani_17");
        EXPECT_FLOAT_EQ(mark->getRotation(), c.rotation) << c.x << "," << c.y;
        EXPECT_EQ(mark->getPosition(), m_pView->getItemPos(c.x, c.y) + c.shift) << c.x << "," << c.y;
        EXPECT_FALSE(movementOf(mark).empty());
    }
    // Redrawing the layer replaces each mark.
    m_pView->refresh_board(Order::ORDER_PORTAL);
    EXPECT_EQ(layer(Order::ORDER_PORTAL).size(), std::size(cases));
}

TEST_F(ChessboardBuildTest, SweetieBoxesAndEntryMarksStandWhereTheLevelNamesThem) {
    ASSERT_NE(makeBoardView(), nullptr);
    const std::vector<eng::Node*> boxes = layer(Order::ORDER_SWEETIE_TARGET);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(cellOf(boxes[0]), std::make_pair(5, 0));
    EXPECT_EQ(cellOf(boxes[1]), std::make_pair(6, 1));
    EXPECT_EQ(movementOf(boxes[0]), "19_0_0");

    const std::vector<eng::Node*> entries = layer(Order::ORDER_SWEETIE_ENTRY);
    ASSERT_EQ(entries.size(), 2u);
    // The cell below each drop cell, the top row for the row above the board.
    EXPECT_EQ(cellOf(entries[0]), std::make_pair(4, 2));
    EXPECT_EQ(cellOf(entries[1]), std::make_pair(3, 6));
    EXPECT_EQ(armatureNameOf(entries[1]), "play_ani_22");
    EXPECT_EQ(entries[1]->getPosition(), m_pView->getItemPos(3, 6));
}

TEST_F(ChessboardBuildTest, LayersOutsideOneToElevenAreLeftAlone) {
    ASSERT_NE(makeBoardView(), nullptr);
    const size_t before = m_pView->getItemRoot()->getChildrenCount();
    // Both edits change what a redraw would show without adding or removing a node: the ground
    // goes from level 0 to 1 and the jewel from type 6 to 5. An unwanted redraw would therefore
    // show in the names, while the child count stays comparable to the end.
    m_board.getCellInfo(2, 1)->m_ground = ground(1, 1);
    m_board.getCellInfo(1, 2)->m_item.m_nType = 5;
    for (int layerOrder : {0, 12, -1}) m_pView->refresh_board(layerOrder);
    EXPECT_EQ(m_pView->getItemRoot()->getChildrenCount(), before);
    EXPECT_EQ(movementOf(m_pView->getItem(2, 1, Order::ORDER_GROUND)), "16_0_0");
    EXPECT_EQ(dynamic_cast<GameWidget_ChessPiece*>(m_pView->getItem(1, 2, 6))->getType(), 6);

    m_pView->refresh_board(Order::ORDER_GROUND);
    m_pView->refresh_board(Order::ORDER_PIECE);
    EXPECT_EQ(movementOf(m_pView->getItem(2, 1, Order::ORDER_GROUND)), "16_1_0");
    EXPECT_EQ(dynamic_cast<GameWidget_ChessPiece*>(m_pView->getItem(1, 2, 6))->getType(), 5);
    EXPECT_EQ(m_pView->getItemRoot()->getChildrenCount(), before);
}

TEST_F(ChessboardBuildTest, APieceStandsAtItsSourceAndAnswersToItsTarget) {
    ASSERT_NE(makeBoardView(), nullptr);
    GameModel_ChessCell scratch;
    scratch.m_item.m_nType = 4;
    scratch.m_item.m_nSpecial = 2;
    // The first pair sets where the piece stands, the second which cell its tag names. Row 7 is
    // just above the board, so this is a piece about to fall into (3, 6). Its look comes from the
    // scratch cell and not from the model.
    GameWidget_ChessPiece* piece = m_pView->addItemEx(3, 7, 3, 6, &scratch);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getPosition(), m_pView->getItemPos(3, 7));
    EXPECT_EQ(piece->getTag(), m_board.getItemTag(3, 6));
    EXPECT_EQ(piece->getLocalZOrder(), Order::ORDER_PIECE);
    EXPECT_EQ(movementOf(piece->getArmature()), "4_2_0");
    // A cell it could answer to must be on the board.
    EXPECT_EQ(m_pView->addItemEx(3, 7, 3, 7, &scratch), nullptr);
}

TEST_F(ChessboardBuildTest, LooksAreSetPerCellAndClearedTogether) {
    ASSERT_NE(makeBoardView(), nullptr);
    m_pView->setItemAni(1, 2, GameWidget_Chessboard::ANI_SELECTED);
    m_pView->setItemAni(4, 4, GameWidget_Chessboard::ANI_HINT);
    // A cell without a piece must be passed over quietly, so this call has no expectation of its
    // own.
    m_pView->setItemAni(0, 0, GameWidget_Chessboard::ANI_SELECTED);  // the hole: no piece
    auto piece = [this](int x, int y) { return dynamic_cast<GameWidget_ChessPiece*>(m_pView->getItem(x, y, 6)); };
    EXPECT_EQ(piece(1, 2)->getAniStatus(), 1);
    EXPECT_NE(piece(1, 2)->getSelectAni(), nullptr);
    EXPECT_EQ(piece(4, 4)->getAniStatus(), 2);
    m_pView->removeAllItemAni();
    EXPECT_EQ(piece(1, 2)->getAniStatus(), 0);
    EXPECT_EQ(piece(1, 2)->getSelectAni(), nullptr);
    EXPECT_EQ(piece(4, 4)->getHintAni(), nullptr);
}

TEST_F(ChessboardBuildTest, EnteringPostsTheStepsAndGoalsInputLockPostsEachChange) {
    // Built by hand, so that the moment between setModel and addChild can be seen: setting the
    // model posts nothing, entering the scene posts the steps and goals.
    GameWidget_Chessboard* view = GameWidget_Chessboard::create();
    ASSERT_NE(view, nullptr);
    view->setModel(&m_board, 78, 78);
    EXPECT_TRUE(m_bus.calls.empty());
    scene()->addChild(view);
    m_pView = view;
    view->setGameOperatingMode(false);
    // The second call changes nothing and must still post, which is why "false" stands twice in
    // the list below.
    view->setGameOperatingMode(false);
    EXPECT_FALSE(view->isPlayerOperatingMode());
    // The end of the rest animation unlocks the input again and posts the last "true".
    view->endChessBoard_restAni(nullptr);
    EXPECT_TRUE(view->isPlayerOperatingMode());
    using Call = std::pair<std::string, std::string>;
    EXPECT_THAT(m_bus.calls, testing::ElementsAre(Call("step", ""), Call("goal", ""), Call("op_enable", "false"),
                                                  Call("op_enable", "false"), Call("op_enable", "true")));
    EXPECT_TRUE(log().contains("setGameOperatingMode 0"));
    EXPECT_TRUE(log().contains("setGameOperatingMode 1"));
}

TEST_F(ChessboardBuildTest, LeavingTheScreenDropsTheBoardsListeners) {
    ListeningBoard* board = ListeningBoard::create();
    ASSERT_NE(board, nullptr);
    board->setModel(&m_board, 78, 78);
    scene()->addChild(board);
    app->addNotifyListener("test_ping", board, vesk_notify_selector(ListeningBoard::onPing));
    // Without this the pool would still hold a reference, and the count at the end could not be 1.
    step();  // the creation's autorelease is drained
    app->postNotify("test_ping", "", true);
    // Shows that the listener works, so a count that stays at 1 later means it was dropped.
    EXPECT_EQ(board->pings, 1);
    // Keeps the board alive once its parent lets go, because pings and the reference count are
    // read after that.
    board->retain();
    board->removeFromParent();
    app->postNotify("test_ping", "", true);
    EXPECT_EQ(board->pings, 1);
    // Only this test still holds it: the bus let go.
    EXPECT_EQ(board->getReferenceCount(), 1u);
    board->release();
}

TEST_F(ChessboardBuildTest, MusicFollowsTheKindOfLevel) {
    HideLevelPointInfo hidden(1, 60, 1000, 10);
    struct Case {
        const char* what;
        int bossId;
        HideLevelPointInfo* hide;
        bool petTrial;
        const char* music;
    };
    const Case cases[] = {
        {"plain level", 0, nullptr, false, "bg_2"},
        {"boss level", 21, nullptr, false, "bg_4"},
        {"hidden level", 0, &hidden, false, "bg_4"},
        {"pet trial", 21, nullptr, true, "bg_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a known track, so the "bg_4" of the boss level cannot carry over and let the
        // hidden level pass.
        app->sound_play("bg_1", -1);
        m_board.setBossID(c.bossId);
        m_board.m_pHideLevelInfo = c.hide;
        m_board.m_bPetTrial = c.petTrial;
        GameWidget_Chessboard* view = GameWidget_Chessboard::create();
        ASSERT_NE(view, nullptr);
        // The view is not added to a scene: setModel alone has to start the music.
        view->setModel(&m_board, 78, 78);
        EXPECT_EQ(eng::AudioEngine::recorder().currentMusic(), app->getAudioPath_sound(c.music));
        EXPECT_TRUE(eng::AudioEngine::recorder().musicLoops());
    }
    // m_board outlives the local level info, so the pointer to it must not stay behind.
    m_board.m_pHideLevelInfo = nullptr;
    // No model: nothing drawn, no music.
    app->sound_play("bg_1", -1);
    GameWidget_Chessboard* empty = GameWidget_Chessboard::create();
    empty->setModel(nullptr, 78, 78);
    EXPECT_EQ(eng::AudioEngine::recorder().currentMusic(), app->getAudioPath_sound("bg_1"));
    // The item root exists even without a model; it just has no children.
    EXPECT_EQ(empty->getItemRoot()->getChildrenCount(), 0u);
    EXPECT_EQ(empty->getModel(), nullptr);
    EXPECT_EQ(empty->getCellInfo(0, 0), nullptr);
}

}  // namespace
