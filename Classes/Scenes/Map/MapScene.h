#pragma once
// The level map: a vertically scrolling picture of the world on which
// every level is a button, the player's head icon stands at the level being
// played, friends' pictures stand on their levels and the feature buttons
// sit around the edge. The title screen opens it with "mainmenu", a level
// ends on it, and from it the player opens the level-start dialog or, for
// a level whose hidden level is not done, the hidden-level entrance.
//
// Parameter: "mainmenu" (from the title screen: the first-purchase offer
// at every fifth arrival until a purchase is made), "" (after a level),
// "hide_<level>_<won>" (after a hidden level: its result opens),
// "isGoRankingListScene_<n>" (n 1: the ladder screen opens) or
// "dream_true" (the dream entrance opens and the dream run ends).
//
// The map's code is split by topic: MapScene.cpp (building, touch, the
// choice of a level, the start position, scrolling and resizing),
// MapScene_Friends.cpp (the friends' picture stacks), MapScene_Menu.cpp
// (feature buttons, badges, bars and notification handlers) and
// MapScene_Unlock.cpp (the unlock sequence and the decorations).

#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "ui/Widget.h"
#include "ui/extension/ScrollView.h"

namespace eng {
class Armature;
class Layer;
class Node;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class buttonSprite;
class ImageSprite;
class PetNode;
class RankingListScene;
class Shader;
class UpMenuLayer;

class MapScene : public Abs_Vesk_UI_View, public eng::extension::ScrollViewDelegate {
public:
    static constexpr const char* kViewName = "MapScene";
    static constexpr const char* kLayoutFile = "MapScene.json";
    static constexpr const char* kDecorationFile = "map_ani.xml";
    // A touch that moves this far vertically is a drag, not a tap.
    static constexpr float kMoveThreshold = 10.0f;
    // The scroll content reaches this far above the top level's point.
    static constexpr float kAboveTop = 550.0f;
    // The stored count of arrivals from the title screen; the offer opens
    // at every multiple of kFirstBuyEvery.
    static constexpr const char* kFirstBuyCountKey = "m_sIsCanFirstBuyView";
    static constexpr int kFirstBuyEvery = 5;
    // The unlock sequence: the head icon's move, the pause before the
    // button opens, the effect's time to the finish, the dialog after the
    // finish and the touch block.
    static constexpr float kHeadMoveSeconds = 0.5f;
    static constexpr float kBeforeUnlockSeconds = 0.5f;
    static constexpr float kEffectSeconds = 0.95f;
    static constexpr float kDialogAfterFinishSeconds = 0.4f;
    static constexpr float kUnlockBlockSeconds = 2.45f;
    // The level where pet 6 waits frozen, and its show.
    static constexpr int kPetLevel = 31;
    static constexpr int kPetId = 6;
    static constexpr float kPetFlightSeconds = 1.0f;
    static constexpr float kPetShowSeconds = 5.0f;
    static constexpr float kPetScaleTall = 1.8f;
    static constexpr float kPetScaleWide = 1.0f;
    // The feature buttons' opening levels (the current level must exceed
    // these; the ladder opens at 13, the pet house at 11 with its hidden
    // level played, or at 12).
    static constexpr int kTasksAbove = 6;
    static constexpr int kPetHouseAt = 11;
    static constexpr int kLadderAbove = 12;
    static constexpr int kLadderOpensAt = 13;
    static constexpr int kDreamAbove = 16;

    VESK_VIEW_CREATE_ME(MapScene)
    // The map that is alive, or null.
    static MapScene* getInstace();

    ~MapScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    eng::Rect getGuideRect(const std::string& name) override;
    bool doGuideButtonAction() override;
    void scrollViewDidScroll(eng::extension::ScrollView* view) override;
    void scrollViewDidZoom(eng::extension::ScrollView* view) override;

    // ---- levels (MapScene.cpp)
    void choiceLevel(eng::Node* node, int level);
    // The level whose button holds the point (world space), or -1.
    int getChoiceIndex(const eng::Vec2& point);
    void setUnlockPos();
    void setAniVibsible(bool visible);
    void setAniPos(const eng::Vec2& point);
    static eng::Vec2 pointConversion(const eng::Node* node, const eng::Vec2& point);
    void createTopMaskLayer(float seconds);
    void resetPose(float width, float height);
    static std::string inttostr(int n);

    // ---- friends' pictures (MapScene_Friends.cpp)
    void addImageSprite();
    void selImageSprite(const eng::Vec2& point);
    void fbConnectCallBack(const std::string& payload);
    void getFriendCallBack(const std::string& payload);

    // ---- menu, badges and handlers (MapScene_Menu.cpp)
    void showBar(const std::string& payload);
    void hideBar(const std::string& payload);
    void overWriteData(const std::string& payload);
    void goRankingListScene(const std::string& payload);
    void hideLevelContinue(const std::string& payload);
    void addTaskRedDotIcon(const std::string& payload);
    void addAchievementRedDotIcon(const std::string& payload);
    void goDreamGame(const std::string& payload);
    void showRatingAlert();
    // Whether the pet house is open for the current level.
    static bool isPetHouseOpen();

    // ---- the unlock sequence and the decorations (MapScene_Unlock.cpp)
    void moveSprite(float seconds);
    void unLockTrue();
    void initBgAni();

