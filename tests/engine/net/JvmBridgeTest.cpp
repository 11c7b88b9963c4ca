// The JNI bridge in a real JVM: this test starts a JVM, loads the game's
// shared library through System.loadLibrary and exchanges messages with the
// test's Java classes (fixtures/java), compiled with javac at test time.
// The engine code under test is the copy inside liborbisfall_game.so.

#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AndroidEntry.h"
#include "JvmSupport.h"
#include "NetTestSupport.h"
#include "Platform/PlatMsg.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "core/Application.h"
#include "net/JavaMessageRouter.h"
#include "net/JniHelper.h"
#include "platform/FileUtils.h"

namespace {

const char* const kDispatcher = "com/quillmoor/game/GameDispatcher";
// This is the JNI descriptor of a void method that takes two Strings. The lookup test combines it
// with a class name that does not exist, so the search already fails at the class.
const char* const kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";

// One JVM serves the whole suite, and the Java classes in it keep their state between tests. The
// tests therefore measure against values taken at their own start, such as receivedCount() or
// m_printedBefore, and not against zero.
class JvmBridgeTest : public ::testing::Test {
protected:
    // The Jvm object is not deleted, because a process cannot make a second JVM after the first.
    // The environment pointer is valid only on the thread that runs this, so other threads have to
    // get their own.
    static void SetUpTestSuite() {
        s_jvm = new nettest::Jvm();
        const std::string src = std::string(ORBIS_TEST_FIXTURES) + "/java/com/quillmoor/game/";
        ASSERT_TRUE(s_jvm->start({src + "GameDispatcher.java", src + "GameConfig.java", src + "GameActivity.java"},
                                 ORBIS_GAME_LIBRARY_DIR));
        s_vm = s_jvm->vm();
        s_env = s_jvm->env();
    }

    void SetUp() override {
        // The thread running the test plays the main thread, so handlers run when the test pumps
        // the queue. Clearing it drops tasks left by an earlier test, which could refer to locals
        // that no longer exist.
        eng::MainThreadQueue::instance().setMainThread();
        eng::MainThreadQueue::instance().clear();
        // This is a byte offset into the kept output; TearDown looks only at what was printed
        // after it.
        m_printedBefore = nettest::Jvm::printed().size();
    }

    // The JVM runs with checked JNI: any warning it printed during the test
    // (a JNI call with an exception pending, one made without checking for
    // an exception) fails the test.
    void TearDown() override {
        // The handlers installed by the tests capture locals of the test body by reference, so
        // none may stay behind for a later message.
        eng::JavaMessageRouter::setHandler(nullptr);
        EXPECT_EQ(nettest::Jvm::checkedJniReports(m_printedBefore), "");
    }

    // Each call makes a new local reference that the caller must delete. This thread does not
    // return into Java, so nothing would free the references on the way out.
    static jclass dispatcher() { return s_env->FindClass(kDispatcher); }

    // The test's own calls check for exceptions too.
    static void expectNoException(const char* call) {
        // The exception is cleared before the failure is recorded; otherwise the next JNI call
        // would run with it pending and checked JNI would add its own warning.
        if (s_env->ExceptionCheck()) {
            s_env->ExceptionDescribe();
            s_env->ExceptionClear();
            ADD_FAILURE() << call << " threw";
        }
    }

    static void callStaticVoid(const char* name, const char* sig) {
        EXPECT_TRUE(s_jvm->callDispatcher(name, sig)) << name;
    }

    // Callers take this count before sending and check how far it grew, since messages of earlier
    // tests may already be in it.
    static int receivedCount() {
        jclass cls = dispatcher();
        int n = s_env->CallStaticIntMethod(cls, s_env->GetStaticMethodID(cls, "receivedCount", "()I"));
        expectNoException("receivedCount");
        s_env->DeleteLocalRef(cls);
        return n;
    }

    // Field 0 is the message id and field 1 the payload. With n messages received before a send,
    // the new one has index n.
    static std::string receivedField(int i, int field) {
        jclass cls = dispatcher();
        auto text = static_cast<jstring>(s_env->CallStaticObjectMethod(
            cls, s_env->GetStaticMethodID(cls, "receivedField", "(II)Ljava/lang/String;"), i, field));
        expectNoException("receivedField");
        std::string out = eng::JniHelper::jstring2string(text);
        s_env->DeleteLocalRef(text);
        s_env->DeleteLocalRef(cls);
        return out;
    }

