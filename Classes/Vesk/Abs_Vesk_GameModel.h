#pragma once
// Base of the game's model: the runtime configuration read from "vesk.cfg",
// the current language and its strings, and a store of named values.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "object/Ref.h"
#include "object/Value.h"

using Vesk_ValueMap = eng::ValueMap;

class Abs_Vesk_GameModel : public eng::Ref {
public:
    Abs_Vesk_GameModel();
    ~Abs_Vesk_GameModel() override;
    Abs_Vesk_GameModel(const Abs_Vesk_GameModel&) = delete;
    Abs_Vesk_GameModel& operator=(const Abs_Vesk_GameModel&) = delete;

    // Game configuration (the base accepts any name and reads nothing).
    virtual bool onLoadCfg(const std::string& name);
    // Reads a framework configuration file into the fields; false when the
    // file cannot be read or is not valid JSON (every field kept).
    virtual bool onVeskCfg(const std::string& name);
    virtual void onLoadGameRecord();
    virtual void onSwitchLangeuage(const std::string& lang);

    // Launch: reads "vesk.cfg", chooses the language and loads its strings.
    // The frame size is not used.
    void loadGameCfg(int frameWidth, int frameHeight);

    // Value store.
    const eng::Value& getValue(const std::string& key, const eng::Value& def) const;
    void setValue(const std::string& key, const eng::Value& value);
    void loadConfig(const std::string& file, bool plist);
    // Keys already present keep their value.
    void addValueMap(const Vesk_ValueMap& values);

    // Language.
    void setLocalLang(const std::string& lang);
    std::string getLocalLang() const;
    // "lng_<lang>_or_<name>" when packaged, else "lng_<lang>_rw_<name>"
    // in the configuration folder of the writable directory.
    std::string getLanguageResPath(const std::string& name, const std::string& lang, bool packaged) const;
    bool loadLanguageRes(const std::string& name, rapidjson::Document& document, bool packaged);
    void addStringRes(const std::string& section, const std::string& key, const std::string& text);
    // A missing or empty string gives def, or the key when def is empty; a
    // key with several texts gives one of them at random.
    std::string getStringRes(const std::string& section, const std::string& key, const std::string& def) const;

    // The defaults, also used where a configured value of 0 would divide.
    static constexpr uint16_t kDefaultDesignWidth = 640;
    static constexpr uint16_t kDefaultDesignHeight = 1136;
    static constexpr uint16_t kDefaultFps = 60;

    uint16_t m_nDesignWidth = kDefaultDesignWidth;
    uint16_t m_nDesignHeight = kDefaultDesignHeight;
    uint16_t m_nDesignMode = 3;
    uint16_t m_nFps = kDefaultFps;
    bool m_bDebug = true;
    bool m_bPhysicsWorld = false;
    std::string m_sLocalLang = "en";
    std::vector<std::string> m_vSupportLang;
    std::string m_sGameCfg = "game.cfg";
    std::string m_sAudioPath = "sound.bundle/";
    std::string m_sSoundExt = ".mp3";
    std::string m_sEffectExt = ".mp3";
    float m_fSoundVolume = 1.0f;
    float m_fEffectVolume = 1.0f;
    int32_t m_nNetChannelID = 0;
    std::vector<std::string> m_vReserved;
    std::map<std::string, std::vector<std::string>> m_map_StringRes;
    Vesk_ValueMap m_map_Value;

private:
    void loadPlistConfig(const std::string& file);
    void readLanguageStrings(const rapidjson::Document& document);
};
