/*
 * Keeps one texture per key and loads pictures either at once or through a detached worker thread.
 * The worker reads and decodes, then posts a closing step to the main-thread queue, which makes
 * the texture and runs the callbacks waiting for that path. The texture map and the waiting lists
 * have no lock, so they must be touched on the main thread only. Each asynchronous load counts as
 * pending until its callback is due or the cache is destroyed.
 */
#include "render/TextureCache.h"

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/ImageCodec.h"
#include "render/ResourceFile.h"
#include "render/Texture2D.h"

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace eng {
namespace {
TextureCache* g_cache = nullptr;
std::atomic<int> g_asyncPending{0};
// Raised on the worker threads, hence atomic.
std::atomic<int> g_asyncDecodes{0};
// Main thread: the callbacks waiting for each picture being decoded, by
// full path.
std::map<std::string, std::vector<std::function<void(Texture2D*)>>> g_decoding;
}  // namespace

int TextureCache::pendingAsyncLoads() { return g_asyncPending.load(); }

int TextureCache::asyncDecodeCount() { return g_asyncDecodes.load(); }

TextureCache* TextureCache::getInstance() {
    if (!g_cache) g_cache = new TextureCache();
    Director* director = Director::getInstance();
    // Checked on each call, so a director that holds another cache or none is given this one
    // again.
    if (director->getTextureCache() != g_cache) director->setTextureCache(g_cache);
    return g_cache;
}

void TextureCache::destroyInstance() {
    if (!g_cache) return;
    TextureCache* cache = g_cache;
    g_cache = nullptr;
    // The director must not keep a pointer to the cache that goes.
    Director* director = Director::peekInstance();
    if (director != nullptr && director->getTextureCache() == cache) director->setTextureCache(nullptr);
    // Loads still decoding call nobody back; a later load reads again.
    for (const auto& waiting : g_decoding) g_asyncPending -= static_cast<int>(waiting.second.size());
    // With the lists gone, the closing step of a running worker finds no callbacks, so the loads
    // just subtracted are not subtracted twice.
    g_decoding.clear();
    cache->release();
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyOf(const std::string& keyOrFile) const {
    // The exact key is tried first because a key given with an image need not name a file; only
    // then is it resolved as a file name.
    if (m_textures.count(keyOrFile)) return keyOrFile;
    return FileUtils::getInstance()->fullPathForFilename(keyOrFile);
}

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string full = ResourceFile::existingPath(file);
    if (full.empty()) {
        ENG_LOG_ERROR("TextureCache: file not found [%s]", file.c_str());
        return nullptr;
    }
    auto it = m_textures.find(full);
    if (it != m_textures.end()) return it->second.get();
    Image* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(full)) texture = addImage(image, full);
    image->release();  // a picture that does not decode was logged by the image
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!key.empty()) {
        auto it = m_textures.find(key);
        // The image is not looked at when the key exists, so new pixels under an old key need the
        // old texture removed first.
        if (it != m_textures.end()) return it->second.get();
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->setKey(key);
    if (key.empty()) {
        // Without a key nothing is stored: each call makes a new texture, and the caller must
        // retain it to keep it past the autorelease.
        texture->autorelease();
        return texture;
    }
    // Adopting adds no reference, so a texture used by nobody else has a count of 1, which
    // removeUnusedTextures relies on.
    m_textures[key] = RefPtr<Texture2D>::adopt(texture);  // the cache keeps the creation reference
    return texture;
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback) {
    const std::string full = ResourceFile::existingPath(file);
    // Counted per request, not per picture: three loads of one picture being decoded make 3
    // pending but one decode, and its closing step takes all 3 off.
    ++g_asyncPending;
    if (!full.empty() && m_textures.count(full) != 0) {
        // Posted even though the texture is at hand, so the callback does not run inside this
        // call. The texture is looked up again then, since it may have been removed meanwhile; the
        // callback gets null in that case.
        MainThreadQueue::instance().post([full, callback = std::move(callback)]() {
            --g_asyncPending;
            TextureCache* cache = TextureCache::getInstance();
            auto it = cache->m_textures.find(full);
            if (callback) callback(it != cache->m_textures.end() ? it->second.get() : nullptr);
        });
        return;
    }
    // A missing file's one callback goes with its worker; a picture's wait
    // with the decoding of that picture.
    std::function<void(Texture2D*)> missing;
    if (full.empty()) {
        missing = std::move(callback);
    } else {
        auto waiting = g_decoding.find(full);
        if (waiting != g_decoding.end()) {
            waiting->second.push_back(std::move(callback));
            return;
        }
        // The entry marks the picture as being decoded; later loads of the same path join its list
        // and start no thread.
        g_decoding[full].push_back(std::move(callback));
    }
    // The worker only reads and decodes; textures are made on the main
    // thread, in whatever cache is current then.
    const MainThreadQueue::Ticket work = MainThreadQueue::instance().beginWork();
    // Everything is captured by value because the detached thread outlives this call.
    std::thread([file, full, callback = std::move(missing), work]() {
        const MainThreadQueue::WorkScope scope(work);
        // Shared, so the posted step can take over the pixels without copying them.
        auto decoded = std::make_shared<DecodedImage>();
        bool ok = false;
        std::string error = "file not found";
        if (!full.empty()) {
            ++g_asyncDecodes;
            const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(full);
            ok = ImageCodec::decode(bytes.data(), bytes.size(), decoded.get(), &error);
        }
        MainThreadQueue::instance().post([file, full, callback, decoded, ok, error]() {
            TextureCache* cache = TextureCache::getInstance();
            Texture2D* texture = nullptr;
            auto it = full.empty() ? cache->m_textures.end() : cache->m_textures.find(full);
            // A synchronous load may have cached the picture while the worker ran. That texture is
            // used and the decoded pixels are dropped, so one path never has two textures in the
            // cache.
            if (it != cache->m_textures.end()) {
                texture = it->second.get();
            } else if (ok) {
                Image* image = new Image();
                if (image->initWithRawData(decoded->rgba.data(), decoded->rgba.size(), decoded->width, decoded->height))
                    texture = cache->addImage(image, full);
                image->release();
            } else {
                ENG_LOG_ERROR("TextureCache: cannot load [%s] (%s)", file.c_str(), error.c_str());
            }
            std::vector<std::function<void(Texture2D*)>> callbacks;
            if (full.empty()) {
                callbacks.push_back(callback);
            } else {
                auto waiting = g_decoding.find(full);
                if (waiting != g_decoding.end()) {
                    // The list is taken out before any callback runs, so a callback that asks for
                    // the same picture again does not grow the list being walked.
                    callbacks.swap(waiting->second);
                    g_decoding.erase(waiting);
                }
            }
            // The texture is held while the callbacks run (one may remove
            // it from the cache).
            RefPtr<Texture2D> held(texture);
            for (auto& each : callbacks) {
                // Lowered before the call, so a callback that reads pendingAsyncLoads no longer
                // finds itself counted. An empty callback was counted too and is taken off the
                // same way.
                --g_asyncPending;
                if (each) each(texture);
            }
        });
    }).detach();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(keyOf(key));
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(keyOf(key));
    if (it == m_textures.end()) return;
    m_textures.erase(it);
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            // One match is enough, since each texture is stored under a single key.
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The textures go after the map is empty.
    std::map<std::string, RefPtr<Texture2D>> all;
    all.swap(m_textures);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference. A texture shown by a living SpriteFrame has
        // more, because the frame retains it.
        if (it->second->getReferenceCount() == 1) {
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
