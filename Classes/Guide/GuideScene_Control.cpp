// Starting, advancing, hiding and ending guides, the touch filter, the swap
// filter and the free booster of a level guide.

#include <algorithm>

#include "GameData/GameData.h"
#include "Guide/GuideScene.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "base/Log.h"
#include "core/Layer.h"
#include "core/Touch.h"

namespace {

// The last argument delivers the notification at once, so the handlers have finished when this
// returns. Without an app object nothing is posted.
void postNow(const char* name) {
    if (Vesk_App::hasInstance()) {
        Vesk_App::getInstance()->postNotify(name, "", true);
    }
}

// The flag is kept in GameData, apart from the overlay's own id and step number, and stays set
// while a step is merely hidden.
bool isGuideRunning() { return GameData::getInstance()->m_bGuideRunning; }

// Checkpoint 0 fits any level; any other only while it is the newest open one.
bool fitsCheckpoint(const Guide& guide) {
    // For example, a guide with checkpoint 12 fits only while the current checkpoint id is 12, and
    // no longer once 13 is open.
    return guide.m_nCheckPoint == 0 || guide.m_nCheckPoint == GameData::getInstance()->getCurrentCheckpointId();
}

}  // namespace

// ---- static operations ----

bool GuideScene::showGuideScene(eng::Node* view, int id, GuideObjEnum kind) {
    GuideScene* overlay = getInstance();
    // isCanGuide is more than a question: when it answers true it has already made the guide
    // current and set the running flag. A true answer therefore has to be followed by showGuide,
    // as here.
    if (overlay == nullptr || !overlay->isCanGuide(id)) {
        return false;
    }
    overlay->showGuide(view, kind);
    return true;
}

bool GuideScene::showGuideSceneOnBattle(eng::Node* view, int level) {
    GuideScene* overlay = getInstance();
    if (overlay == nullptr || !overlay->isCanGuideOnBattle(level)) {
        return false;
    }
    overlay->showGuide(view, GuideObjEnum_Play);
    return true;
}

// The static half of the pair: it only posts the signal, and the overload with a payload does the
// work as its handler.
void GuideScene::changeStepGuide() {
    if (getInstance() != nullptr && isGuideRunning()) {
        postNow("notify_guide_step_change");
    }
}

void GuideScene::hideGuideScene() {
    if (getInstance() != nullptr && isGuideRunning()) {
        postNow("notify_guide_hide");
    }
}

// ---- starting ----

bool GuideScene::isCanGuide(int id) { return startGuide(getGuideById(id)); }

bool GuideScene::isCanGuideOnBattle(int level) { return startGuide(getGuideByMapId(level)); }

// The three checks come before any change, so a refused guide leaves a running one untouched. A
// null guide, the result of a failed lookup, is refused as well.
bool GuideScene::startGuide(const Guide* guide) {
    if (guide == nullptr || isHaveId(guide->m_nId) || !fitsCheckpoint(*guide)) {
        return false;
    }
    // Another guide that has not ended is replaced; the step number goes on.
    m_nGuideId = guide->m_nId;
    // Set before anything is on the screen. It is cleared when stepGuide passes the last step or
    // when abandonGuide ends the guide.
    GameData::getInstance()->m_bGuideRunning = true;
    return true;
}

bool GuideScene::isHaveId(int id) const {
    return std::find(m_vGuideIndex.begin(), m_vGuideIndex.end(), id) != m_vGuideIndex.end();
}

void GuideScene::showGuide(eng::Node* view, GuideObjEnum /*kind*/) {
    cancelRebuild();
    setGuideView(view);
    const Guide* guide = getGuideById(m_nGuideId);
    // Such a guide is recorded before its first step shows, so it does not start again even when
    // it is broken off. The isHaveId test here and in stepGuide keeps the id from being recorded
    // twice.
    if (guide != nullptr && guide->m_nDoneOnStart > 0 && !isHaveId(m_nGuideId)) {
        m_vGuideIndex.push_back(m_nGuideId);
        GameData::getInstance()->setGuideIndex(m_nGuideId);
    }
    showStepOrEnd();
    postNow("notify_guide_hideface");
}

