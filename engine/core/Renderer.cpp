#include "core/Renderer.h"

#include <algorithm>
#include <utility>

#include "base/Check.h"
#include "core/GLView.h"

namespace eng {

Renderer* Renderer::create() {
    auto* renderer = new Renderer();
    renderer->autorelease();
    return renderer;
}

void Renderer::addCommand(const CustomCommand& command) { m_queue.push_back(command); }

void Renderer::render() {
    m_records.clear();
    m_clipStack.clear();
    std::vector<CustomCommand> queue;
    queue.swap(m_queue);
    std::stable_sort(queue.begin(), queue.end(), [](const CustomCommand& a, const CustomCommand& b) {
        return a.getGlobalZOrder() < b.getGlobalZOrder();
    });
    for (const CustomCommand& command : queue) {
        if (command.func) {
            command.func();
        }
    }
    if (!ENG_CHECK(m_clipStack.empty(), "%zu clip rectangles left pushed after the render", m_clipStack.size())) {
        m_clipStack.clear();
    }
    ++m_renderCount;
    std::vector<std::function<void()>> after;
    after.swap(m_afterDraw);
    for (auto& fn : after) {
        fn();
    }
}

void Renderer::record(DrawRecord record) {
    if (!m_recording) {
        return;
    }
    record.clipped = currentClip(&record.clipRect);
    if (!record.clipped) {
        record.clipRect = Rect::ZERO;
    }
    m_records.push_back(std::move(record));
}

void Renderer::pushClipRect(const Rect& worldRect) { m_clipStack.push_back(worldRect); }

void Renderer::popClipRect() {
    if (!ENG_CHECK(!m_clipStack.empty(), "popClipRect without a pushed rectangle")) {
        return;
    }
    m_clipStack.pop_back();
}

bool Renderer::currentClip(Rect* out) const {
    bool clipped = false;
    Rect clip;
    if (m_glView && m_glView->isScissorEnabled()) {
        clip = m_glView->getScissorRect();
        clipped = true;
    }
    for (const Rect& r : m_clipStack) {
        clip = clipped ? clip.intersection(r) : r;
        clipped = true;
    }
    if (clipped && out) {
        *out = clip;
    }
    return clipped;
}

void Renderer::runAfterDraw(std::function<void()> fn) {
    if (fn) {
        m_afterDraw.push_back(std::move(fn));
    }
}

std::vector<DrawRecord> Renderer::findRecords(const std::string& kind) const {
    std::vector<DrawRecord> result;
    std::copy_if(m_records.begin(), m_records.end(), std::back_inserter(result),
                 [&](const DrawRecord& r) { return r.kind == kind; });
    return result;
}

std::vector<DrawRecord> Renderer::findRecordsByName(const std::string& nodeName) const {
    std::vector<DrawRecord> result;
    std::copy_if(m_records.begin(), m_records.end(), std::back_inserter(result),
                 [&](const DrawRecord& r) { return r.nodeName == nodeName; });
    return result;
}

}  // namespace eng
