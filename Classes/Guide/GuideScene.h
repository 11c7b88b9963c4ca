#pragma once
// The one tutorial overlay. It lies above every screen for the whole run
// (the start-up logic adds it, hidden, to the root layer at z-order 16) and
// plays the guides of "guide.xml": it decides whether a guide may start,
// shows its steps one after another over the screen that asked for it,
// lets touches through only where the step highlights, restricts board
// swaps to the step's rectangles, advances on a tap or on the screen's
// signal and records finished guides in the player's state.
//
// The code is split by topic: GuideScene_Script.cpp reads the script and
// looks guides up, GuideScene_Display.cpp puts a step on the screen and
// takes it off, GuideScene_Control.cpp starts, advances and ends guides and
// filters touches and swaps; GuideScene.cpp holds the life cycle.
//
// The screen a guide runs over is kept as a plain reference, not retained.
// When that screen is a framework view the overlay also keeps its life
// token: once the screen has been destroyed or has left the scene, the
// overlay never calls it again; the next rebuild, advance, touch or panel
// button press ends the guide instead.

#include <memory>
#include <string>
#include <vector>

#include "Guide/Guide.h"
#include "Guide/GuideObjEnum.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "object/Rect.h"
#include "object/RefPtr.h"

namespace eng {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Layer;
class LayerColor;
class Node;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace eng

class GuideScene : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewType = "GuideScene";
    static constexpr const char* kScriptFile = "guide.xml";
    static constexpr const char* kLanguageSection = "guide";

    // ---- static operations (nothing, or false, before the overlay exists) ----
    // The overlay: set when it initialises, cleared when it is destroyed.
    static GuideScene* getInstance();
    // When isCanGuide(id) holds: showGuide(view, kind), true; else false.
    static bool showGuideScene(eng::Node* view, int id, GuideObjEnum kind);
    // When isCanGuideOnBattle(level) holds: showGuide over the play screen, true.
    static bool showGuideSceneOnBattle(eng::Node* view, int level);
    // While a guide runs: posts "notify_guide_step_change" (empty, at once),
    // which advances the guide before this returns.
    static void changeStepGuide();
    // While a guide runs: posts "notify_guide_hide" (empty, at once), which
    // takes the step off the screen without advancing.
    static void hideGuideScene();

    // Creates and initialises the overlay; null when initialisation fails.
    static GuideScene* createMe(const std::string& parameter);

    explicit GuideScene(const std::string& parameter);
    ~GuideScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // The default (content size), then the layers; a step on screen is
    // removed at once and built again 0.05 s later at the new size.
    void changeSize(float width, float height, bool landscape, float scale) override;

    // ---- the touch filter ----
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // ---- the script (GuideScene_Script.cpp) ----
    // Reads "guide.xml" through the engine's file lookup into the guide
    // list; called once, while the overlay initialises.
    void initXml();
    // The guides of a script text, in file order. A parse failure gives no
    // guides. A guide or step without a required attribute, a board part,
    // rectangle, panel or image without a required child is skipped with
    // one log line; so is a guide whose step ids are not 1 to its number of
    // steps (it could never end). Each refusal names the file and line.
    static std::vector<Guide> parseScript(const std::string& text, const std::string& fileName);
    // First matches in file order; null when none.
    Guide* getGuideById(const int& id);
    Guide* getGuideByMapId(const int& level);
    Guide_Node* getGuideNode(Guide* guide, const int& step);
    Guide_Node* getGuideNode(const int& guideId, const int& step);
    int getGuideStepCount(const int& guideId);
    const std::vector<Guide>& getGuides() const { return m_vGuides; }

