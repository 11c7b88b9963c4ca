/*
 * Turns a text of timed events into injected touches and back presses, frame by frame. Parsing
 * checks a line at a time, sorts the events by time and hands over a fresh script only when all
 * lines are good. Feeding then walks the sorted list with an index that never goes back, keeping
 * two short lists of touches that are still down: drags in progress and taps waiting to be lifted.
 * One touch id is shared by all of them, so a new touch starts only when both lists are empty.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/Log.h"
#include "core/InputInjector.h"
#include "platform/FileUtils.h"

namespace orbis {

namespace {

constexpr double kDefaultDragSeconds = 0.2;
// Touch id of scripted input (the mouse's, in a window).
constexpr int kTouchId = 0;

bool finite(double v) { return std::isfinite(v); }

}  // namespace

bool InputScript::parse(const std::string& text, InputScript* out, std::string* error) {
    std::vector<Event> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures the line counter by reference, so the message names the line being read when it is
    // called. It returns false so that a caller can report and leave in one statement.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        const size_t hash = line.find('#');
        // Cut before parsing, so a comment may also follow an event on the same line.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string kind;
        Event e;
        e.line = number;
        if (!(in >> e.time)) {
            std::string rest;
            // The failed read left the stream in an error state. Clearing it lets the next read
            // tell a blank line from one with other text in it.
            in.clear();
            if (in >> rest) return fail("starts with no time");
            continue;  // blank
        }
        if (!finite(e.time) || e.time < 0) return fail("the time must be zero or more seconds");
        if (!(in >> kind)) return fail("no event after the time");
        if (kind == "tap") {
            e.kind = Kind::Tap;
            if (!(in >> e.x >> e.y)) return fail("tap needs x y");
        } else if (kind == "drag") {
            e.kind = Kind::Drag;
            if (!(in >> e.x >> e.y >> e.toX >> e.toY)) return fail("drag needs x1 y1 x2 y2 [seconds]");
            // A failed read may have set the duration to 0, so the default is written after it.
            // The stream is cleared so that the check for extra words below still works.
            if (!(in >> e.duration)) {
                e.duration = kDefaultDragSeconds;
                in.clear();
            }
            if (!finite(e.duration) || e.duration < 0) return fail("a drag lasts zero or more seconds");
        } else if (kind == "back") {
            e.kind = Kind::Back;
        } else {
            return fail("unknown event [" + kind + "]");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected [" + extra + "]");
        // Runs for all kinds: a tap leaves its end point at 0 and a back press leaves both points
        // at 0, which pass.
        if (!finite(e.x) || !finite(e.y) || !finite(e.toX) || !finite(e.toY)) return fail("points must be numbers");
        events.push_back(e);
    }
    // Stable, so events with the same time keep their order in the text.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    *out = InputScript();
    // Reached only when all lines parsed; on a failure *out keeps what it held.
    out->m_events = std::move(events);
    return true;
}

bool InputScript::load(const std::string& path, InputScript* out) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        ENG_LOG("input script [%s] not found", path.c_str());
        return false;
    }
    std::string error;
    if (!parse(files->getStringFromFile(path), out, &error)) {
        ENG_LOG("input script [%s]: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The index alone is not enough: the last tap or drag may have gone down and still need its lift.
bool InputScript::finished() const { return m_next >= m_events.size() && m_drags.empty() && m_tapsToLift.empty(); }

void InputScript::feed(double now, eng::InputInjector* input) {
    using eng::Coords;
    // Lifts come first, so a tap from the previous feed is up before a new touch can start in this
    // one.
    for (const Event& tap : m_tapsToLift) input->injectTouchEnded(kTouchId, tap.x, tap.y, Coords::Frame);
    m_tapsToLift.clear();
    for (auto it = m_drags.begin(); it != m_drags.end();) {
        // A drag due at 1.0 s for 0.4 s has t = 0.25 at 1.1 s, so from y 1000 to y 300 it is at
        // 825. Zero duration skips the division and ends at once.
        const double t = it->duration > 0 ? std::min(1.0, (now - it->time) / it->duration) : 1.0;
        const auto x = static_cast<float>(it->x + (it->toX - it->x) * t);
        const auto y = static_cast<float>(it->y + (it->toY - it->y) * t);
        input->injectTouchMoved(kTouchId, x, y, Coords::Frame);
        if (t >= 1.0) {
            input->injectTouchEnded(kTouchId, x, y, Coords::Frame);
            it = m_drags.erase(it);
        } else {
            ++it;
        }
    }
    // Several events may be due in one frame. A break leaves the index on the waiting event, so it
    // is tried again next frame and nothing behind it overtakes it.
    while (m_next < m_events.size() && m_events[m_next].time <= now) {
        // One touch at a time: the next waits while one is down.
        const bool touching = !m_drags.empty() || !m_tapsToLift.empty();
        if (touching && m_events[m_next].kind != Kind::Back) break;
        const Event& e = m_events[m_next++];
        switch (e.kind) {
        case Kind::Tap:
            input->injectTouchBegan(kTouchId, e.x, e.y, Coords::Frame);
            m_tapsToLift.push_back(e);
            break;
        case Kind::Drag:
            input->injectTouchBegan(kTouchId, e.x, e.y, Coords::Frame);
            m_drags.push_back(e);
            break;
        case Kind::Back:
            input->pressBack();
            break;
        }
    }
}

}  // namespace orbis
