/*
 * Registers the one model object and checks the game configuration file on top of what the
 * framework's model does.
 */
#include "GameData/GameModel.h"

#include <rapidjson/document.h>

#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

GameModel* GameModel::csp_instance = nullptr;

GameModel::GameModel() { csp_instance = this; }

GameModel::~GameModel() {
    if (csp_instance == this) {
        csp_instance = nullptr;
    }
}

bool GameModel::onLoadCfg(const std::string& name) {
    auto* files = eng::FileUtils::getInstance();
    if (name.empty() || !files->isFileExist(name)) {
        ENG_LOG("load game.cfg failure! not find file[%s]", name.c_str());
        return false;
    }
    rapidjson::Document document;
    // Succeeds only when the text parses and its top level is an object; a top-level array gives
    // false. The document is local, so callers receive just the verdict.
    return Vesk_Helper::json_readFromString(files->getStringFromFile(name), document) && document.IsObject();
}

void GameModel::onLoadGameRecord() { Abs_Vesk_GameModel::onLoadGameRecord(); }