    // ---- what the map shows (read by tests and the guide)
    int getCurrentLevel() const { return m_nCurrentLevel; }
    bool isUnlockPending() const { return m_bUnlockPending; }
    bool isTouchEnabledOnMap() const { return m_bTouchEnabled; }
    int getRankingFlag() const { return m_nRankingFlag; }
    const std::vector<buttonSprite*>& getButtons() const { return m_vButtons; }
    const std::vector<ImageSprite*>& getImageSprites() const { return m_vImageSprites; }
    const std::vector<eng::Sprite*>& getBackgrounds() const { return m_vBackgrounds; }
    const std::vector<eng::Armature*>& getDecorations() const { return m_vDecorations; }
    eng::extension::ScrollView* getScrollView() const { return m_pScrollView; }
    eng::Layer* getMapLayer() const { return m_pMapLayer; }
    eng::Sprite* getHeadIcon() const { return m_pHeadIcon; }
    eng::Armature* getLevelMarker() const { return m_pLevelMarker; }
    UpMenuLayer* getTopBar() const { return m_pTopBar; }
    eng::Node* getMenuPanel() const { return m_pMenuPanel; }
    RankingListScene* getLadderScreen() const { return m_pLadderScreen; }
    PetNode* getLevelPet() const { return m_pLevelPet; }
    Shader* getLevelBlocker() const { return m_pLevelBlocker; }
    eng::Armature* getUnlockEffect() const { return m_pUnlockEffect; }
    float getPortraitRatio() const { return m_fPortraitRatio; }
    float getLandscapeRatio() const { return m_fLandscapeRatio; }
    float getMapTop() const { return m_fMapTop; }
    // The feature buttons by name: "settings", "friends", "achievements",
    // "pethouse", "tasks", "ladder", "dream", "shop"; null when not shown.
    eng::ui::Button* getFeatureButton(const std::string& name) const;
    // The badge on a feature button, or null.
    static eng::Sprite* badgeOf(const eng::Node* button);

protected:
    explicit MapScene(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;

    // Building (MapScene.cpp).
    void buildBackground();
    void buildHeadIcon();
    void buildScrollView();
    void buildLevelButtons();
    void addParticles();
    void showPetSuggestion();
    void recordRatio();
    // The box of a node of the map layer in the scroll view's space: its
    // position with the current vertical offset, less its anchor.
    eng::Rect scrolledBox(const eng::Node* node) const;
    // Feature buttons (MapScene_Menu.cpp).
    void buildFeatureButtons();
    void addDueBadges();
    void onFeatureButton(eng::ui::Button* button, eng::ui::Widget::TouchEventType type);
    void openSettings(bool withBadgeCallback);
    void showLockedNotice(int level);
    void openBadgedWindow(const std::string& name);
    void removeBadgeWhenDone(int type, eng::Sprite*& badge);
    void addKeptBadge(int type, eng::ui::Button* button, eng::Sprite*& badge);
    void placeTopBar();
    // Unlock (MapScene_Unlock.cpp).
    void finishUnlock(buttonSprite* button);
    void startPetShow();
    void endPetShow();
    static std::vector<std::pair<eng::Vec2, std::string>> parseDecorations(const std::string& text, int& errorId);

    // Nodes of the tree (the tree owns them).
    std::vector<eng::Sprite*> m_vBackgrounds;
    std::vector<buttonSprite*> m_vButtons;
    std::vector<ImageSprite*> m_vImageSprites;
    std::vector<eng::Armature*> m_vDecorations;
    eng::Armature* m_pLevelMarker = nullptr;
    eng::extension::ScrollView* m_pScrollView = nullptr;
    eng::Layer* m_pMapLayer = nullptr;
    eng::Sprite* m_pHeadIcon = nullptr;
    eng::Sprite* m_pPlayerPicture = nullptr;
    UpMenuLayer* m_pTopBar = nullptr;
    eng::Node* m_pMenuPanel = nullptr;
    eng::ui::Button* m_pSettingsButton = nullptr;
    eng::ui::Button* m_pFriendsButton = nullptr;
    eng::ui::Button* m_pAchieveButton = nullptr;
    eng::ui::Button* m_pPetHouseButton = nullptr;
    eng::ui::Button* m_pTasksButton = nullptr;
    eng::ui::Button* m_pLadderButton = nullptr;
    eng::ui::Button* m_pDreamButton = nullptr;
    eng::ui::Button* m_pShopButton = nullptr;
    eng::Sprite* m_pSettingsBadge = nullptr;
    eng::Sprite* m_pAchieveBadge = nullptr;
    eng::Sprite* m_pTasksBadge = nullptr;
    eng::Sprite* m_pFriendsBadge = nullptr;
    RankingListScene* m_pLadderScreen = nullptr;
    eng::Armature* m_pUnlockEffect = nullptr;
    Shader* m_pLevelBlocker = nullptr;
    PetNode* m_pLevelPet = nullptr;

    float m_fTouchStartY = 0.0f;
    bool m_bMoved = false;
    bool m_bTouchEnabled = true;
    int m_nCurrentLevel = 1;
    bool m_bUnlockPending = false;
    float m_fPortraitRatio = 0.0f;
    float m_fLandscapeRatio = 0.0f;
    float m_fMapWidth = 0.0f;
    float m_fMapTop = 0.0f;
    int m_nRankingFlag = 0;
    std::string m_sHideResult;
    bool m_bHideResult = false;
    bool m_bOpenDream = false;
    std::string m_sParam;

    static MapScene* s_pInstance;
};