// ---- the guided screen ----

void GuideScene::setGuideView(eng::Node* view) {
    m_pGuideView = view;
    // Null for a null view and for a node that is not a framework view. The token is then empty,
    // and an empty token reads as expired, which is why guideViewGone tests this pointer first.
    m_pGuideFrameworkView = dynamic_cast<Abs_Vesk_UI_View*>(view);
    m_guideViewToken =
        m_pGuideFrameworkView != nullptr ? m_pGuideFrameworkView->getLifeToken() : std::weak_ptr<const void>();
}

bool GuideScene::guideViewGone() const {
    if (m_pGuideFrameworkView == nullptr) {
        return false;
    }
    // The token has to be tested before isRunning: after the screen's destruction the plain
    // pointer dangles and must not be followed.
    return m_guideViewToken.expired() || !m_pGuideFrameworkView->isRunning();
}

Abs_Vesk_UI_View* GuideScene::guideView() const {
    return m_pGuideFrameworkView != nullptr && !guideViewGone() ? m_pGuideFrameworkView : nullptr;
}

// ---- advancing and ending ----

void GuideScene::stepGuide() {
    // Only moves the state; changeStepGuide handles the display. In a guide of 3 steps, going on
    // from step 2 gives 3 and returns, while going on from step 3 gives 4, which records the
    // guide, clears the running flag and resets the number to 1 for the next guide.
    ++m_nStepIndex;
    if (m_nStepIndex <= getGuideStepCount(m_nGuideId)) {
        return;
    }
    m_nStepIndex = 1;
    if (!isHaveId(m_nGuideId)) {
        m_vGuideIndex.push_back(m_nGuideId);
        GameData::getInstance()->setGuideIndex(m_nGuideId);
    }
    GameData::getInstance()->m_bGuideRunning = false;
    setGuideView(nullptr);
    m_nGuideId = 0;
}

void GuideScene::showStepOrEnd() {
    if (!showPanel()) {
        abandonGuide(guideViewGone() ? "its screen is gone" : "its step cannot be shown");
    }
}

void GuideScene::abandonGuide(const char* reason) {
    // Logged first because the message needs the id and step number that are reset below. Unlike
    // stepGuide, this records nothing, so the guide may start again unless it was already recorded
    // at its start.
    ENG_LOG_WARN("guide %d ends at step %d: %s", m_nGuideId, m_nStepIndex, reason);
    cancelRebuild();
    removeGuide();
    GameData::getInstance()->m_bGuideRunning = false;
    setGuideView(nullptr);
    m_nGuideId = 0;
    m_nStepIndex = 1;
}

void GuideScene::changeStepGuide(const std::string& payload) {
    ENG_LOG("changeStepGuide %s", payload.c_str());
    cancelRebuild();
    // The state moves first, then the old step's nodes go, then the new step is built on empty
    // layers. After the last step the running flag is off and nothing is built. This can also run
    // inside initPanel, when the screen signals while it is being asked for a rectangle.
    stepGuide();
    removeGuide();
    if (isGuideRunning()) {
        showStepOrEnd();
    }
}

// The guide id, step number and running flag stay as they are, so a later step signal goes on with
// the following step.
void GuideScene::hideGuide(const std::string& payload) {
    ENG_LOG("hideGuide %s", payload.c_str());
    cancelRebuild();
    removeGuide();
}

void GuideScene::overWriteData(const std::string& /*payload*/) {
    m_vGuideIndex = GameData::getInstance()->getGuideIndex();
}

// ---- filters ----

