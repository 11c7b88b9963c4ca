#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/AndroidLog.h"
#include "net/FakeJavaSide.h"
#include "net/FakeJniEnv.h"
#include "net/JavaMessageRouter.h"
#include "net/JniHelper.h"
#include "support/JavaTestSupport.h"

using eng::FakeJavaSide;

namespace {

const char* const kDispatcher = "com/quillmoor/game/GameDispatcher";
const char* const kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";

struct Got {
    std::string id;
    std::string payload;
    bool onMain;
};

class FakeJavaSideTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::JavaTestSupport::beginTest();
        eng::JavaMessageRouter::setHandler([this](const std::string& id, const std::string& payload) {
            m_got.push_back(Got{id, payload, eng::MainThreadQueue::instance().isMainThread()});
        });
    }
    void TearDown() override { orbis::test::JavaTestSupport::endTest(); }

    // The game's way of sending one message.
    static bool send(int id, const std::string& payload) {
        eng::JniMethodInfo t;
        if (!eng::JniHelper::getStaticMethodInfo(t, kDispatcher, "postMsgFromC", kTwoStrings)) {
            return false;
        }
        jstring jid = t.env->NewStringUTF(std::to_string(id).c_str());
        jstring jpayload = t.env->NewStringUTF(payload.c_str());
        t.env->CallStaticVoidMethod(t.classID, t.methodID, jid, jpayload);
        t.env->DeleteLocalRef(jid);
        t.env->DeleteLocalRef(jpayload);
        t.env->DeleteLocalRef(t.classID);
        return true;
    }

    bool waitFor(size_t count) {
        return nettest::pumpUntil([&] { return m_got.size() >= count; }, 5000);
    }

    std::vector<Got> m_got;
};

TEST_F(FakeJavaSideTest, RecordsWhatTheGameSendsWithFrameAndTimeAndBalancedLocalRefs) {
    eng::Clock::setNow(1000.5);
    FakeJavaSide& side = FakeJavaSide::instance();
    side.onFrame();
    side.onFrame();
    size_t refsBefore = eng::FakeJniEnv::liveLocalRefs();
    ASSERT_TRUE(send(12, "{\"id\":\"applicationLifesAreFull\",\"body\":\"caf\xC3\xA9\",\"time\":60,\"type\":\"1\"}"));
    side.onFrame();
    ASSERT_TRUE(send(15, "1"));

    eng::JniMethodInfo t;
    ASSERT_TRUE(eng::JniHelper::getStaticMethodInfo(t, "com/quillmoor/game/GameConfig", "configFromGame",
                                                    "(Ljava/lang/String;)V"));
    jstring text = eng::JniHelper::newStringUTF8(t.env, "cfg \xF0\x9F\x98\x80");
    t.env->CallStaticVoidMethod(t.classID, t.methodID, text);
    t.env->DeleteLocalRef(text);
    t.env->DeleteLocalRef(t.classID);
    EXPECT_EQ(eng::FakeJniEnv::liveLocalRefs(), refsBefore);

    auto sent = side.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, "12");
    EXPECT_EQ(sent[0].payload,
              "{\"id\":\"applicationLifesAreFull\",\"body\":\"caf\xC3\xA9\",\"time\":60,\"type\":\"1\"}");
    EXPECT_EQ(sent[0].frame, 2u);
    EXPECT_DOUBLE_EQ(sent[0].time, 1000.5);
    EXPECT_EQ(sent[1].id, "15");
    EXPECT_EQ(sent[1].frame, 3u);
    ASSERT_EQ(side.sent(15).size(), 1u);
    EXPECT_EQ(side.configs(), std::vector<std::string>{"cfg \xF0\x9F\x98\x80"});

    // A sender that forgets a DeleteLocalRef shows up.
    JNIEnv* env = eng::JniHelper::getEnv();
    jstring leaked = env->NewStringUTF("x");
    EXPECT_EQ(eng::FakeJniEnv::liveLocalRefs(), refsBefore + 1);
    env->DeleteLocalRef(leaked);
}

TEST_F(FakeJavaSideTest, APendingExceptionIsClearedOnceWithALogLine) {
    JNIEnv* env = eng::JniHelper::getEnv();
    eng::LogCapture log;
    EXPECT_FALSE(eng::JniHelper::clearPendingException(env, "nothing"));
    EXPECT_EQ(env->FindClass("com/quillmoor/game/Nope"), nullptr);
    ASSERT_TRUE(env->ExceptionCheck());
    EXPECT_TRUE(eng::JniHelper::clearPendingException(env, "FindClass Nope"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(eng::JniHelper::clearPendingException(env, "again"));
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("FindClass Nope"));
}

TEST_F(FakeJavaSideTest, MissingClassesAndMethodsAreRefusedWithNoPendingException) {
    struct Case {
        const char* cls;
        const char* method;
        const char* sig;
    };
    const std::vector<Case> cases = {
        {"com/quillmoor/game/Nope", "postMsgFromC", kTwoStrings},
        {kDispatcher, "postMsgFromCpp", kTwoStrings},
        {kDispatcher, "postMsgFromC", "(Ljava/lang/String;)V"},
        {"com/quillmoor/game/GameConfig", "configFromGame", kTwoStrings},
    };
    size_t refsBefore = eng::FakeJniEnv::liveLocalRefs();
    for (const Case& c : cases) {
        eng::JniMethodInfo t;
        EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(t, c.cls, c.method, c.sig)) << c.cls << "." << c.method;
        EXPECT_FALSE(eng::JniHelper::getEnv()->ExceptionCheck());
    }
    EXPECT_EQ(eng::FakeJniEnv::liveLocalRefs(), refsBefore);
}

