/*
 * Moves a playhead through one movement and reports what it passes to a sink. The play calls
 * choose a movement and reset the state through start; step then adds the time and emits START,
 * frame events and completions in order. Handlers may change playback in the middle of a step, so
 * each change raises m_generation, and step returns as soon as the number differs from the one it
 * began with. Movements are held as raw pointers into the AnimationData, which must outlive their
 * use here.
 */
#include "render/ArmatureTimeline.h"

#include <cmath>

namespace eng {
namespace {
// getCurrentMovementID returns a reference, so the empty answer needs an object that outlives the
// call.
const std::string kEmpty;
// A step never reports more than this many loops (a huge dt).
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

void ArmatureTimeline::setAnimation(const AnimationData* animation) {
    m_animation = animation;
    m_movement = nullptr;
    m_playing = m_paused = m_complete = m_startPending = false;
    m_list.clear();
    m_deferred = Deferred();
    ++m_generation;
}

// Leaves m_list to the callers. The -1 in m_lastFrameSeen makes frame 0 count as new, and START
// waits for step because there is no sink here.
void ArmatureTimeline::start(const MovementData* movement, int durationTo, int loop) {
    m_movement = movement;
    m_loop = loop < 0 ? movement->loop : loop > 0;
    m_durationTo = durationTo < 0 ? movement->durationTo : durationTo;
    m_frame = 0.0f;
    m_lastFrameSeen = -1;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    m_startPending = true;
    ++m_generation;
}

// The kept movement replaces an earlier one, so the latest call wins. play then returns true
// although nothing has started yet.
bool ArmatureTimeline::deferWhileListGoesOn(const MovementData* movement, int durationTo, int loop) {
    if (!m_listHolds) return false;
    m_deferred = Deferred{movement, durationTo, loop};
    return true;
}

bool ArmatureTimeline::play(const std::string& movement, int durationTo, int loop) {
    const MovementData* m = m_animation ? m_animation->getMovement(movement) : nullptr;
    if (!m) return false;
    if (deferWhileListGoesOn(m, durationTo, loop)) return true;
    m_list.clear();
    m_deferred = Deferred();
    start(m, durationTo, loop);
    return true;
}

bool ArmatureTimeline::playWithIndex(int index, int durationTo, int loop) {
    const MovementData* m = m_animation ? m_animation->getMovementByIndex(index) : nullptr;
    if (!m) return false;
    if (deferWhileListGoesOn(m, durationTo, loop)) return true;
    m_list.clear();
    m_deferred = Deferred();
    start(m, durationTo, loop);
    return true;
}

// Unknown names are dropped: with only "walk" and "jump" known, {"walk", "nope", "jump"} plays
// those two. Each movement is started with loop 0, as a looping one would never complete and the
// list would stick.
bool ArmatureTimeline::playWithNames(const std::vector<std::string>& names, int durationTo, bool loop) {
    std::vector<std::string> known;
    for (const std::string& n : names)
        if (m_animation && m_animation->getMovement(n)) known.push_back(n);
    if (known.empty()) return false;
    m_deferred = Deferred();
    start(m_animation->getMovement(known.front()), durationTo, 0);
    m_list = known;
    m_listIndex = 0;
    m_listLoop = loop;
    return true;
}

// The movement and playhead stay, so the current frame can still be read and gotoAndPause still
// works.
void ArmatureTimeline::stop() {
    m_playing = false;
    m_paused = false;
    m_startPending = false;
    m_list.clear();
    m_deferred = Deferred();
    ++m_generation;
}

// Does not raise m_generation: a step whose handler pauses still reports its remaining events.
void ArmatureTimeline::pause() {
    if (m_playing) m_paused = true;
}

void ArmatureTimeline::resume() { m_paused = false; }

// Clamps to the movement: with 10 frames, 25 becomes 9. Setting m_playing lets resume go on even
// after a stop or completion, and the events of the chosen frame itself count as already seen.
void ArmatureTimeline::gotoAndPause(int frame) {
    if (!m_movement) return;
    if (frame < 0) frame = 0;
    if (frame > m_movement->frames - 1) frame = m_movement->frames - 1;
    m_frame = static_cast<float>(frame);
    m_lastFrameSeen = frame;
    m_playing = true;
    m_paused = true;
    m_startPending = false;
    m_complete = false;
    ++m_generation;
}

const std::string& ArmatureTimeline::getCurrentMovementID() const { return m_movement ? m_movement->name : kEmpty; }

int ArmatureTimeline::getCurrentFrameIndex() const { return static_cast<int>(std::floor(m_frame)); }

// False tells the caller to leave the step at once, because the handler changed playback or
// aborted.
bool ArmatureTimeline::emit(const Sink& sink, const TimelineEvent& e, unsigned generation) {
    if (sink) sink(e);
    return generation == m_generation && !m_abort;
}

// Reports the frame events of frames (from, to].
bool ArmatureTimeline::frameEvents(const Sink& sink, int from, int to, unsigned generation) {
    const MovementData* m = m_movement;
    for (const FrameEventData& ev : m->events) {
        if (ev.frame <= from || ev.frame > to) continue;
        TimelineEvent e;
        e.isFrameEvent = true;
        e.movementId = m->name;
        e.bone = ev.bone;
        e.name = ev.name;
        // When a step jumps from frame 2 to 5 over an event on 4, originFrame is 4 and
        // currentFrame is 5.
        e.originFrame = ev.frame;
        e.currentFrame = to;
        if (!emit(sink, e, generation)) return false;
    }
    return true;
}

void ArmatureTimeline::step(float dt, const Sink& sink) {
    if (!m_movement || !m_playing || m_paused) return;
    m_abort = false;
    const unsigned generation = m_generation;
    const MovementData* m = m_movement;
    TimelineEvent e;
    e.movementId = m->name;
    if (m_startPending) {
        // Cleared before the handler runs, so that a play call inside it can set it again.
        m_startPending = false;
        e.type = MovementEventType::START;
        if (!emit(sink, e, generation)) return;
    }
    // The first step after play counts its time too; its frame events
    // include those of frame 0.
    m_frame += dt * m->fps * m_speedScale;
    if (m_frame < 0.0f) m_frame = 0.0f;  // a negative speed does not run backwards
    const int last = m->frames - 1;
    if (!m_loop) {
        if (m_frame >= static_cast<float>(last)) m_frame = static_cast<float>(last);
        const int now = getCurrentFrameIndex();
        if (now > m_lastFrameSeen) {
            const int from = m_lastFrameSeen;
            // Stored before reporting, so an aborted step does not repeat these events next time.
            m_lastFrameSeen = now;
            if (!frameEvents(sink, from, now, generation)) return;
        }
        if (now >= last && !m_complete) {
            m_complete = true;
            m_playing = false;
            e.type = MovementEventType::COMPLETE;
            size_t next = m_listIndex + 1;
            const bool listGoesOn = !m_list.empty() && (next < m_list.size() || m_listLoop);
            // Only the handler call below sees this flag; it makes play and playWithIndex defer
            // instead of ending the list.
            m_listHolds = listGoesOn;
            const bool carryOn = emit(sink, e, generation);
            m_listHolds = false;
            if (!carryOn || m_list.empty()) return;
            if (!listGoesOn) {
                // The list's last movement has ended: a movement a handler
                // started on the way comes now.
                m_list.clear();
                // Holds a movement kept from an earlier completion. If the last handler started
                // its own, the generation changed and the step has already returned.
                const Deferred deferred = m_deferred;
                m_deferred = Deferred();
                if (deferred.movement) start(deferred.movement, deferred.durationTo, deferred.loop);
                return;
            }
            // The next movement of a played list starts right away.
            if (next >= m_list.size()) next = 0;
            std::vector<std::string> list = m_list;
            const bool listLoop = m_listLoop;
            // Time past the last frame is not carried over: the next movement begins at frame 0
            // and reports START in the next step.
            start(m_animation->getMovement(list[next]), m_durationTo, 0);
            m_list = list;
            m_listIndex = next;
            m_listLoop = listLoop;
        }
        return;
    }
    // Looping: after the last frame the playhead wraps to frame 0.
    const float length = static_cast<float>(m->frames);
    // Each pass handles one loop. With 4 frames, frame 1 seen and the playhead at 9, it reports
    // events of 2-3, a loop, 0-3, a loop, then 0-1.
    for (int loops = 0; loops <= kMaxLoopsPerStep; ++loops) {
        const int now = std::min(getCurrentFrameIndex(), last);
        if (now > m_lastFrameSeen) {
            const int from = m_lastFrameSeen;
            m_lastFrameSeen = now;
            if (!frameEvents(sink, from, now, generation)) return;
        }
        if (m_frame < length) return;
        m_frame -= length;
        m_lastFrameSeen = -1;
        e.type = MovementEventType::LOOP_COMPLETE;
        if (!emit(sink, e, generation)) return;
    }
    // Reached when the cap ends the loop: the remaining whole loops are dropped unreported and the
    // playhead is folded back into range.
    m_frame = std::fmod(m_frame, length);
}

}  // namespace eng
