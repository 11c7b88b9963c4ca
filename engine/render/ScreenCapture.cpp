/*
 * Saves the drawn frame as an image. capture only resolves the path and queues a task on the
 * renderer; after the draw, writeCapture asks the frame source for pixels and saves them, and the
 * task reports the outcome to the callback. The source and the failure flag are read when the task
 * runs, so a change made after capture still affects a queued one.
 */
#include "render/ScreenCapture.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/Renderer.h"
#include "platform/FileUtils.h"
#include "render/Image.h"

namespace eng {
namespace {
ScreenCapture::FrameSource g_source;
bool g_forceFailure = false;

bool writeCapture(const std::string& path) {
    if (g_forceFailure) return false;
    int width = 1, height = 1;
    std::vector<uint8_t> rgba = {0, 0, 0, 255};
    // Without a source the single opaque black pixel above is saved; a source that returns false
    // fails the capture.
    if (g_source && !g_source(&width, &height, &rgba)) return false;
    Image* image = new Image();
    const bool ok = image->initWithRawData(rgba.data(), rgba.size(), width, height) && image->saveToFile(path);
    image->release();
    return ok;
}
}  // namespace

void ScreenCapture::setFrameSource(FrameSource source) { g_source = std::move(source); }

void ScreenCapture::setForcedFailure(bool fail) { g_forceFailure = fail; }

void ScreenCapture::capture(const std::function<void(bool, const std::string&)>& callback,
                            const std::string& filename) {
    const std::string path =
        !filename.empty() && filename[0] == '/' ? filename : FileUtils::getInstance()->getWritablePath() + filename;
    // Callback and path are captured by value because the task may run after this call has
    // returned.
    Director::getInstance()->getRenderer()->runAfterDraw([callback, path]() {
        const bool ok = writeCapture(path);
        if (!ok) ENG_LOG_ERROR("captureScreen: cannot write [%s]", path.c_str());
        if (callback) callback(ok, path);
    });
}

namespace utils {
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename) {
    ScreenCapture::capture(afterCaptured, filename);
}
}  // namespace utils

}  // namespace eng