bool GuideScene::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    if (!m_bTouchEnable) {
        return false;
    }
    if (guideViewGone()) {
        // Nothing on screen belongs to the guide any more: let the touch through.
        abandonGuide("its screen is gone");
        return false;
    }
    // True claims the touch and so blocks the screen below; onTouchEnded then hears its end. A
    // touch that passes through a hole is not claimed and cannot advance the guide by itself.
    return !letsTouchThrough(touch->getLocation());
}

bool GuideScene::letsTouchThrough(const eng::Vec2& worldPoint) {
    if (!m_bTouchEnable) {
        return true;
    }
    if (!m_bHoleTouch) {
        // A panel button shows; it hears touches on itself before this listener.
        return false;
    }
    const eng::Vec2 point = convertToNodeSpace(worldPoint);
    // When the step's one image is of the narrowing kind, its target alone decides and the holes
    // are not consulted. With two or more images the holes count again.
    if (m_pCurNode != nullptr && m_pCurNode->m_vImages.size() == 1 &&
        m_pCurNode->m_vImages.front().m_nKind == Guide_Image::kKindNarrowing) {
        const eng::Rect target = Vesk_UI_Helper::getWorldToNodeBox(this, getImageRect(m_pCurNode->m_vImages.front()));
        return target.containsPoint(point);
    }
    // The holes were placed in the overlay's coordinates and the stencil lies at its origin, so
    // their boxes compare directly with the converted point.
    for (eng::Node* hole : m_pStencil->getChildren()) {
        if (hole->getBoundingBox().containsPoint(point)) {
            return true;
        }
    }
    return false;
}

bool GuideScene::isWaitingForBoardSwap() const {
    if (m_pCurNode == nullptr || !m_pCurNode->m_bWait || !m_bHoleTouch || m_pCurNode->m_pBoard == nullptr ||
        m_pCurNode->m_pBoard->m_vCells.empty()) {
        return false;
    }
    const auto guide = std::find_if(m_vGuides.begin(), m_vGuides.end(),
                                    [this](const Guide& candidate) { return candidate.m_nId == m_nGuideId; });
    if (guide == m_vGuides.end()) {
        return true;
    }
    // On step 1 this looks for step 0, finds none, and the step counts as waiting for a swap.
    const auto before = std::find_if(guide->m_vNodes.begin(), guide->m_vNodes.end(),
                                     [this](const Guide_Node& step) { return step.m_nStep == m_nStepIndex - 1; });
    return before == guide->m_vNodes.end() || before->m_pBoard == nullptr || before->m_pBoard->m_nPropId < 1;
}

void GuideScene::onTouchMoved(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

void GuideScene::onTouchEnded(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    // A step that waits for the screen's signal ignores taps. Passing a string selects the handler
    // itself, so the step changes without a notification being posted.
    if (m_pCurNode != nullptr && !m_pCurNode->m_bWait) {
        changeStepGuide(std::string());
    }
}

// Only the target cell matters. With a rectangle of first column 3 and width 2, a swap into column
// 4 passes if the row fits too, and one into column 5 is refused. No step, no board part or no
// rectangles means no swap.
bool GuideScene::canSwapPiece(int /*fromX*/, int /*fromY*/, int toX, int toY) const {
    if (m_pCurNode == nullptr || m_pCurNode->m_pBoard == nullptr) {
        return false;
    }
    const std::vector<Battle>& cells = m_pCurNode->m_pBoard->m_vCells;
    return std::any_of(cells.begin(), cells.end(), [&](const Battle& cell) { return cell.containsCell(toX, toY); });
}

bool GuideScene::addGuideTools(eng::Node* /*view*/, int level) {
    Guide* guide = getGuideByMapId(level);
    if (guide == nullptr || !fitsCheckpoint(*guide)) {
        return false;
    }
    const Guide_Node* first = getGuideNode(guide, 1);
    // A booster id below 1 means that the first step offers none, so nothing is given.
    if (first == nullptr || first->m_pBoard == nullptr || first->m_pBoard->m_nPropId < 1) {
        return false;
    }
    return GameData::getInstance()->addGuideTool(first->m_pBoard->m_nPropId);
}
