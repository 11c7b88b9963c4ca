#pragma once
// The pet skill trial ("PetTrialLayer", parameter "<pet id>_<opener>" with
// the opener's word "petShow", "PetFeed" or "petSelect"): a small demo
// board (the built-in pet-trial layout on a full board model and view) and
// four trial buttons with the pet's icon; button n plays the pet's skill at
// level n from the button as the pet's mouth. The player may also swap on
// the board; every skill or swap plays a full round, and the buttons act
// only while the board takes input. The dialog changes no player state.
//
// While the trial exists its model is the current board; when it goes, the
// board it found current (a play screen's beneath the dialog, or none) is
// current again, unless another board has been made current meanwhile. The
// constructor adds the frames of "play_ui0.plist" as one user of the sheet,
// the destructor lets them go: a play screen beneath keeps them (figures
// elsewhere take their frames from the sheets loaded at start).

#include <string>

#include "UI/ClosingGuard.h"
#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Node;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

class GameModel_Chessboard;
class GameWidget_Chessboard;
class Shader;

class PetTrialLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "PetTrialLayer";
    static constexpr const char* kLayoutFile = "PetTrialLayer.json";
    static constexpr const char* kSheet = "play_ui0.plist";
    static constexpr const char* kSheetTexture = "play_ui0.png";

    VESK_VIEW_CREATE_ME(PetTrialLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    void doQuitEvent() override;

    // Builds the demo board inside the board holder.
    void configChessboard();
    // Plays the pet's skill at `level` with `button` as the mouth point;
    // nothing unless the board takes input.
    void usePetSkill(int level, eng::Node* button);

    int getPetId() const { return m_nPetId; }
    const std::string& getOpener() const { return m_sOpener; }
    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    GameModel_Chessboard* getBoardModel() const { return m_pBoardModel; }
    GameWidget_Chessboard* getBoardView() const { return m_pBoardView; }
    eng::ui::Button* getTrialButton(int level) const;

protected:
    explicit PetTrialLayer(const std::string& parameter);
    ~PetTrialLayer() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void close();

    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    eng::ui::Layout* m_pBoardHolder = nullptr;
    GameModel_Chessboard* m_pBoardModel = nullptr;
    GameModel_Chessboard* m_pFoundBoard = nullptr;  // the current board when the demo board was made
    GameWidget_Chessboard* m_pBoardView = nullptr;
    eng::ui::Button* m_pTrialButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_nPetId = 0;
    std::string m_sOpener;
    bool m_bSheetHeld = false;  // the play sheet was loaded for this dialog
    ClosingGuard m_closing;
};
