#pragma once
// The level-start dialog: between choosing a level and playing it. It shows
// the level's number, the stars already won on it (each with a short star
// effect), its goal (a target score, the first item goal, or the boss), the
// friends' results beside the box, the current pet (tap it to choose
// another), Play and Close.
//
// The parameter says who opened it: "7" the map (Play jumps to the play
// screen, Close gives the map its top bar back), "-7" the play screen's
// retry (Play restarts the level in place, Close leaves for the map), ""
// the current level from the map, without a boss. Only the text before the
// first "," counts; a first piece that is no number reads as 0 (level 0,
// as a retry).
//
// One closing per dialog: once Play has started the level or the dialog is
// on its way out, further taps, keys and quit requests do nothing.

#include <functional>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Node;
class Sprite;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

class CheckPoint;
class ViewLayout;
class GameWidget_PetAni;
class Shader;

class GameView_LevelInfo : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "GameView_LevelInfo";
    static constexpr const char* kLayoutFile = "LevelInfo.json";
    static constexpr const char* kLanguageSection = "ordinary_level_entrance";
    static constexpr const char* kStarArmatureFile = "common_star_fx_1.ExportJson";
    static constexpr const char* kStarArmature = "common_star_fx_1";
    static constexpr const char* kStarMovement = "1_0_2";
    static constexpr const char* kBossFrame = "icon_nvwu.png";
    static constexpr const char* kPetLabelFrame = "btn_chongwukz1.png";
    // The title is held to this many bytes, cut at a character boundary.
    static constexpr size_t kTitleBytes = 63;
    // Seconds between the star effects.
    static constexpr float kStarDelay = 0.5f;

    // The friends' results on the level, beside the box. The social screens
    // provide it: the maker builds the panel for a level, the layout hook
    // lays out its contents after a size change. Without a maker the panel's
    // place is an empty layer that moves as the panel would.
    struct FriendsPanel {
        std::function<eng::Node*(int level)> make;
        std::function<void(eng::Node* panel, float scale)> resetPos;
    };
    static void setFriendsPanel(FriendsPanel panel);

    VESK_VIEW_CREATE_ME(GameView_LevelInfo)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    void doQuitEvent() override;
    eng::Rect getGuideRect(const std::string& name) override;

    void initRequired();
    void initPetEntrance();

    int getLevel() const { return m_nLevel; }
    int getBossId() const { return m_nBossId; }
    bool isOpenedFromMap() const { return m_bFromMap; }
    bool isClosing() const { return m_bClosing; }
    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    eng::Node* getFriendsPanel() const { return m_pFriendsPanel; }
    eng::ui::Button* getPlayButton() const { return m_pPlayButton; }
    GameWidget_PetAni* getPetFigure() const { return m_pPetAni; }
    // The star effect of place 1 to 3, null where the level has no star.
    eng::Node* getStarEffect(int place) const;

protected:
    explicit GameView_LevelInfo(const std::string& parameter);
    ~GameView_LevelInfo() override;

private:
    friend class Vesk_Mgr_DynamicView;

    // The star effects in their places (null where the layout has none).
    void initStars(eng::Node* const places[3]);
    // The star effects' sequence and the guide check, run on the dialog.
    void startTimeline();
    void startGuides();
    void onPlay();
    void onClose(int edge);
    void closeAction();
    void onPetTap();
    void onPetChosen(int petId);
    // The edge the friends' panel leaves by on Close: downwards in
    // portrait, to the right otherwise.
    int orientationEdge() const;

    Shader* m_pShader = nullptr;
    eng::Node* m_pFriendsPanel = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    eng::ui::Button* m_pPlayButton = nullptr;
    GameWidget_PetAni* m_pPetAni = nullptr;
    eng::Sprite* m_pPetLabel = nullptr;
    CheckPoint* m_pCheckPoint = nullptr;  // the game state's
    int m_nLevel = 0;
    bool m_bFromMap = true;
    int m_nBossId = 0;
    eng::Node* m_pStarFx[3] = {nullptr, nullptr, nullptr};
    bool m_bClosing = false;
    const ViewLayout* m_pBuildLayout = nullptr;  // while the dialog is built
    float m_fGuideDelay = -1.0f;                 // the entrance's length; -1 without a layout
    bool m_bTimelineStarted = false;
};