TEST_F(FakeJavaSideTest, ScriptedAnswersComeAtOnceAfterFramesOrNever) {
    FakeJavaSide& side = FakeJavaSide::instance();
    side.setAnswers(33, {{"33", "0", FakeJavaSide::When::Immediate}});
    side.setAnswers(39, {{"39", "shared", FakeJavaSide::When::AfterFrames, 2}});
    side.setAnswers(15, {{"15", "never", FakeJavaSide::When::Never}});
    ASSERT_TRUE(send(39, "{}"));
    ASSERT_TRUE(send(15, "1"));
    ASSERT_TRUE(send(33, ""));
    side.waitForWorkers();
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(m_got[0].id, "33");
    EXPECT_EQ(m_got[0].payload, "0");
    EXPECT_TRUE(m_got[0].onMain);
    EXPECT_EQ(side.pendingAnswers(), 1u);

    side.onFrame();
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(m_got.size(), 1u);
    side.onFrame();
    eng::MainThreadQueue::instance().runPending();
    ASSERT_EQ(m_got.size(), 2u);
    EXPECT_EQ(m_got[1].id, "39");
    EXPECT_EQ(m_got[1].payload, "shared");
    EXPECT_EQ(side.pendingAnswers(), 0u);
    EXPECT_EQ(side.sent().size(), 3u);
}

TEST_F(FakeJavaSideTest, DefaultScriptAnswersStartPurchaseAndHostLookupInOrder) {
    FakeJavaSide& side = FakeJavaSide::instance();
    side.installDefaultScript();
    side.start();
    side.waitForWorkers();
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(m_got[0].id, "1");
    EXPECT_NE(m_got[0].payload.find("\"app_channel\""), std::string::npos);
    EXPECT_EQ(m_got[1].id, "100");
    EXPECT_FALSE(m_got[1].payload.empty());
    EXPECT_EQ(m_got[2].id, "32");

    ASSERT_TRUE(send(16, "{\"productId\":\"p\"}"));
    side.waitForWorkers();
    ASSERT_TRUE(waitFor(5));
    EXPECT_EQ(m_got[3].id, "16");
    EXPECT_EQ(m_got[3].payload.substr(0, 2), "0{");
    EXPECT_EQ(m_got[4].id, "17");

    // Recorded only.
    ASSERT_TRUE(send(70, "{}"));
    side.waitForWorkers();
    nettest::pumpUntil([] { return false; }, 50);
    EXPECT_EQ(m_got.size(), 5u);
}

