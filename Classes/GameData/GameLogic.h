#pragma once
// The game's logic object. Its constructor adds the resource search
// folders; message 1 (the title screen's version check is done) starts the
// loading step; when it has finished, the title screen is told
// "end_loading". It keeps, for the rest of the run, the tables other
// screens read: the jewel effect table.

#include <string>
#include <vector>

#include "GameData/JewelFxTable.h"
#include "Vesk/I_Vesk_GameLogic.h"
#include "object/Ref.h"

class GameModel;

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
    void doRun(float dt) override;
    void doPayResult(Vesk_Message* message) override;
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

    // Reads "jewel_fx.txt" into the jewel effect table.
    void loadJewelFxConfigure();
    // A copy of the six values of a piece kind's row: three (x, y) points;
    // empty when the table has no row for the kind.
    std::vector<int> getJewelFxPoints(int key) const;

    bool isLoaded() const { return m_bLoaded; }
    bool isLoadingEnded() const { return m_bLoadingEnded; }

    // The one logic object, from its construction to its destruction.
    static GameLogic* csp_instance;

private:
    JewelFxTable m_jewelFx;
    bool m_bLoaded = false;
    bool m_bLoadingEnded = false;
};
