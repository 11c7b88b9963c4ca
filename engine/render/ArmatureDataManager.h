#pragma once
// The registered armature files. Data is keyed by the file's resolved full
// path (so one file registered under two names counts once) and by
// armature name. An armature already made keeps its data after the file is
// removed.

#include "render/ArmatureData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // False + a log line when the file is missing or malformed.
    bool addArmatureFileInfo(const std::string& configFile);
    // Also adds the frames of the sprite sheet (plist with its image).
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath, const std::string& configFile);
    // Loads the image on a worker, then registers on the main thread. The
    // callback gets the progress over all pending asynchronous loads (0..1);
    // the last one always gets 1.0, failures included.
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFile, std::function<void(float)> callback);
    void removeArmatureFileInfo(const std::string& configFile);

    // Null when no armature of that name is registered.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    bool isFileRegistered(const std::string& configFile) const;
    size_t getArmatureCount() const { return m_armatures.size(); }

private:
    ArmatureDataManager() = default;
    struct FileInfo {
        std::vector<std::string> armatures;
        std::vector<std::string> plists;
    };
    void finishAsync(bool ok, const std::function<void(float)>& callback);

    std::map<std::string, FileInfo> m_files;  // by full path
    std::map<std::string, std::shared_ptr<const ArmatureData>> m_armatures;
    std::map<std::string, std::string> m_fileOfArmature;
    int m_asyncTotal = 0;
    int m_asyncDone = 0;
};

}  // namespace eng