    // ---- control (GuideScene_Control.cpp) ----
    // The guide exists, is not finished and its checkpoint is 0 or the
    // newest open level: it becomes current and the running flag is set.
    bool isCanGuide(int id);
    // The same for the level guide of a level.
    bool isCanGuideOnBattle(int level);
    // Shows the current guide over a screen from the current step number.
    void showGuide(eng::Node* view, GuideObjEnum kind);
    bool isHaveId(int id) const;
    // The next step, or the end of the guide after its last step.
    void stepGuide();
    void setTouchEnable(bool on) { m_bTouchEnable = on; }
    bool isTouchEnable() const { return m_bTouchEnable; }
    // While a guide runs the board asks before each swap: true when the
    // step on screen has board rectangles and one holds the target cell.
    bool canSwapPiece(int fromX, int fromY, int toX, int toY) const;
    // Whether a touch that begins at this world point reaches the screen
    // below, as the touch filter decides (every touch does while filtering
    // is off).
    bool letsTouchThrough(const eng::Vec2& worldPoint);
    // The step on screen can only go on by a board swap into its cells: it
    // waits for the screen's signal, shows no panel button and narrows the
    // board to rectangles, and it does not follow a step that highlights a
    // booster (that one goes on when the booster is chosen, and the next
    // waits for the booster's target cell, not for a swap).
    bool isWaitingForBoardSwap() const;
    // Gives the booster of step 1 of the level's guide (2 of it, saved).
    bool addGuideTools(eng::Node* view, int level);
    int getCurrentGuideId() const { return m_nGuideId; }
    int getCurrentGuideStepIndex() const { return m_nStepIndex; }

    // Notification handlers (text payloads).
    void changeStepGuide(const std::string& payload);
    void hideGuide(const std::string& payload);
    void overWriteData(const std::string& payload);

    // ---- display (GuideScene_Display.cpp) ----
    // Visible, touch filtering on, the current step built; when it cannot
    // be built, invisible and touch filtering off again.
    bool showPanel();
    bool initPanel();
    // Holes, frames, panels and images removed; invisible, filtering off.
    void removeGuide();
    // One hole for a world rectangle; cell: a board rectangle (no frame).
    void addMaskView(const eng::Rect& rect, bool cell);
    void addGuideTxt(const Guide_Text& panel);
    void addGuideImage(const Guide_Image& image);
    // The world rectangle an image points at; empty for none.
    eng::Rect getImageRect(const Guide_Image& image);
    void updatePos();

    // What the display shows, for the screens' tests.
    eng::LayerColor* getShade() const { return m_pShade; }
    eng::Layer* getStencil() const { return m_pStencil.get(); }
    eng::Layer* getTopLayer() const { return m_pTop; }
    eng::Sprite* getPanel() const { return m_pPanel; }
    eng::ui::Button* getButton() const { return m_pButton; }
    const Guide_Node* getCurrentNode() const { return m_pCurNode; }
    bool isLandscape() const { return m_bLandscape; }
    bool isHoleTouch() const { return m_bHoleTouch; }
    const std::vector<int>& getFinishedGuides() const { return m_vGuideIndex; }

private:
    // The guided screen as a framework view while it is alive and on the
    // scene; null otherwise (also for a screen that is not a framework view).
    Abs_Vesk_UI_View* guideView() const;
    // A framework view was given and it has been destroyed or left the scene.
    bool guideViewGone() const;
    void setGuideView(eng::Node* view);
    bool startGuide(const Guide* guide);
    // showPanel; a step that cannot be built ends its guide (nothing recorded).
    void showStepOrEnd();
    // Asks the screen for a named element and cuts its hole; false when the
    // screen passed the step over while it answered (nothing is cut then).
    bool cutHole(Abs_Vesk_UI_View* view, const Guide_Node* step, const std::string& name, bool cell);
    void abandonGuide(const char* reason);
    void cancelRebuild();
    void onGuideButton();

    std::vector<Guide> m_vGuides;
    std::vector<int> m_vGuideIndex;
    int m_nGuideId = 1;
    int m_nStepIndex = 1;
    eng::Node* m_pGuideView = nullptr;
    Abs_Vesk_UI_View* m_pGuideFrameworkView = nullptr;
    std::weak_ptr<const void> m_guideViewToken;
    Guide_Node* m_pCurNode = nullptr;
    bool m_bTouchEnable = false;
    bool m_bHoleTouch = true;

    eng::LayerColor* m_pShade = nullptr;
    eng::ClippingNode* m_pClip = nullptr;
    eng::RefPtr<eng::Layer> m_pStencil;
    eng::Layer* m_pTop = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::ui::Button* m_pButton = nullptr;
    eng::Label* m_pButtonLabel = nullptr;
    bool m_bLandscape = false;

    eng::EventListenerTouchOneByOne* m_pTouchListener = nullptr;

    static GuideScene* s_pInstance;
};
