#pragma once
// The level scene's top bar. It shows, from the board model of the running
// level: the moves left or, on timed boards, the seconds left with a warning
// figure in the last ten; the score with a half-circle score ring carrying
// three star marks and a riding light; the goal (a target score, or the
// first item goal as an icon with its count); the current pet's score
// bonus; and a character figure (the boss of boss and hidden levels, else
// the player's role figure). It answers the scene's questions for screen
// points and for the tutorial's target areas.
//
// It lays itself out from "PlayTopBox.json" on a portrait screen,
// "PlayTopBox_H.json" on a landscape or square one, and "DreamTopBox.json"
// on a dream board, where it shows the dream scene of the day instead of
// the score ring: a background, a scene armature growing through five
// stages as the goals are met, a progress bar, a start animation and the
// dream boss flying across.
//
// The bar never changes the model. It registers its listener of
// "notify_show_step_change_ani" once and never removes it: the bus drops it
// at a logic tick once nothing else holds the bar.
//
// Code: GameWidget_TopBox.cpp (life, layout, model, figures, points) and
// GameWidget_TopBox_Dream.cpp (the dream board's parts).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Node.h"
#include "object/RefPtr.h"
#include "object/Size.h"
#include "object/Vec2.h"
#include "UI/ViewLayout.h"

class GameModel_Chessboard;
class GameWidget_BossAni;
class GameWidget_RoleAni;

namespace eng {
class Armature;
class Label;
class ProgressTimer;
class Sprite;
namespace ui {
class ImageView;
class Layout;
class LoadingBar;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace eng

class GameWidget_TopBox : public eng::Node {
public:
    static constexpr int MODE_NONE = 0;
    static constexpr int MODE_PORTRAIT = 1;   // the screen is taller than wide
    static constexpr int MODE_LANDSCAPE = 2;  // landscape or square

    static constexpr const char* kLayoutPortrait = "PlayTopBox.json";
    static constexpr const char* kLayoutLandscape = "PlayTopBox_H.json";
    static constexpr const char* kLayoutDream = "DreamTopBox.json";
    static constexpr const char* kStepChangeNotify = "notify_show_step_change_ani";
    static constexpr const char* kDreamStartFinishNotify = "notify_dream_start_ani_finish";
    // The boss-skill effect the board view plays on boss, hidden and dream
    // boards.
    static constexpr const char* kBossSkillFxFile = "play_ani.bundle/witch_fx_1.ExportJson";
    static constexpr const char* kCountDownFile = "play_ani.bundle/ani_prop_countdown.ExportJson";
    static constexpr const char* kCountDownArmature = "ani_prop_countdown";
    // Tags of the two clouds of the dream start animation.
    static constexpr int kCloudBackTag = 10001;
    static constexpr int kCloudFrontTag = 10002;
    // The growth stages of the dream scene armature (its node tag).
    static constexpr int kDreamStageStart = 5;
    static constexpr int kDreamStageDone = 1;
    // Every caller shows boss 1 and role 1.
    static constexpr int kBossId = 1;
    static constexpr int kRoleId = 1;
    static constexpr float kBossScale = 0.7f;

    static GameWidget_TopBox* create();

    void setContentSize(const eng::Size& size) override;
    // The dream progress bar's tween; nothing on other boards.
    void update(float dt) override;
    bool init() override;

    // Portrait when the height exceeds the width; rebuilds and shows the
    // current board when the mode changed, and does nothing otherwise.
    void screenChangeSize(float width, float height);
    void configTopBox(bool dream);
    bool setModel(GameModel_Chessboard* model);
    void refreshAgain(GameModel_Chessboard* model) { setModel(model); }
    void refresh_steps(GameModel_Chessboard* model);
    void refresh_goal(GameModel_Chessboard* model, bool keepCount);
    // The score shown always comes from the model; the number is ignored.
    void refresh_score(GameModel_Chessboard* model, int ignored) {
        (void)ignored;
        refresh_goal(model, true);
    }
    // Makes the boss figure again in the other look when the goal progress
    // crossed 50 %.
    void refreshBossState(GameModel_Chessboard* model);
    void doBossSkillAni();
    // n < 0 asks the role figure for its next move, else plays move n.
    void doRoleAni(int n);
    void witchFlyOut(float seconds);
    float getBossSkillDelayTime() const;
    void addStepsChangedLabel(const std::string& text);
    void setPlayerWeak(bool weak) { (void)weak; }

    // World points.
    eng::Vec2 getMoveStepLabelPoint() const;
    std::vector<eng::Vec2> getAllGoalPiecePoints() const;
    eng::Vec2 getBossHandPoint() const;
    eng::Vec2 getProgressLightPoint() const;
    // Tutorial targets.
    eng::Node* getStepAreaNode() const;
    eng::Node* getGoalAreaNode() const;
    eng::Node* getCharacterNode() const;

    // Dream boards (GameWidget_TopBox_Dream.cpp).
    void showDreamWidget(bool show, bool animated, float seconds);
    void playDreamSceneStartAni(bool first);
    void doDreamBossSkillAni();

    // Set by the scene; called with a point whenever a figure's point
    // changed (the scene recomputes every point).
    std::function<void(const eng::Vec2&)> m_fnPointChanged;

