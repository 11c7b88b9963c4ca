/*
 * Runs a pet's skills on a private demo board inside a dialog. The constructor reads the pet and
 * opener and loads the sprite sheet; init then builds the frame, the board through
 * configChessboard and the four buttons. A button tap reaches usePetSkill, which turns the
 * button's place into board coordinates and locks the board if a skill starts. The current-board
 * pointer is shared with the rest of the game, so configChessboard notes its value and the
 * destructor settles it again. Once m_closing is claimed, skills are refused and a second close
 * does nothing.
 */
#include "Scenes/Pet/PetTrialLayer.h"

#include <new>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Scenes/Pet/PetDialogFrame.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr int kCellSize = 78;
constexpr float kBoardScale = 0.88f;
constexpr int kBoardHolderZOrder = 10;
constexpr int kMarkFontSize = 20;
constexpr size_t kMarkBytes = 63;
constexpr float kWideHeightShare = 0.85f;

}  // namespace

// "6_petShow" gives pet 6 and opener "petShow". On a bad parameter both are reset, whatever the
// split left in them, and the dialog still opens; changeSize then treats the opener as unknown.
PetTrialLayer::PetTrialLayer(const std::string& parameter) {
    if (!PetDialogFrame::splitParameter(parameter, m_nPetId, m_sOpener)) {
        m_nPetId = 0;
        m_sOpener.clear();
        ENG_LOG_WARN("pet trial: parameter \"%s\" names no pet and opener", parameter.c_str());
    }
    // Done before init, so the frames are in the cache when the layout and button icons are
    // loaded. The result decides whether the destructor gives the sheet back, which keeps one
    // removal to one successful load.
    m_bSheetHeld = eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);
}

PetTrialLayer::~PetTrialLayer() {
    // The board view goes before the model it draws.
    if (m_pBoardView != nullptr) {
        m_pBoardView->removeFromParent();
        m_pBoardView = nullptr;
    }
    // Deleting a board clears the current-board pointer, whatever it points
    // to: the board found at opening is put back, or the one made current
    // since then is kept.
    GameModel_Chessboard* current = GameModel_Chessboard::csp_instance;
    delete m_pBoardModel;
    // When no demo board was made, the delete above does nothing on null and a board that is
    // current stays so.
    GameModel_Chessboard::csp_instance = current == m_pBoardModel ? m_pFoundBoard : current;
    m_pBoardModel = nullptr;
    PopupFrame::dropContent(m_pContentLayer);
    m_pContentLayer = nullptr;
    m_pBoardHolder = nullptr;
    // Comes after the board view and content are dropped, so those nodes no longer need the
    // frames.
    if (m_bSheetHeld) {
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    }
}

bool PetTrialLayer::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    ViewLayout layout(kLayoutFile);
    m_pContentLayer = PetDialogFrame::build(this, layout, 1, m_pShader);
    if (m_pContentLayer == nullptr) {
        return false;
    }
    m_pBoardHolder = layout.find<eng::ui::Layout>("ShowCheckerboardLayer");
    PopupFrame::setText(layout.find<eng::ui::Text>("Title"), GameHelper::getLanguageString("pet_trial", "title", ""),
                        TEXT_TYEP_BOLD_LANGUAGE);
    // Fetched once as a format; each of the six marks puts its own number in. The cut to 63 bytes
    // comes after that, so the limit covers the finished text.
    const std::string markFormat = GameHelper::getLanguageString("pet_trial", "tips", "");
    for (int n = 1; n <= 6; ++n) {
        if (auto* mark = layout.find<eng::ui::Text>("Lv_" + std::to_string(n))) {
            mark->setString(Vesk_Helper::string_cutUtf8(Vesk_Helper::string_formatInt(markFormat, n), kMarkBytes));
            GameHelper::updateTextLabelWithType(mark, TEXT_TYEP_BOLD);
            mark->setFontSize(kMarkFontSize);
        }
    }
    // Needs the board holder looked up above; without a holder the dialog opens with no board.
    configChessboard();

    const std::string icon = "icon_cwtx" + std::to_string(m_nPetId) + ".png";
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(); });
    for (int level = 1; level <= 4; ++level) {
        eng::ui::Button* button = layout.find<eng::ui::Button>("TrialButton_" + std::to_string(level));
        // Level 1 is kept at index 0. A missing button leaves null in its place and the other
        // levels keep theirs.
        m_pTrialButtons[level - 1] = button;
        if (button == nullptr) {
            continue;
        }
        button->loadTextureNormal(icon, eng::ui::TextureResType::PLIST);
        // The board's own lock stops a second skill; the button takes the
        // next touch at once.
        TapHandler::attach(
            button, [this, level, button] { usePetSkill(level, button); }, false);
    }

    const eng::Size size = getContentSize();
    // Placed before the entrance starts: changeSize stops the content layer's actions, so the
    // reverse order could cut the animation off.
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
    GameHelper::doEnterAnimation(false, m_pContentLayer, this);
    return true;
}

