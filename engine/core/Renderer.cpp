/*
 * Turns queued commands into the frame's display list. Each entry of m_queue points by index at a
 * stored function or a pre-filled record; render() takes the queue, sorts it, then calls the
 * function or swaps the record into m_records. Functions may push and pop clip rectangles or call
 * record() as they run, so the clip a record gets depends on its place in the sorted order.
 */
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

void Renderer::addCommand(const CustomCommand& command) {
    // The index is the function's future position, so it must be read before the push_back below:
    // the third function gets 2 with the kFunction bit set.
    m_queue.push_back(Queued{command.getGlobalZOrder(), static_cast<uint32_t>(m_queue.size()),
                             static_cast<uint32_t>(m_functions.size()) | kFunction});
    m_functions.push_back(command.func);
}

DrawRecord& Renderer::addRecordCommand(float globalZOrder) {
    // Grows only when every stored record is in use this frame; otherwise an old one is handed out
    // again.
    if (m_pendingCount == m_pending.size()) {
        m_pending.emplace_back();
    }
    m_queue.push_back(
        Queued{globalZOrder, static_cast<uint32_t>(m_queue.size()), static_cast<uint32_t>(m_pendingCount)});
    return m_pending[m_pendingCount++];
}

void Renderer::clearQueue() {
    m_queue.clear();
    m_functions.clear();
    m_pendingCount = 0;
}

DrawRecord& Renderer::nextRecord() {
    if (m_recordCount == m_records.size()) {
        m_records.emplace_back();
    }
    return m_records[m_recordCount++];
}

void Renderer::render() {
    m_recordCount = 0;
    m_clipStack.clear();
    // A command may queue more: they wait for the next frame.
    std::vector<Queued> queue;
    queue.swap(m_queue);
    std::vector<std::function<void()>> functions;
    functions.swap(m_functions);
    const size_t pendingCount = m_pendingCount;
    // std::sort is not stable, so the sequence number breaks ties: z-orders 0, 1, 0 queued in that
    // order run as first, third, second.
    const auto before = [](const Queued& a, const Queued& b) {
        return a.globalZOrder < b.globalZOrder || (!(b.globalZOrder < a.globalZOrder) && a.sequence < b.sequence);
    };
    // A queue that is already in order skips the sort.
    if (!std::is_sorted(queue.begin(), queue.end(), before)) {
        std::sort(queue.begin(), queue.end(), before);
    }
    for (const Queued& command : queue) {
        if (command.index & kFunction) {
            const std::function<void()>& fn = functions[command.index & ~kFunction];
            if (fn) {
                fn();
            }
        } else if (m_recording) {
            DrawRecord& record = m_pending[command.index];
            // The clip is read when the command runs, not when it was queued, because earlier
            // functions in this loop set it up.
            record.clipped = currentClip(&record.clipRect);
            if (!record.clipped) {
                record.clipRect = Rect::ZERO;
            }
            swap(nextRecord(), record);
        }
    }
    // Drops entries left from a longer previous frame; with recording off, this empties the list
    // unless it was switched during the pass.
    m_records.resize(m_recordCount);
    // Records queued by the commands move to the front for the next frame.
    for (size_t i = pendingCount; i < m_pendingCount; ++i) {
        // With 3 records taken at the start and 5 now, entries 3 and 4 move to 0 and 1, the count
        // becomes 2, and the new commands' indices drop by 3 to match.
        swap(m_pending[i - pendingCount], m_pending[i]);
    }
    m_pendingCount -= pendingCount;
    for (Queued& command : m_queue) {
        if (!(command.index & kFunction)) {
            command.index -= static_cast<uint32_t>(pendingCount);
        }
    }
    // Pushes and pops must balance within one render; leftovers are reported and dropped.
    if (!ENG_CHECK(m_clipStack.empty(), "%zu clip rectangles left pushed after the render", m_clipStack.size())) {
        m_clipStack.clear();
    }
    ++m_renderCount;
    // The storage is kept for the next frame unless commands queued more.
    if (m_queue.empty()) {
        queue.clear();
        m_queue.swap(queue);
    }
    if (m_functions.empty()) {
        functions.clear();
        m_functions.swap(functions);
    }
    std::vector<std::function<void()>> after;
    // Swapped out first, so a callback that registers another one leaves it for the next render.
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
    nextRecord() = std::move(record);
}

void Renderer::pushClipRect(const Rect& worldRect) { m_clipStack.push_back(worldRect); }

void Renderer::popClipRect() {
    if (!ENG_CHECK(!m_clipStack.empty(), "popClipRect without a pushed rectangle")) {
        return;
    }
    m_clipStack.pop_back();
}

bool Renderer::currentClip(Rect* out) const {
    // The first active rectangle is taken as it is, since intersecting it with the empty default
    // would leave nothing; later ones narrow it.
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

// Returns copies, which stay usable after the next render rewrites m_records.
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
