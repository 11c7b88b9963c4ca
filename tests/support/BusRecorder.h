#pragma once
// Records every post on the application's notification bus while it lives:
// the name, the payload, whether the post is delivered at once or at the
// next logic tick, and the time of the post on the manual clock. The bus
// delivers as it always does; the recorder only listens.

#include <string>
#include <vector>

class Vesk_App;

namespace orbis::test {

class BusRecorder {
public:
    struct Post {
        std::string name;
        std::string payload;
        bool immediate = false;
        // Seconds since the recorder started, on the engine's clock.
        double time = 0.0;
    };

    explicit BusRecorder(Vesk_App* app);
    ~BusRecorder();
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    const std::vector<Post>& posts() const { return m_vPosts; }
    // The posts of one name, in order.
    std::vector<Post> postsOf(const std::string& name) const;
    size_t count(const std::string& name) const { return postsOf(name).size(); }
    void clear() { m_vPosts.clear(); }

private:
    Vesk_App* m_pApp;
    double m_fStart;
    std::vector<Post> m_vPosts;
};

}  // namespace orbis::test