    // Read by tests.
    int getLayoutMode() const { return m_nLayoutMode; }
    const eng::Size& getScreenSize() const { return m_csScreenSize; }
    eng::ui::Layout* getRoot() const { return m_pRoot; }
    eng::ui::TextBMFont* getPieceGoalLabel() const { return m_pPieceGoalLabel; }
    eng::ui::TextBMFont* getMovesLabel() const { return m_pMovesLabel; }
    eng::ui::TextBMFont* getCountDownLabel() const { return m_pCountDownLabel; }
    eng::ui::TextBMFont* getCurrentScoreLabel() const { return m_pCurrentScoreLabel; }
    eng::ui::TextBMFont* getScoreGoalLabel() const { return m_pScoreGoalLabel; }
    eng::ui::Layout* getProgressLayer() const { return m_pProgressLayer; }
    eng::ui::LoadingBar* getProgressBar() const { return m_pProgressBar; }
    eng::ui::ImageView* getProgressLight() const { return m_pProgressLight; }
    eng::ProgressTimer* getScoreRing() const { return m_pScoreRing; }
    eng::Sprite* getRingLight() const { return m_pRingLight; }
    eng::Sprite* getStarBase(int i) const { return i >= 0 && i < 3 ? m_pStarBase[i] : nullptr; }
    eng::Sprite* getStar(int i) const { return i >= 0 && i < 3 ? m_pStar[i] : nullptr; }
    eng::Node* getGoalIcon() const { return m_pGoalIcon.get(); }
    GameWidget_BossAni* getBossAni() const { return m_pBossAni.get(); }
    GameWidget_RoleAni* getRoleAni() const { return m_pRoleAni.get(); }
    eng::Armature* getCountDownAni() const { return m_pCountDownAni; }
    eng::Armature* getDreamAni() const { return m_pDreamAni; }
    eng::Sprite* getDreamBg() const { return m_pDreamBg; }
    eng::Sprite* getPetMark() const { return m_pPetMark; }
    eng::Label* getPetBonusLabel() const { return m_pPetBonusLabel; }
    float getDreamPercent() const { return m_fDreamPercent; }

protected:
    GameWidget_TopBox() = default;
    ~GameWidget_TopBox() override;

private:
    // The widget of that name and kind in the loaded layout; null, without
    // a message, when it is missing or of another kind.
    template <class T>
    T* seek(const char* name) const {
        return m_pLayout ? m_pLayout->findOptional<T>(name) : nullptr;
    }
    // Loads a layout file of the layout folder; null when it is missing or
    // its root is not a layout widget.
    eng::ui::Layout* loadLayout(const std::string& file);
    // Takes the figures out of the layout, removes the root and forgets
    // every reference into it.
    void dropLayout();
    void configNormal();
    // The landscape column as tall as the screen: on a screen lower than
    // the column is drawn for, the whole column at its scale (and as much
    // narrower), so that nothing of it is cut.
    void fitColumn(float height);
    void configDream();
    // "play_ani.bundle/dream_ani_%d.ExportJson" of a dream scene.
    static std::string dreamConfigFile(int scene);
    void buildPetMark(eng::ui::Widget* scoreText);
    void buildScoreRing();
    void placeStarMarks(const GameModel_Chessboard& model);
    void showCharacter(const GameModel_Chessboard& model);
    void showGoal(const GameModel_Chessboard& model);
    void refreshRing(const GameModel_Chessboard& model);
    void refreshDreamStage(const GameModel_Chessboard& model);
    // A new boss figure in the given look, placed on the character panel.
    void makeBoss(bool damaged);
    // The boss passes its hand point on to the scene.
    void wireBossHand();
    // Mirrored on landscape and square screens.
    void mirrorBoss();

    eng::ui::Layout* m_pRoot = nullptr;
    std::unique_ptr<ViewLayout> m_pLayout;  // the file m_pRoot came from, for the lookups
    eng::ui::TextBMFont* m_pPieceGoalLabel = nullptr;
    eng::ui::Layout* m_pGoalPanel = nullptr;
    eng::ui::Layout* m_pPieceGoalLayer = nullptr;
    eng::ui::Layout* m_pScoreGoalLayer = nullptr;
    eng::ui::Layout* m_pMovesLayer = nullptr;
    eng::ui::Layout* m_pProgressLayer = nullptr;
    eng::ui::Widget* m_pLaunchPoint = nullptr;
    eng::ui::Widget* m_pItemGoalPoint = nullptr;
    eng::ui::ImageView* m_pProgressLight = nullptr;
    eng::ui::LoadingBar* m_pProgressBar = nullptr;
    eng::ui::TextBMFont* m_pCurrentScoreLabel = nullptr;
    eng::ui::TextBMFont* m_pScoreGoalLabel = nullptr;
    eng::ui::TextBMFont* m_pMovesLabel = nullptr;
    eng::ui::TextBMFont* m_pCountDownLabel = nullptr;
    eng::ProgressTimer* m_pScoreRing = nullptr;
    eng::Sprite* m_pRingBase = nullptr;
    eng::Sprite* m_pStarBase[3] = {nullptr, nullptr, nullptr};
    eng::Sprite* m_pStar[3] = {nullptr, nullptr, nullptr};
    eng::RefPtr<eng::Node> m_pGoalIcon;
    eng::RefPtr<GameWidget_BossAni> m_pBossAni;
    eng::RefPtr<GameWidget_RoleAni> m_pRoleAni;
    eng::ui::Layout* m_pCharacterPanel = nullptr;
    int m_nLayoutMode = MODE_NONE;
    GameModel_Chessboard* m_pModel = nullptr;  // not owned
    eng::Size m_csScreenSize;
    eng::Armature* m_pCountDownAni = nullptr;
    eng::Armature* m_pDreamAni = nullptr;
    eng::Sprite* m_pRingLight = nullptr;
    eng::Sprite* m_pPetMark = nullptr;
    eng::Label* m_pPetBonusLabel = nullptr;
    eng::Sprite* m_pDreamBg = nullptr;
    float m_fDreamPercent = 0.0f;
    // The size the landscape column's layout is drawn for; zero for the
    // other layouts.
    eng::Size m_csColumnDesign;
};
