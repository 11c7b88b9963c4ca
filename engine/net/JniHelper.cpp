/*
 * Gives native code a JNI environment for the current thread, looks up static Java methods and
 * converts strings between Java's UTF-16 and UTF-8. The VM pointer must be stored through
 * setJavaVM() before getEnv() can succeed in the build with a real VM. Failures come back as null,
 * false or an empty string, and lookups clear the Java exception they raise so that the thread can
 * go on making JNI calls.
 */
#include "net/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "base/Log.h"
#include "net/Utf16.h"

#ifdef ENG_JNI_FAKE_JAVA
#include "net/FakeJniEnv.h"
#endif

namespace eng {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

#ifndef ENG_JNI_FAKE_JAVA
// A pthread key's destructor runs at thread exit just for threads whose value is not null.
// getEnv() sets the value after attaching a thread itself, so threads that were already attached
// are not detached by this code.
pthread_key_t g_detachKey;
std::once_flag g_detachOnce;

// Runs when a thread that getEnv() attached ends.
void detachThread(void* env) {
    JavaVM* vm = g_vm.load();
    if (vm != nullptr && env != nullptr) {
        vm->DetachCurrentThread();
    }
}
#endif

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

#ifdef ENG_JNI_FAKE_JAVA
JNIEnv* JniHelper::getEnv() { return FakeJniEnv::env(); }
#else
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr) {
        Log::write(LogLevel::Error, "jni", "no Java VM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_OK) {
        return env;
    }
    // Only the detached status can be cured by attaching; another error, such as an unsupported
    // JNI version, ends here.
    if (status != JNI_EDETACHED) {
        Log::write(LogLevel::Error, "jni", "GetEnv failed: %d", static_cast<int>(status));
        return nullptr;
    }
    // The key must exist once for the process before any thread stores a value in it, and several
    // threads may arrive here together.
    std::call_once(g_detachOnce, [] { pthread_key_create(&g_detachKey, detachThread); });
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        Log::write(LogLevel::Error, "jni", "can not attach the thread to the Java VM");
        return nullptr;
    }
    pthread_setspecific(g_detachKey, env);
    return env;
}
#endif

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* env = getEnv();
    if (env == nullptr || className == nullptr || methodName == nullptr || signature == nullptr) {
        return false;
    }
    jclass cls = env->FindClass(className);
    if (cls == nullptr) {
        // A failed lookup leaves a Java exception pending, and it must be cleared before further
        // JNI calls such as the DeleteLocalRef below.
        env->ExceptionClear();
        Log::write(LogLevel::Warn, "jni", "class %s not found", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (method == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        Log::write(LogLevel::Warn, "jni", "static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    // The output is filled only after both lookups succeed, so a false return leaves the caller's
    // info unchanged.
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

bool JniHelper::clearPendingException(JNIEnv* env, const char* what) {
    if (env == nullptr || !env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    Log::write(LogLevel::Error, "jni", "Java exception in %s, cleared", what != nullptr ? what : "a JNI call");
    return true;
}

std::string JniHelper::jstring2string(jstring text) {
    if (text == nullptr) {
        return std::string();
    }
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        return std::string();
    }
    // The length counts UTF-16 units, not characters, and the array need not end in a zero, so the
    // loop relies on this count.
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        clearPendingException(env, "GetStringChars");
        return std::string();
    }
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    std::u16string units(static_cast<size_t>(length), u'\0');
    for (jsize i = 0; i < length; ++i) {
        units[static_cast<size_t>(i)] = static_cast<char16_t>(chars[i]);
    }
    env->ReleaseStringChars(text, chars);
    return Utf16::toUtf8(units);
}

jstring JniHelper::newStringUTF8(JNIEnv* env, const std::string& text) {
    if (env == nullptr) {
        return nullptr;
    }
    std::u16string units = Utf16::fromUtf8(text);
    // jchar and char16_t are distinct types, so the units are copied rather than cast. A character
    // outside the basic plane takes two units, and the size passed to NewString counts both.
    std::vector<jchar> chars(units.begin(), units.end());
    jstring result = env->NewString(chars.data(), static_cast<jsize>(chars.size()));
    if (clearPendingException(env, "NewString")) {
        return nullptr;
    }
    return result;
}

}  // namespace eng
