/*
 * Constructing the bus puts two lambdas into DataComponent's static hooks, so posts and
 * subscriptions made through them end up in its lists. An immediate post reaches its listeners
 * inside the post call; a deferred one is queued until tick() delivers it.
 */
#include "RecordingBus.h"

RecordingBus::RecordingBus() {
    DataComponent::setNotifyPoster([this](const std::string& name, const std::string& payload, bool immediate) {
        // Recorded before delivery, so whatever a handler posts in answer stands after this entry.
        m_vPosts.push_back({name, payload, immediate});
        if (immediate) {
            deliver(name, payload);
        } else {
            m_vDeferred.push_back({name, payload, immediate});
        }
    });
    DataComponent::setNotifyListenerAdder(
        [this](const std::string& name, DataComponent* target, DataComponent::NotifyHandler handler) {
            m_vListeners.push_back({name, target, handler});
        });
}

RecordingBus::~RecordingBus() {
    // Both lambdas hold this bus's address, so neither may stay installed after it.
    DataComponent::setNotifyPoster(nullptr);
    DataComponent::setNotifyListenerAdder(nullptr);
}

void RecordingBus::tick() {
    std::deque<Post> due;
    // The swap empties the queue first: what a handler defers during this tick waits for the next.
    due.swap(m_vDeferred);
    for (const Post& post : due) {
        deliver(post.name, post.payload);
    }
}

std::vector<RecordingBus::Post> RecordingBus::postsOf(const std::string& name) const {
    std::vector<Post> found;
    for (const Post& post : m_vPosts) {
        if (post.name == name) {
            found.push_back(post);
        }
    }
    return found;
}

void RecordingBus::deliver(const std::string& name, const std::string& payload) {
    // A handler may subscribe others and so reallocate m_vListeners; the loop walks a copy, and
    // newcomers miss the current post.
    const std::vector<Listener> listeners = m_vListeners;
    for (const Listener& listener : listeners) {
        if (listener.name == name) {
            (listener.target->*listener.handler)(payload);
        }
    }
}
