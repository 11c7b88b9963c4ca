#pragma once
// Calls into the Java side through JNI. On the device the VM comes from
// JNI_OnLoad; getEnv() attaches a native thread on first use and detaches it
// when the thread ends. Built with ENG_JNI_FAKE_JAVA (the desktop host and
// the tests), the same calls reach an in-process FakeJavaSide through a
// stand-in JNIEnv, so code written against this header runs unchanged.
//
// Link exactly one flavour: eng_jni (a real JVM) or eng_jni_fake.

#include <jni.h>

#include <string>

namespace eng {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread when needed;
    // null (with one log line) when there is no VM.
    static JNIEnv* getEnv();

    // Finds a static method of a class ("com/quillmoor/game/GameDispatcher").
    // False when the class or the method is missing (the Java exception is
    // cleared).
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // After a JNI call that can raise: when a Java exception is pending,
    // describes it (its stack trace goes to the VM's error stream), clears
    // it, logs one error line naming `what` and returns true (the call
    // failed). A pending exception would otherwise make the thread's next
    // JNI call abort under checked JNI.
    static bool clearPendingException(JNIEnv* env, const char* what);

    // The text of a Java string as standard UTF-8 ("" for null).
    static std::string jstring2string(jstring text);
    // A new local Java string from UTF-8 text. Unlike NewStringUTF it accepts
    // any UTF-8 (characters outside the basic plane, NUL bytes). Null, with
    // no exception left pending, when the VM cannot make it.
    static jstring newStringUTF8(JNIEnv* env, const std::string& text);
};

}  // namespace eng