TEST_F(FakeJavaSideTest, HostLookupTakesTheHostOutOfTheUrlItIsGiven) {
    const struct {
        const char* hostname;  // as written in the request's JSON
        const char* answer;
    } cases[] = {
        {R"("https://127.0.0.1:8443/2.0/functions/")",
         R"({"func":"getIpByHostname","info":{"code":0,"hostname":"127.0.0.1","ip":"127.0.0.1"}})"},
        {R"("127.0.0.1")", R"({"func":"getIpByHostname","info":{"code":0,"hostname":"127.0.0.1","ip":"127.0.0.1"}})"},
        {R"("https://user@[::1]:443/x")",
         R"({"func":"getIpByHostname","info":{"code":0,"hostname":"::1","ip":"::1"}})"},
        // Not a host name: not looked up, and the answer stays valid JSON.
        {R"("https://a\"b/")", R"({"func":"getIpByHostname","info":{"code":1,"hostname":"a\"b"}})"},
        {R"("")", R"({"func":"getIpByHostname","info":{"code":1,"hostname":""}})"},
        {"7", R"({"func":"getIpByHostname","info":{"code":1,"hostname":""}})"},
    };
    FakeJavaSide& side = FakeJavaSide::instance();
    side.installDefaultScript();
    for (const auto& c : cases) {
        m_got.clear();
        ASSERT_TRUE(send(90, std::string(R"({"func":"getIpByHostname","info":{"hostname":)") + c.hostname + "}}"));
        side.waitForWorkers();
        ASSERT_TRUE(waitFor(1)) << c.hostname;
        EXPECT_EQ(m_got[0].id, "90");
        EXPECT_EQ(m_got[0].payload, c.answer) << c.hostname;
        EXPECT_TRUE(m_got[0].onMain);
    }
}

// The pieces between separators, the one after the last included.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

TEST_F(FakeJavaSideTest, DefaultAnswersHaveTheFormsTheGameReads) {
    struct Case {
        int request;
        std::string answerId;
        // Checks the answer's payload; empty when the id is only recorded.
        std::function<bool(const std::string&)> valid;
    };
    auto triples = [](const std::string& p) {
        auto v = split(p, "@_@");
        for (const std::string& piece : v) {
            if (piece.empty()) {
                return false;
            }
        }
        return v.size() >= 3 && v.size() % 3 == 0 && v[2].rfind("https://127.0.0.1/", 0) == 0;
    };
    auto has = [](std::vector<std::string> members) {
        return [members](const std::string& p) {
            for (const std::string& m : members) {
                if (p.find("\"" + m + "\"") == std::string::npos) {
                    return false;
                }
            }
            return p.front() == '{' && p.back() == '}';
        };
    };
    const std::vector<Case> cases = {
        {33, "33", [&](const std::string& p) { return split(p, "@_@").size() == 3 && triples(p); }},
        {35, "35", triples},
        {36, "36", triples},
        {37, "37",
         [](const std::string& p) {
             auto v = split(p, ",");
             return v.size() == 3 && v[0].empty() && !v[1].empty() && !v[2].empty();
         }},
        {38, "38", [](const std::string& p) { return p == "0"; }},
        {39, "39", [](const std::string& p) { return p == "0"; }},
        {40, "41", [](const std::string& p) { return !p.empty(); }},
        {42, "42", has({"plat", "isReady"})},
        {50, "50", has({"func", "ret"})},
        {90, "90", has({"func", "info", "code"})},
        {2, "", nullptr},
        {3, "", nullptr},
        {8, "", nullptr},
        {12, "", nullptr},
        {13, "", nullptr},
        {15, "", nullptr},
        {19, "", nullptr},
        {34, "", nullptr},
        {70, "", nullptr},
    };
    FakeJavaSide& side = FakeJavaSide::instance();
    side.installDefaultScript();
    for (const Case& c : cases) {
        m_got.clear();
        ASSERT_TRUE(send(c.request, "{}"));
        side.waitForWorkers();
        if (!c.valid) {
            nettest::pumpUntil([] { return false; }, 30);
            EXPECT_TRUE(m_got.empty()) << "request " << c.request;
            continue;
        }
        ASSERT_TRUE(waitFor(1)) << "request " << c.request;
        ASSERT_EQ(m_got.size(), 1u) << "request " << c.request;
        EXPECT_EQ(m_got[0].id, c.answerId);
        EXPECT_TRUE(c.valid(m_got[0].payload)) << "request " << c.request << ": " << m_got[0].payload;
    }
    EXPECT_EQ(side.sent().size(), cases.size());
    EXPECT_EQ(side.pendingAnswers(), 0u);
}

TEST_F(FakeJavaSideTest, InjectedMessagesFromSeveralThreadsArriveOnTheMainThreadInOrderPerThread) {
    const int threads = 4;
    const int perThread = 200;
    std::vector<std::thread> senders;
    for (int k = 0; k < threads; ++k) {
        senders.emplace_back([k] {
            for (int i = 0; i < perThread; ++i) {
                FakeJavaSide::instance().postMsgFromJava(k, std::to_string(k) + ":" + std::to_string(i));
            }
        });
    }
    for (std::thread& t : senders) {
        t.join();
    }
    EXPECT_TRUE(m_got.empty());
    ASSERT_TRUE(waitFor(threads * perThread));
    std::map<std::string, int> next;
    for (const Got& g : m_got) {
        EXPECT_TRUE(g.onMain);
        EXPECT_EQ(g.payload, g.id + ":" + std::to_string(next[g.id]));
        ++next[g.id];
    }
}

TEST_F(FakeJavaSideTest, AMessageWithoutAHandlerIsDroppedWithALogLine) {
    eng::JavaMessageRouter::setHandler(nullptr);
    EXPECT_FALSE(eng::JavaMessageRouter::hasHandler());
    eng::LogCapture log;
    FakeJavaSide::instance().postMsgFromJava(41, "ad");
    eng::MainThreadQueue::instance().runPending();
    EXPECT_TRUE(log.contains("message 41 from Java dropped"));
    EXPECT_EQ(log.lineCount(), 1);
}

TEST_F(FakeJavaSideTest, TheAndroidLogGoesToTheEngineLogUnderItsTag) {
    eng::LogCapture log;
    ENG_ANDROID_LOGD("plat", "fb is login %s", "true");
    EXPECT_EQ(log.text(), "[plat] fb is login true\n");
}

}  // namespace
