#pragma once
// The game's logic object. Its constructor adds the resource search
// folders. Message 1 (the title screen's version check is done) starts the
// loading step: the game configuration, the asynchronous loads of
// armatures, map pictures and sprite sheets, the sound effects, the level
// points, the jewel effect table and the player state. The first logic
// tick on which every load has reported back adds the hidden tutorial
// overlay and tells the title screen "end_loading".
//
// It keeps, for the rest of the run, what other screens read: the map
// background sprites, the level points and the jewel effect table.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameData/JewelFxTable.h"
#include "GameData/LevelPointTable.h"
#include "Vesk/I_Vesk_GameLogic.h"
#include "object/Ref.h"
#include "object/Vector.h"

class Abs_Vesk_UI_View;
class GameModel;

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

class GameLogic : public I_Vesk_GameLogic, public eng::Ref {
public:
    // One armature of the loading step: its description file and the
    // shared atlas (picture and sheet) it is loaded with.
    struct ArmatureFile {
        std::string file;
        std::string atlasPicture;
        std::string atlasSheet;
    };

    GameLogic();
    ~GameLogic() override;

    void onPause() override;
    void onResume() override;
    // Null is ignored; id 1 loads, id 128 with sub-id 1 is a payment result.
    void onMsg(Vesk_Message* message) override;
    // The end of loading, checked on every logic tick but the first.
    void doRun(float dt) override;
    void doPayResult(Vesk_Message* message) override;
    // "GameView_MainMenu" with "loading"; no first view while a view to
    // open after loading is set (the title screen would start a second
    // loading step).
    std::string getFristViewName() const override;
    std::string getFristViewParameters() const override;

    // The loading step.
    void loadResource();

    // The armature list of the loading step for the model's counts, in
    // request order: "play_ani_%d" for 1 to the piece animation count, then
    // "play_fx_%d" for 1 to the effect count, "play_fx_25" and "play_fx_26",
    // "play_fx_ex_1" to 6 (all under "play_ani.bundle/"), then
    // "mapui.bundle/map_ani%d" for 1 to the map animation count. The piece
    // animations come with the item atlas, the effects with the effect
    // atlas and the map animations with the map atlas.
    static std::vector<ArmatureFile> getArmatureList(const GameModel& model);
    // The same list as names, with how many piece and effect animations
    // lead it (the atlas of an entry follows from its position).
    static std::vector<std::string> makeArmatureNames(const GameModel& model, int& playCount, int& effectCount);
    // The atlas of the entry at index: item atlas for the first playCount
    // entries, effect atlas for the next effectCount, map atlas after.
    static ArmatureFile atlasFor(const std::string& file, size_t index, int playCount, int effectCount);

    // The asynchronous loads; each callback counts its load, failures
    // included, so a missing file never keeps loading waiting.
    void loadArmature(const std::vector<std::string>& files);
    bool loadRes_mapBGImg(const std::vector<std::string>& pictures);
    bool loadRes_plist(const std::vector<std::string>& sheets, const std::string& suffix);
    // Progress over every pending armature load; at 1.0 all are counted.
    void armature_loaded(float progress);
    void loadRes_mapBGImg_cb(eng::Texture2D* texture);
    void loadRes_plist_cb(eng::Texture2D* texture);

    // Reads "pet_map.xml" into the level points.
    void loadLevelXml(const std::string& fileName);
    // The first level point of a level id; null for none.
    LevelPoint* getLevelPoint(int levelId) const;
    const std::vector<std::unique_ptr<LevelPoint>>& getLevelPoints() const { return m_levelPoints.points(); }
    // One sprite per map picture that could be made, in list order, once
    // the last picture has loaded.
    const eng::Vector<eng::Sprite*>& getMapBgSprites() const { return m_vMapBgSprites; }

    // Reads "jewel_fx.txt" into the jewel effect table.
    void loadJewelFxConfigure();
    // A copy of the six values of a piece kind's row: three (x, y) points;
    // empty when the table has no row for the kind.
    std::vector<int> getJewelFxPoints(int key) const;

    bool isLoading() const { return m_bLoading; }
    bool isFirstTickDone() const { return !m_bFirstTick; }

    // The desktop host's way to look at one screen with the game loaded:
    // the view opens when loading has ended, instead of the title screen
    // being told; "" for the normal start. `beforeOpening`, when given,
    // runs at the end of loading just before the view is asked for (the
    // host seeds the generators again there, so what the view deals does
    // not depend on what loading drew).
    static void setViewAfterLoading(const std::string& name, const std::string& parameter,
                                    std::function<void()> beforeOpening = {});

    // How the end of loading makes the tutorial overlay. The overlay's class
    // lives in a screen library above this one, so the application delegate
    // installs these; without a creator no overlay is made.
    struct GuideOverlayFactory {
        // The overlay for a parameter text; null when it fails.
        std::function<Abs_Vesk_UI_View*(const std::string& parameter)> create;
        // Switches the overlay's touch filtering on or off.
        std::function<void(Abs_Vesk_UI_View* overlay, bool on)> setTouchEnable;
    };
    static void setGuideOverlayFactory(GuideOverlayFactory factory);

    // The start-up figure: milliseconds from the start of the process (or
    // from the last markStartupBegin) to the end of loading, logged as
    // "start-up: <ms> ms to the end of loading" when loading ends; -1
    // before that.
    static void markStartupBegin();
    static double getStartupMilliseconds();

    // The one logic object, from its construction to its destruction.
    static GameLogic* csp_instance;

private:
    // All four loads reported back: armatures, map pictures, sheets and
    // level points.
    bool isEverythingLoaded() const;
    void endLoading();
    // Wraps a member callback so that it does nothing once this object
    // has gone (a load may report back after the application ended).
    template <class Arg>
    std::function<void(Arg)> whileAlive(void (GameLogic::*callback)(Arg));

    eng::Vector<eng::Sprite*> m_vMapBgSprites;
    LevelPointTable m_levelPoints;
    std::vector<std::string> m_vMapBgNames;
    int m_nMapBgLoaded = 0;
    std::vector<std::string> m_vArmatureNames;
    int m_nArmatureLoaded = 0;
    std::vector<std::string> m_vPlistNames;
    std::string m_sPlistSuffix;
    int m_nPlistLoaded = 0;
    bool m_bFirstTick = true;
    bool m_bLoading = false;
    JewelFxTable m_jewelFx;
    int m_nPlayAniCount = 0;
    int m_nEffectAniCount = 0;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