void PetTrialLayer::configChessboard() {
    // One demo board per dialog: a second run would lose the first model and overwrite the board
    // noted for the destructor.
    if (m_pBoardHolder == nullptr || m_pBoardModel != nullptr) {
        return;
    }
    m_pBoardHolder->setLocalZOrder(kBoardHolderZOrder);
    // Noted before the new model exists; read afterwards it could be the demo board itself, and
    // the destructor would put back a deleted board.
    m_pFoundBoard = GameModel_Chessboard::csp_instance;
    m_pBoardModel = new (std::nothrow) GameModel_Chessboard();
    if (m_pBoardModel == nullptr) {
        return;
    }
    m_pBoardModel->loadPetTryMapData();
    m_pBoardView = GameWidget_Chessboard::create();
    if (m_pBoardView == nullptr) {
        // The model without a view is kept and freed by the destructor; usePetSkill does nothing
        // while the view is null.
        return;
    }
    // Cells are 78 units in the board's own space; the 0.88 scale below shows them at about 68.6.
    m_pBoardView->setModel(m_pBoardModel, kCellSize, kCellSize);
    const eng::Size holder = m_pBoardHolder->getContentSize();
    m_pBoardView->setPosition(eng::Vec2(holder.width / 2.0f, holder.height / 2.0f));
    m_pBoardView->setScale(kBoardScale);
    m_pBoardHolder->addChild(m_pBoardView, 2);
}

eng::ui::Button* PetTrialLayer::getTrialButton(int level) const {
    return level >= 1 && level <= 4 ? m_pTrialButtons[level - 1] : nullptr;
}

void PetTrialLayer::usePetSkill(int level, eng::Node* button) {
    if (m_closing.isClosed() || m_pBoardView == nullptr || button == nullptr ||
        !m_pBoardView->isPlayerOperatingMode()) {
        return;
    }
    const eng::Vec2 anchor(button->getAnchorPointInPoints());
    // The anchor is local to the button, so it goes to world space and from there into the board's
    // space. This takes in the scale and position of both nodes, whatever the dialog's current
    // size.
    const eng::Vec2 mouth = m_pBoardView->convertToNodeSpace(button->convertToWorldSpace(anchor));
    m_pBoardView->setPetMouthPoint({mouth});
    // A skill that hits nothing gives input back itself; only a skill in
    // flight keeps the board locked until its round has ended.
    if (m_pBoardView->petUsingSkills(m_nPetId, level, 0)) {
        m_pBoardView->setGameOperatingMode(false);
    }
}

void PetTrialLayer::onEnter() { Abs_Vesk_UI_View::onEnter(); }

void PetTrialLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void PetTrialLayer::close() {
    if (!m_closing.claim()) {
        return;
    }
    // Removal waits for the exit animation's callback. It may free the dialog, so nothing follows
    // it there.
    GameHelper::doRemoveAnimation(false, m_pContentLayer, this, nullptr,
                                  eng::CallFuncN::create([this](eng::Node*) { removeFromParent(); }));
}

void PetTrialLayer::onKeyBack() { doQuitEvent(); }

void PetTrialLayer::doQuitEvent() { close(); }

void PetTrialLayer::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    if (m_pContentLayer == nullptr) {
        return;
    }
    const bool closing = m_closing.isClosed();
    // During the exit the actions are left running, as stopping them could lose the callback that
    // removes the dialog.
    if (!closing) {
        m_pContentLayer->stopAllActions();
    }
    // Read before the centring below moves the layer; a tall screen puts it back for an unknown
    // opener.
    const eng::Vec2 oldPosition = m_pContentLayer->getPosition();
    PopupFrame::centre(this, m_pContentLayer, m_pShader, width, height, closing);
    const bool showOrFeed = m_sOpener == "petShow" || m_sOpener == "PetFeed";
    const bool select = m_sOpener == "petSelect";
    const eng::Vec2 centre(width / 2.0f, height / 2.0f);
    // A square screen counts as wide. There "petShow" and "PetFeed" sit 30 below the middle: 1136
    // x 640 gives (568, 290). On a tall screen "petSelect" sits 100 above the middle, while
    // "petShow" and "PetFeed" keep the place PopupFrame::centre gave.
    if (width >= height) {
        m_pContentLayer->setPosition(showOrFeed ? centre + eng::Vec2(0.0f, -30.0f) : centre);
        const float panelHeight = m_pContentLayer->getContentSize().height;
        if (panelHeight > kWideHeightShare * height) {
            // A panel 800 high on a screen 640 high exceeds the limit of 544, so the scale is 640
            // / 800 * 0.85 = 0.68, which makes it exactly 544.
            m_pContentLayer->setScale(height / panelHeight * kWideHeightShare);
        }
    } else {
        if (select) {
            m_pContentLayer->setPosition(centre + eng::Vec2(0.0f, 100.0f));
        } else if (!showOrFeed) {
            m_pContentLayer->setPosition(oldPosition);
        }
        m_pContentLayer->setScale(1.0f);
    }
    PopupFrame::fit(this, m_pContentLayer, width, height, closing);
}
