#pragma once
// The game's model: the framework's configuration and language strings,
// plus the game configuration file named in "vesk.cfg".

#include <string>

#include "Vesk/Abs_Vesk_GameModel.h"

class GameModel : public Abs_Vesk_GameModel {
public:
    GameModel();
    ~GameModel() override;

    // Reads the game configuration file (JSON); false, with one log line,
    // when it is missing or malformed.
    bool onLoadCfg(const std::string& name) override;
    void onLoadGameRecord() override;

    // The one model, from its construction until the application object
    // deletes it.
    static GameModel* csp_instance;
};
