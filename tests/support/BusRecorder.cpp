/*
 * Sets itself as the application's post observer, stores each post with its time, and takes the
 * observer off again at the end.
 */
#include "support/BusRecorder.h"

#include "Vesk/Vesk_App.h"
#include "base/Clock.h"

namespace orbis::test {

BusRecorder::BusRecorder(Vesk_App* app) : m_pApp(app), m_fStart(eng::Clock::now()) {
    // Without an application the recorder stays empty.
    if (m_pApp != nullptr) {
        m_pApp->setPostObserver([this](const std::string& name, const std::string& payload, bool immediate) {
            m_vPosts.push_back(Post{name, payload, immediate, eng::Clock::now() - m_fStart});
        });
    }
}

BusRecorder::~BusRecorder() {
    // The application may have gone first (the observer went with it).
    if (m_pApp != nullptr && Vesk_App::hasInstance() && Vesk_App::getInstance() == m_pApp) {
        // The observer holds this recorder's address, so it must not outlive it.
        m_pApp->setPostObserver(nullptr);
    }
}

// Returns copies, so the result stays valid after clear() or further posts.
std::vector<BusRecorder::Post> BusRecorder::postsOf(const std::string& name) const {
    std::vector<Post> found;
    for (const Post& post : m_vPosts) {
        if (post.name == name) {
            found.push_back(post);
        }
    }
    return found;
}

}  // namespace orbis::test
