#pragma once
// A real JVM for the JNI tests: the Java sources are compiled with javac at
// test time, the JVM starts with them on its class path and the game's
// library folder on its library path, and GameDispatcher.loadLibrary()
// loads the game's shared library into it. One JVM per process: a second
// start takes the JVM the first one made, with the classes it compiled.
//
// The JVM runs with checked JNI (-Xcheck:jni), as a device does: misuse
// such as a JNI call made with an exception pending prints a warning, and
// everything the JVM prints is also kept for the tests to check.
//
// Linking this file also leaves SIGSEGV and leak reports to the JVM in a
// sanitizer build (it handles SIGSEGV itself and keeps allocations
// LeakSanitizer would report at exit).

#include <jni.h>

#include <string>
#include <vector>

#include "NetTestSupport.h"

namespace nettest {

class Jvm {
public:
    // False when javac or the JVM fails.
    bool start(const std::vector<std::string>& javaSources, const std::string& libraryDir);

    JavaVM* vm() const { return m_vm; }
    JNIEnv* env() const { return m_env; }

    // A static method of com.quillmoor.game.GameDispatcher without arguments;
    // false (the exception described and cleared) when it threw.
    bool callDispatcher(const char* method, const char* signature = "()V");

    // Everything the JVM printed itself so far.
    static std::string printed();
    // The lines of checked JNI's warnings and fatal errors printed after
    // the first `from` bytes of printed(); "" when there are none.
    static std::string checkedJniReports(size_t from);

private:
    JavaVM* m_vm = nullptr;
    JNIEnv* m_env = nullptr;
};

}  // namespace nettest
