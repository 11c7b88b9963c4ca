#pragma once
// A notification bus for the game-state tests: it records every post of
// the components (name, payload, whether it was immediate), delivers an
// immediate post at once to the components subscribed to its name, and
// holds a deferred one until tick(), as the framework's logic tick does.
// Installed for its lifetime.

#include <deque>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"

class RecordingBus {
public:
    struct Post {
        std::string name;
        std::string payload;
        bool immediate;

        bool operator==(const Post& other) const {
            return name == other.name && payload == other.payload && immediate == other.immediate;
        }
    };

    RecordingBus();
    ~RecordingBus();
    RecordingBus(const RecordingBus&) = delete;
    RecordingBus& operator=(const RecordingBus&) = delete;

    // Delivers the deferred posts held so far, in the order posted.
    void tick();

    const std::vector<Post>& posts() const { return m_vPosts; }
    // The posts of one name, in order.
    std::vector<Post> postsOf(const std::string& name) const;
    void clear() { m_vPosts.clear(); }

private:
    struct Listener {
        std::string name;
        DataComponent* target;
        DataComponent::NotifyHandler handler;
    };

    void deliver(const std::string& name, const std::string& payload);

    std::vector<Post> m_vPosts;
    std::deque<Post> m_vDeferred;
    std::vector<Listener> m_vListeners;
};
