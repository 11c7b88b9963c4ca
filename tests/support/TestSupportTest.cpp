/*
 * Checks that beginning and ending a test both bring the engine's and the game's global state back
 * to that of a first start. A table pairs, for each piece of state, an action that disturbs it
 * with a predicate that tells whether it looks fresh. The first test disturbs all of them, makes
 * sure each predicate notices, calls one entry point and then asks the predicates again, with a
 * count of live engine objects compared around the same call. The second test follows the handler
 * of failed engine checks from beginTest through a CheckRecorder to endTest. Neither has a
 * fixture, so both call beginTest and endTest themselves.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/ResComponent.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "Vesk/Vesk_Rand48.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "Vesk/Vesk_RandomStream.h"
#include "Vesk/Vesk_UI_Mgr_SpriteFrameSet.h"
#include "base/Check.h"
#include "base/CheckRecorder.h"
#include "base/Clock.h"
#include "base/MainThreadQueue.h"
#include "net/ResourceUpdateManager.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "net/FakeJavaSide.h"
#include "net/JavaMessageRouter.h"
#include "object/Ref.h"
#include "platform/FileUtils.h"
#include "render/AudioEngine.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "support/GameTestSupport.h"

namespace {

using orbis::test::GameTestSupport;

// One singleton: how a test leaves it behind, and how a fresh one looks.
struct Singleton {
    const char* name;
    // Has to leave a state that `fresh` rejects; the test asserts this before it resets anything.
    std::function<void()> dirty;
    // Asked twice in a round: false is expected after `dirty`, true after the reset. It may make
    // its singleton anew or use up a random draw, so it is not free of side effects.
    std::function<bool()> fresh;
};

// An unset TZ gets a text of its own, so that it does not compare equal to a TZ set to the empty
// string.
std::string environmentZone() {
    const char* tz = std::getenv("TZ");
    return tz != nullptr ? tz : "(unset)";
}

std::vector<Singleton> singletons(const std::string& startingZone) {
    // Taken once and used on both sides of the reset, so the file lookup's entry relies on the
    // reset restoring this object in place, not replacing it.
    auto* files = eng::FileUtils::getInstance();
    return {
        {"director and scene",
         [] {
             eng::Director* director = eng::Director::getInstance();
             director->setOpenGLView(eng::GLView::createWithFrameSize("dirty", 64, 64));
             eng::Scene* scene = eng::Scene::create();
             scene->addChild(eng::Node::create());
             director->runWithScene(scene);
             // One frame is run, so that the reset meets a director that has already stepped with
             // a scene.
             director->step(1.0f / 60.0f);
         },
         [] { return eng::Director::getInstance()->getRunningScene() == nullptr; }},
        {"texture and frame caches",
         [] {
             // 4 by 4 pixels of four bytes each, 64 bytes in all.
             const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
             auto* image = new eng::Image();
             image->initWithRawData(pixels.data(), pixels.size(), 4, 4);
             eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(image, "dirty.png");
             // Gives up the reference that came with `new`; kept, it would hold the image past the
             // reset and lift the object count over the baseline.
             image->release();
             eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                 eng::SpriteFrame::create(texture, eng::Rect(0, 0, 4, 4)), "dirty_frame.png");
         },
         [] {
             // Both names have to be gone: one cache emptied without the other does not count as
             // fresh.
             return eng::TextureCache::getInstance()->getTextureForKey("dirty.png") == nullptr &&
                    eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("dirty_frame.png") == nullptr;
         }},
        {"main-thread queue", [] { eng::MainThreadQueue::instance().post([] {}); },
         [] { return eng::MainThreadQueue::instance().pending() == 0; }},
        {"file lookup",
         [files] {
             files->setResourceRoots({"/nowhere/"});
             files->setSearchPaths({"elsewhere/"});
         },
         [files] {
             // The default is a list of one empty path, which is what resetBase sets, and not an
             // empty list.
             return files->getResourceRoots() == std::vector<std::string>{""} &&
                    files->getSearchPaths() == std::vector<std::string>{""};
         }},
        {"clock", [] { eng::Clock::setNow(5.0); }, [] { return !eng::Clock::isManual(); }},
        {"time zone", [] { eng::Clock::setTimeZone("CST-8"); },
         [startingZone] { return environmentZone() == startingZone; }},
        {"audio", [] { eng::AudioEngine::getInstance()->playEffect("dirty.wav"); },
         [] { return eng::AudioEngine::recorder().calls().empty(); }},
        {"Java side", [] { eng::FakeJavaSide::instance().onPostMsgFromC("12", "dirty"); },
         [] { return eng::FakeJavaSide::instance().sent().empty(); }},
        {"message router", [] { eng::JavaMessageRouter::setHandler([](const std::string&, const std::string&) {}); },
         [] { return !eng::JavaMessageRouter::hasHandler(); }},
        {"resource update manager",
         [] { eng::ResourceUpdateManager::create("https://h/p.zip", "https://h/v.txt", "/nowhere/"); },
         [] { return eng::ResourceUpdateManager::getInstance() == nullptr; }},
        {"version check values",
         [] {
             GameData* data = GameData::getInstance();
             data->m_nForceUpdate = 1;
             data->m_sGameVersion = "9.9";
             data->m_nRateOpen = 1;
             // This flag starts at 1 while the other values start at 0 or empty, so it is
             // disturbed with 0; a 1 would look fresh.
             data->m_nShopOpen = 0;
         },
         [] {
             const GameData* data = GameData::getInstance();
             return data->m_nForceUpdate == 0 && data->m_sGameVersion.empty() && data->m_nRateOpen == 0 &&
                    data->m_nShopOpen == 1;
         }},
        {"application object", [] { Vesk_App::getInstance(); }, [] { return !Vesk_App::hasInstance(); }},
        {"frame-set registry", [] { Vesk_UI_Mgr_SpriteFrameSet::getInstance(); },
         [] { return !Vesk_UI_Mgr_SpriteFrameSet::hasInstance(); }},
        {"friends", [] { FriendComponent::getInstance()->NET_getInviteList(true, R"({"inviteList":["a","b"]})"); },
         [] { return !FriendComponent::getInstance()->isInviteListKnown(); }},
        {"dream run",
         [] {
             // A fresh run stands at 1 in all three numbers, so the values here must differ from
             // 1.
             DreamComponent* dream = DreamComponent::getInstance();
             dream->m_nSceneId = 4;
             dream->m_nSceneLevel = 3;
             dream->m_nLevelNum = 3;
         },
         [] {
             const DreamComponent* dream = DreamComponent::getInstance();
             return dream->m_nSceneId == 1 && dream->m_nSceneLevel == 1 && dream->m_nLevelNum == 1 &&
                    dream->m_vCurBlocks.empty();
         }},
        {"facade values and balances before a player record",
         [] {
             GameData* data = GameData::getInstance();
             data->m_nHeadIcon = 7;
             data->m_fMapOffset = 120.0f;
             data->m_bMapPositioned = true;
             // Starts as true, unlike the map flag above, so false is the value that disturbs it.
             data->m_bLifeFullNotify = false;
             data->setAwardInfo("1|100");
             ResComponent::getInstance()->init(10, 500, 3, 2, 1000);
         },
         [] {
             const GameData* data = GameData::getInstance();
             const ResComponent* res = ResComponent::getInstance();
             return data->m_nHeadIcon == 0 && data->m_fMapOffset == 0.0f && !data->m_bMapPositioned &&
                    data->m_bLifeFullNotify && data->getAwardInfo().empty() && res->getMoney() == 0 &&
                    res->getCoin() == 0 && res->getMacaron1() == 0 && res->getMacaron2() == 0 &&
                    res->getPrestige() == 0;
         }},
        {"the level under way", [] { LevelComponent::getInstance()->setCurUnderwayLevelId(17); },
         [] { return LevelComponent::getInstance()->getCurUnderwayLevelId() == 0; }},
        {"random draws",
         [] {
             // The generators keep separate states, so each call here moves a different one off
             // its start.
             Vesk_Helper::rndSeed(7);
             Vesk_Rand48::setState(12345);
             Vesk_RandomStream::screens().seed(8);
             Vesk_RandomStream::gameState().seed(9);
             Vesk_Rand48Stream::gameState().setState(12346);
             Vesk_DefaultEngine::seed(10);
             Vesk_PlatformRand::seed(11);
         },
         [] {
             // The engine's and rand's first draws those of a new process,
             // every other stream at 0.
             Vesk_DefaultEngine::Engine fresh;
             // Compares one draw of the shared engine with the first draw of a default-constructed
             // one. The draw advances the shared engine, so asking again without a reset in
             // between would compare its second draw with a first one.
             const bool engineFresh = Vesk_DefaultEngine::engine()() == fresh();
             // The order matters: the draw comes before the seeding. An unseeded C rand behaves as
             // if seeded with 1, so after a reset this draw must equal the one taken at the end of
             // the condition, after seed(1).
             const int firstRand = Vesk_PlatformRand::rand();
             Vesk_PlatformRand::seed(1);
             return Vesk_RandomStream::board().state() == 0 && Vesk_Rand48::state() == 0 &&
                    Vesk_RandomStream::screens().state() == 0 && Vesk_RandomStream::gameState().state() == 0 &&
                    Vesk_Rand48Stream::gameState().state() == 0 && engineFresh &&
                    firstRand == Vesk_PlatformRand::rand();
         }},
    };
}

TEST(TestSupport, BeginAndEndLeaveEverySingletonAsAFirstStartDoes) {
    // Read before the first beginTest, because this is the zone, set or unset, that both entry
    // points have to bring back.
    const std::string startingZone = environmentZone();
    const struct {
        const char* name;
        void (*call)();
    } entries[] = {{"beginTest", &GameTestSupport::beginTest}, {"endTest", &GameTestSupport::endTest}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        GameTestSupport::beginTest();
        // Counted after beginTest, so that objects which outlive a reset anyway are part of the
        // baseline and not taken for leaks.
        const int64_t baseline = eng::Ref::liveObjectCount();
        const std::vector<Singleton> all = singletons(startingZone);
        for (const Singleton& s : all) {
            s.dirty();
        }
        // A loop of its own, after all the disturbing, so that it also notices when one entry
        // undoes another. A predicate that is already true here would prove nothing after the
        // reset, hence the assertion that stops the test.
        for (const Singleton& s : all) {
            ASSERT_FALSE(s.fresh()) << s.name << " was not left behind";
        }
        eng::Node::create();  // held by the autorelease pool alone
        // Shows that the count does react to kept objects; without this the equality after the
        // reset could hold for a counter that never moves.
        EXPECT_GT(eng::Ref::liveObjectCount(), baseline);
        entry.call();
        // Counted before the checks below, which make some singletons anew.
        EXPECT_EQ(eng::Ref::liveObjectCount(), baseline) << "engine objects kept past the reset";
        for (const Singleton& s : all) {
            EXPECT_TRUE(s.fresh()) << s.name;
        }
    }
    // The predicates of the last round made singletons anew and drew random numbers after its
    // reset, so one more reset clears up for the tests that follow.
    GameTestSupport::endTest();
}

}  // namespace

// Between beginTest and endTest a failed engine check fails the test; a
// CheckRecorder takes the handler over while it lives; after endTest the
// engine's default handler (log and go on) is back.
TEST(TestSupportChecks, AFailedCheckFailsTheRunningTest) {
    orbis::test::GameTestSupport::beginTest();
    // The macro catches the failure that the handler reports and passes only if there is exactly
    // one, non-fatal, whose text contains the given words.
    EXPECT_NONFATAL_FAILURE(ENG_CHECK(false, "a check that fails"), "a check that fails");
    {
        // The block bounds the recorder's life: while it lives the failed check ends up in its
        // messages and does not fail the test.
        eng::CheckRecorder recorder;
        EXPECT_FALSE(ENG_CHECK(false, "an expected failure"));
        EXPECT_EQ(recorder.messages(), std::vector<std::string>{"an expected failure"});
    }
    // Shows that the recorder put the test's handler back when it went, and did not just clear it.
    EXPECT_NONFATAL_FAILURE(ENG_CHECK(false, "failing again"), "failing again");
    orbis::test::GameTestSupport::endTest();
    // Nothing catches a failure here, so this test itself would fail if endTest had left the
    // test's handler in place.
    EXPECT_FALSE(ENG_CHECK(false, "after the test"));
}
