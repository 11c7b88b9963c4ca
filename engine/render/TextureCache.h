#pragma once
// Textures by key: the full path of the file they were loaded from, or the
// key given with an image. The cache retains its textures.

#include "object/Ref.h"
#include "object/RefPtr.h"

#include <functional>
#include <map>
#include <string>

namespace eng {

class Image;
class Texture2D;

class TextureCache : public Ref {
public:
    // The cache of the director (installed on first use).
    static TextureCache* getInstance();
    // Drops every texture and the instance.
    static void destroyInstance();

    // Loads (or finds) the texture of a file; null + a log line when the
    // file is missing or no picture.
    Texture2D* addImage(const std::string& file);
    // A texture made from an image under a key; an existing key wins.
    Texture2D* addImage(Image* image, const std::string& key);
    // Decodes on a worker thread; the callback always runs on the main
    // thread (the main-thread queue), with null on failure. Called on the
    // main thread. A picture already in the cache is not read again, and
    // loads of a picture whose decoding is under way wait for that one
    // (their callbacks run in the order asked).
    void addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback);
    // Loads whose callback has not run yet.
    static int pendingAsyncLoads();
    // Pictures the asynchronous loads have read and decoded so far.
    static int asyncDecodeCount();

    // By key, file name or full path; null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Drops the textures nothing else retains.
    void removeUnusedTextures();
    size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache() override;
    std::string keyOf(const std::string& keyOrFile) const;

    std::map<std::string, RefPtr<Texture2D>> m_textures;
};

}  // namespace eng
