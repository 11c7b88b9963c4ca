/*
 * Builds a JNI function table whose entries work on plain C++ objects, so code written against
 * JNIEnv runs without a Java VM. Class and method lookups accept two known static methods; a call
 * to either has its string arguments turned into UTF-8 and passed to FakeJavaSide on the calling
 * thread. Each string or class handle is a heap object that the caller must give back through
 * DeleteLocalRef, and a shared counter tracks how many are out. Failed lookups set a per-thread
 * exception flag that stays up until ExceptionClear.
 */
#include "net/FakeJniEnv.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "net/FakeJavaSide.h"
#include "net/Utf16.h"

// The fake objects behind the opaque JNI handles.
struct _jmethodID {
    int which;
};

namespace eng {
namespace {

const char* const kDispatcher = "com/quillmoor/game/GameDispatcher";
const char* const kConfig = "com/quillmoor/game/GameConfig";
const char* const kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
const char* const kOneString = "(Ljava/lang/String;)V";

// The method handles are the addresses of these two objects. They live as long as the process and
// are not counted as references.
_jmethodID g_postMsgFromC{1};
_jmethodID g_configFromGame{2};

std::atomic<long> g_live{0};
// Per thread, as a pending exception is in JNI: a failed lookup on one thread does not show up on
// another.
thread_local bool t_exception = false;

std::mutex g_classMutex;
// The handle types have no virtual functions, so a jobject cannot tell what it is.
// deleteLocalRef() looks here to pick the right type to delete.
std::unordered_set<const void*> g_classes;  // live FakeClass handles

struct FakeClass : _jclass {
    std::string name;
};

// Holds the text in both encodings for its whole life, so the Get...Chars calls can hand out
// pointers into it without allocating.
struct FakeString : _jstring {
    std::u16string units;
    std::string utf8;
};

// The casts are unchecked: the handle must be non-null and come from makeString().
FakeString* asString(jobject object) { return static_cast<FakeString*>(static_cast<_jstring*>(object)); }

FakeString* makeString(std::u16string units) {
    auto* s = new FakeString();
    s->units = std::move(units);
    s->utf8 = Utf16::toUtf8(s->units);
    ++g_live;
    return s;
}

// A null argument reaches FakeJavaSide as an empty string.
std::string textOf(jobject object) { return object == nullptr ? std::string() : asString(object)->utf8; }

jclass JNICALL findClass(JNIEnv*, const char* name) {
    if (name != nullptr && (std::strcmp(name, kDispatcher) == 0 || std::strcmp(name, kConfig) == 0)) {
        // Each call makes a new object, even for the same name, so each result needs its own
        // DeleteLocalRef.
        auto* cls = new FakeClass();
        cls->name = name;
        {
            std::lock_guard<std::mutex> lock(g_classMutex);
            g_classes.insert(static_cast<_jobject*>(cls));
        }
        ++g_live;
        return cls;
    }
    t_exception = true;  // NoClassDefFoundError
    return nullptr;
}

// Owner, name and signature must all match exactly. `cls` must be a live handle from findClass(),
// as it is read without a check.
jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass cls, const char* name, const char* sig) {
    const std::string& owner = static_cast<FakeClass*>(cls)->name;
    if (owner == kDispatcher && std::strcmp(name, "postMsgFromC") == 0 && std::strcmp(sig, kTwoStrings) == 0) {
        return &g_postMsgFromC;
    }
    if (owner == kConfig && std::strcmp(name, "configFromGame") == 0 && std::strcmp(sig, kOneString) == 0) {
        return &g_configFromGame;
    }
    t_exception = true;  // NoSuchMethodError
    return nullptr;
}

void route(jmethodID method, jobject first, jobject second) {
    if (method == &g_postMsgFromC) {
        FakeJavaSide::instance().onPostMsgFromC(textOf(first), textOf(second));
    } else if (method == &g_configFromGame) {
        FakeJavaSide::instance().onConfigFromGame(textOf(first));
    }
}

void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID method, va_list args) {
    jobject first = va_arg(args, jobject);
    // The second argument is read only for the method that takes two; reading one that was not
    // passed is undefined behaviour.
    jobject second = method == &g_postMsgFromC ? va_arg(args, jobject) : nullptr;
    route(method, first, second);
}

void JNICALL callStaticVoidMethod(JNIEnv* env, jclass cls, jmethodID method, ...) {
    va_list args;
    va_start(args, method);
    callStaticVoidMethodV(env, cls, method, args);
    va_end(args);
}

void JNICALL callStaticVoidMethodA(JNIEnv*, jclass, jmethodID method, const jvalue* args) {
    // The same guard for the array form, where configFromGame has only args[0].
    route(method, args[0].l, method == &g_postMsgFromC ? args[1].l : nullptr);
}

