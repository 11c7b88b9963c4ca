/*
 * Registers armature files and hands out their data by armature name. Adding a file resolves its
 * path, takes its sprite sheet, parses the text and then fills three maps that must change
 * together: what a file brought, the data by name, and which file owns each name. Removal uses
 * them to undo just what the file still owns. Asynchronous adds load the picture first and then
 * take the same synchronous route, with two counters for the progress. Nothing is locked, so calls
 * belong on the main thread.
 */
#include "render/ArmatureDataManager.h"

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "platform/FileUtils.h"
#include "render/ResourceFile.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

#include <algorithm>

namespace eng {
namespace {
ArmatureDataManager* g_instance = nullptr;

// Cuts the directory first, so a dot in a folder name is not taken for the extension:
// "a.b/hero.ExportJson" gives "hero".
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance) g_instance = new ArmatureDataManager();
    return g_instance;
}

void ArmatureDataManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFile) {
    return addArmatureFileInfo("", "", configFile);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFile) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = ResourceFile::existingPath(configFile);
    if (full.empty()) {
        ENG_LOG("ArmatureDataManager: file not found [%s]", configFile.c_str());
        return false;
    }
    // Comes before the test for a registered file, so a later call can bring another sheet to a
    // known file. Each plist listed stands for one successful add to the cache, which removal
    // gives back. A sheet that fails does not stop the data from loading.
    if (!plistPath.empty()) {
        // The file is one user of its sheet, however often it is added.
        FileInfo& known = m_files[full];
        if (std::find(known.plists.begin(), known.plists.end(), plistPath) == known.plists.end() &&
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath))
            known.plists.push_back(plistPath);
    }
    if (!m_files[full].armatures.empty()) return true;  // already registered under another name
    std::vector<std::shared_ptr<ArmatureData>> parsed;
    std::string error;
    if (!ArmatureData::parseExportJson(fu->getStringFromFile(full), baseName(full), &parsed, &error)) {
        ENG_LOG("ArmatureDataManager: bad file [%s]: %s", configFile.c_str(), error.c_str());
        // The lookups above created this entry. It stays if it holds a sheet, so that removal can
        // still release that; its empty armature list lets a later add parse again.
        if (m_files[full].plists.empty()) m_files.erase(full);
        return false;
    }
    for (const auto& data : parsed) {
        // A later file with the same armature name takes over both the data and the ownership.
        m_armatures[data->name] = data;
        m_fileOfArmature[data->name] = full;
        m_files[full].armatures.push_back(data->name);
    }
    return true;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFile, std::function<void(float)> callback) {
    ++m_asyncTotal;
    // Captures copies because it runs after this call has returned, and asks for the instance
    // again because the old one may have been destroyed by then.
    auto finish = [imagePath, plistPath, configFile, callback]() {
        ArmatureDataManager* self = ArmatureDataManager::getInstance();
        self->finishAsync(self->addArmatureFileInfo(imagePath, plistPath, configFile), callback);
    };
    if (imagePath.empty()) {
        MainThreadQueue::instance().post(finish);
        return;
    }
    // A sheet picture that failed to load was logged by the texture cache;
    // the data is still registered, without the sheet's frames, so that the
    // picture is not tried (and logged) a second time.
    TextureCache::getInstance()->addImageAsync(imagePath, [finish, configFile, callback](Texture2D* texture) {
        if (texture) {
            finish();
            return;
        }
        ArmatureDataManager* self = ArmatureDataManager::getInstance();
        self->finishAsync(self->addArmatureFileInfo(configFile), callback);
    });
}

void ArmatureDataManager::finishAsync(bool ok, const std::function<void(float)>& callback) {
    (void)ok;  // a failure logged already; it still counts as done
    ++m_asyncDone;
    // The total is 0 when the manager was recreated during the load. Progress can also fall: 1 of
    // 2 done gives 0.5, and after three more requests the next one gives 2/5 = 0.4.
    float progress = m_asyncTotal > 0 ? static_cast<float>(m_asyncDone) / static_cast<float>(m_asyncTotal) : 1.0f;
    if (m_asyncDone >= m_asyncTotal) {
        progress = 1.0f;
        // Reset before the callback, so that a load started inside it opens a new batch.
        m_asyncDone = m_asyncTotal = 0;
    }
    if (callback) callback(progress);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFile) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(configFile);
    auto it = m_files.find(full);
    if (it == m_files.end()) return;
    // A copy, since the erase destroys the entry while its lists are still needed.
    const FileInfo info = it->second;
    m_files.erase(it);
    for (const std::string& name : info.armatures) {
        auto owner = m_fileOfArmature.find(name);
        // Skips names that another file has taken over since.
        if (owner == m_fileOfArmature.end() || owner->second != full) continue;
        m_fileOfArmature.erase(owner);
        m_armatures.erase(name);
    }
    // Another file that uses the same sheet keeps it: the cache counts them.
    for (const std::string& plist : info.plists) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
}

// The caller shares ownership, so raw pointers into the data hold while it keeps the result.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

bool ArmatureDataManager::isFileRegistered(const std::string& configFile) const {
    return m_files.count(FileUtils::getInstance()->fullPathForFilename(configFile)) != 0;
}

}  // namespace eng