    size_t m_printedBefore = 0;
    static nettest::Jvm* s_jvm;
    static JavaVM* s_vm;
    static JNIEnv* s_env;
};

nettest::Jvm* JvmBridgeTest::s_jvm = nullptr;
JavaVM* JvmBridgeTest::s_vm = nullptr;
JNIEnv* JvmBridgeTest::s_env = nullptr;

TEST_F(JvmBridgeTest, LibraryLoadHandsOverTheVmAndAnswersJni14) {
    // This check comes before the direct call of JNI_OnLoad, so it sees the VM that the library
    // load itself left behind.
    EXPECT_EQ(eng::JniHelper::getJavaVM(), s_vm);
    // 0x00010004 is JNI_VERSION_1_4, with major version 1 in the upper 16 bits and minor version 4
    // in the lower.
    EXPECT_EQ(JNI_OnLoad(s_vm, nullptr), 0x00010004);
    EXPECT_EQ(eng::JniHelper::getEnv(), s_env);
}

TEST_F(JvmBridgeTest, MessagesFromSeveralJavaThreadsReachTheMainThreadInOrderPerThread) {
    struct Got {
        std::string id;
        std::string payload;
        bool onMain;
    };
    // The vector has no lock, because the handler is expected to run on this thread during the
    // pump; the onMain flag checks exactly that.
    std::vector<Got> got;
    eng::JavaMessageRouter::setHandler([&](const std::string& id, const std::string& payload) {
        got.push_back(Got{id, payload, eng::MainThreadQueue::instance().isMainThread()});
    });
    const int threads = 4;
    const int perThread = 100;
    jclass cls = dispatcher();
    s_env->CallStaticVoidMethod(cls, s_env->GetStaticMethodID(cls, "startSenders", "(II)V"), threads, perThread);
    expectNoException("startSenders");
    // The J in the descriptor stands for a 64-bit long. A variadic call does not convert its
    // arguments, so the number must be passed as a jlong.
    jboolean joined =
        s_env->CallStaticBooleanMethod(cls, s_env->GetStaticMethodID(cls, "joinSenders", "(J)Z"), jlong{20000});
    expectNoException("joinSenders");
    s_env->DeleteLocalRef(cls);
    ASSERT_TRUE(joined);
    // Nothing runs before the main thread takes its queue.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(nettest::pumpUntil([&] { return got.size() >= threads * perThread; }, 10000));

    std::map<std::string, int> next;
    for (const Got& g : got) {
        EXPECT_TRUE(g.onMain);
        // A new id starts at 0 in the map, so the first payload from thread "x" must be "x:0" and
        // the next "x:1". Messages of different threads may interleave freely, as each id has its
        // own counter.
        EXPECT_EQ(g.payload, g.id + ":" + std::to_string(next[g.id])) << "out of order for thread " << g.id;
        ++next[g.id];
    }
    EXPECT_EQ(next.size(), static_cast<size_t>(threads));
}

TEST_F(JvmBridgeTest, TextsFromJavaArriveAsStandardUtf8) {
    std::vector<std::pair<std::string, std::string>> got;
    eng::JavaMessageRouter::setHandler(
        [&](const std::string& id, const std::string& payload) { got.emplace_back(id, payload); });
    callStaticVoid("sendSpecial", "()V");
    ASSERT_TRUE(nettest::pumpUntil([&] { return !got.empty(); }, 5000));
    EXPECT_EQ(got[0].first, "16xyz");
    // The length is given because the text contains a NUL, where a plain literal would end. The
    // bytes add up to 18: "caf" 3, é 2, space 1, check mark 3, space 1, emoji 4, space 1, then a,
    // NUL and b. JNI's modified UTF-8 would instead use six bytes for the emoji and two for the
    // NUL.
    EXPECT_EQ(got[0].second, std::string("caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80 a\0b", 18));
}

TEST_F(JvmBridgeTest, MessagesToJavaArriveWithTheirIdsAndPayloads) {
    int before = receivedCount();
    // The game's own sender, inside the game's library.
    ASSERT_TRUE(plat_msg_to_plat(33, ""));
    ASSERT_TRUE(plat_msg_to_plat(12, "{\"id\":\"applicationLifesAreFull\",\"body\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\"}"));
    // From a thread the JVM does not know: getEnv attaches it.
    bool fromWorker = false;
    std::thread worker([&] { fromWorker = plat_msg_to_plat(70, "worker"); });
    // Joining first makes it valid to read fromWorker and fixes the worker's message as the third
    // one.
    worker.join();
    EXPECT_TRUE(fromWorker);
    ASSERT_EQ(receivedCount(), before + 3);
    // Ids are sent as integers and arrive as decimal text.
    EXPECT_EQ(receivedField(before, 0), "33");
    EXPECT_EQ(receivedField(before, 1), "");
    EXPECT_EQ(receivedField(before + 1, 0), "12");
    EXPECT_EQ(receivedField(before + 1, 1),
              "{\"id\":\"applicationLifesAreFull\",\"body\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\"}");
    EXPECT_EQ(receivedField(before + 2, 0), "70");
    EXPECT_EQ(receivedField(before + 2, 1), "worker");
}

TEST_F(JvmBridgeTest, AJavaHandlerThatThrowsFailsTheSendAndTheNextMessageGoesThrough) {
    const int before = receivedCount();
    eng::LogCapture log;
    EXPECT_FALSE(plat_msg_to_plat(41, "throw"));
    // A pending exception would spoil the next JNI call on this thread, so the failed send must
    // have cleared it.
    EXPECT_FALSE(s_env->ExceptionCheck());
    EXPECT_TRUE(log.contains("Java exception in GameDispatcher.postMsgFromC")) << log.text();
    EXPECT_TRUE(plat_msg_to_plat(42, "after"));
    // The message that threw is not counted, so id 42 sits at the index where id 41 would have
    // been.
    ASSERT_EQ(receivedCount(), before + 1);
    EXPECT_EQ(receivedField(before, 0), "42");
    EXPECT_EQ(receivedField(before, 1), "after");
}

TEST_F(JvmBridgeTest, AMissingClassOrMethodIsRefusedWithoutAPendingException) {
    eng::LogCapture log;
    eng::JniMethodInfo t;
    // A failed class lookup raises a Java exception, which the helper has to clear before it
    // returns false.
    EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(t, "com/quillmoor/game/NoSuchClass", "postMsgFromC", kTwoStrings));
    EXPECT_FALSE(s_env->ExceptionCheck());
    // The class exists here, but a method is found by name and descriptor together, and this
    // descriptor has one String too few.
    EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(t, kDispatcher, "postMsgFromC", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(s_env->ExceptionCheck());
    EXPECT_EQ(t.env, nullptr);
    EXPECT_TRUE(eng::JniHelper::getStaticMethodInfo(t, "com/quillmoor/game/GameConfig", "configFromGame",
                                                    "(Ljava/lang/String;)V"));
    // A successful lookup hands the caller a local reference to the class, which the caller must
    // delete.
    s_env->DeleteLocalRef(t.classID);
    EXPECT_TRUE(log.contains("NoSuchClass"));
}

TEST_F(JvmBridgeTest, AppInitEntryLogsUnderMainAndCreatesTheApplicationDelegateOnce) {
    // The delegate reads the stored settings: keep them in the test's folder.
    const nettest::TempDir writable;
    eng::FileUtils::getInstance()->setWritablePath(writable.path());
    eng::LogCapture log;
    jclass activityClass = s_env->FindClass("com/quillmoor/game/GameActivity");
    jmethodID initNew = s_env->GetStaticMethodID(activityClass, "initNew", "()Lcom/quillmoor/game/GameActivity;");
    // The delegate lives as long as the process: none before the
    // program's first entry, the one that entry made in a later round.
    static eng::Application* s_madeByFirstEntry = nullptr;
    ASSERT_EQ(eng::Application::getInstance(), s_madeByFirstEntry);

    jobject first = s_env->CallStaticObjectMethod(activityClass, initNew);
    expectNoException("initNew");
    eng::Application* created = eng::Application::getInstance();
    EXPECT_NE(created, nullptr);
    // When the test is repeated in one process, the entry must give back the delegate of the first
    // round. In the first round there is nothing to compare with.
    if (s_madeByFirstEntry != nullptr) {
        EXPECT_EQ(created, s_madeByFirstEntry);
    }
    s_madeByFirstEntry = created;
    EXPECT_TRUE(log.contains("[main] "));

    // The activity's glue may call the entry again: the delegate stays the one.
    jobject second = s_env->CallStaticObjectMethod(activityClass, initNew);
    expectNoException("initNew");
    EXPECT_EQ(eng::Application::getInstance(), created);
    s_env->DeleteLocalRef(first);
    s_env->DeleteLocalRef(second);
    s_env->DeleteLocalRef(activityClass);
}

}  // namespace