void JNICALL deleteLocalRef(JNIEnv*, jobject object) {
    if (object == nullptr) {
        return;
    }
    bool isClass = false;
    {
        std::lock_guard<std::mutex> lock(g_classMutex);
        // The handle leaves the set before its memory is freed. The other way round, a new string
        // could get the same address and be mistaken for a class.
        isClass = g_classes.erase(object) > 0;
    }
    if (isClass) {
        delete static_cast<FakeClass*>(static_cast<_jclass*>(object));
    } else {
        delete asString(object);
    }
    --g_live;
}

jstring JNICALL newStringUTF(JNIEnv*, const char* utf) {
    return makeString(Utf16::fromUtf8(utf != nullptr ? utf : ""));
}

// Copies by count, not up to a terminator, so zero units inside the text are kept. A length of 0
// gives an empty string.
jstring JNICALL newString(JNIEnv*, const jchar* chars, jsize length) {
    std::u16string units;
    for (jsize i = 0; i < length; ++i) {
        units += static_cast<char16_t>(chars[i]);
    }
    return makeString(std::move(units));
}

// Counts UTF-16 units, so a character outside the basic plane counts as 2; getStringUTFLength()
// counts bytes instead.
jsize JNICALL getStringLength(JNIEnv*, jstring s) { return static_cast<jsize>(asString(s)->units.size()); }

const jchar* JNICALL getStringChars(JNIEnv*, jstring s, jboolean* isCopy) {
    if (isCopy != nullptr) {
        *isCopy = JNI_FALSE;
    }
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    // Points into the string object itself, so it is valid until DeleteLocalRef on that string,
    // and the release call has nothing to free.
    return reinterpret_cast<const jchar*>(asString(s)->units.c_str());
}

void JNICALL releaseStringChars(JNIEnv*, jstring, const jchar*) {}

jsize JNICALL getStringUTFLength(JNIEnv*, jstring s) { return static_cast<jsize>(asString(s)->utf8.size()); }

const char* JNICALL getStringUTFChars(JNIEnv*, jstring s, jboolean* isCopy) {
    if (isCopy != nullptr) {
        *isCopy = JNI_FALSE;
    }
    return asString(s)->utf8.c_str();
}

void JNICALL releaseStringUTFChars(JNIEnv*, jstring, const char*) {}

jboolean JNICALL exceptionCheck(JNIEnv*) { return t_exception ? JNI_TRUE : JNI_FALSE; }

// There is no throwable object to return, so this is null even while the flag is set;
// ExceptionCheck is the call that tells.
jthrowable JNICALL exceptionOccurred(JNIEnv*) { return nullptr; }

void JNICALL exceptionClear(JNIEnv*) { t_exception = false; }

void JNICALL exceptionDescribe(JNIEnv*) {}

JNINativeInterface_ makeTable() {
    JNINativeInterface_ table;
    // Entries not set below stay null, and calling one crashes. A JNI function newly used by the
    // bridge must be added here first.
    std::memset(static_cast<void*>(&table), 0, sizeof(table));
    table.FindClass = findClass;
    table.GetStaticMethodID = getStaticMethodID;
    table.CallStaticVoidMethod = callStaticVoidMethod;
    table.CallStaticVoidMethodV = callStaticVoidMethodV;
    table.CallStaticVoidMethodA = callStaticVoidMethodA;
    table.DeleteLocalRef = deleteLocalRef;
    table.NewStringUTF = newStringUTF;
    table.NewString = newString;
    table.GetStringLength = getStringLength;
    table.GetStringChars = getStringChars;
    table.ReleaseStringChars = releaseStringChars;
    table.GetStringUTFLength = getStringUTFLength;
    table.GetStringUTFChars = getStringUTFChars;
    table.ReleaseStringUTFChars = releaseStringUTFChars;
    table.ExceptionCheck = exceptionCheck;
    table.ExceptionOccurred = exceptionOccurred;
    table.ExceptionClear = exceptionClear;
    table.ExceptionDescribe = exceptionDescribe;
    return table;
}

}  // namespace

JNIEnv* FakeJniEnv::env() {
    // Both statics are initialised once, even with several threads calling, and the table comes
    // first because the environment keeps its address. All threads share this one environment.
    static const JNINativeInterface_ table = makeTable();
    static JNIEnv environment{&table};
    return &environment;
}

size_t FakeJniEnv::liveLocalRefs() {
    // Read as signed and clamped, so a count below zero reports 0 rather than a huge size_t.
    long n = g_live.load();
    return n > 0 ? static_cast<size_t>(n) : 0;
}

}  // namespace eng
