/*
 * Runs one JVM for the process and calls static Java methods in it. A first start compiles the
 * Java sources into a temporary folder, creates the JVM with that folder on its class path and has
 * GameDispatcher load the game library; when a JVM already exists, only the load is repeated. What
 * the JVM prints passes through a hook into one mutex-guarded string, from which the checked JNI
 * reports are picked, starting at an offset the caller took earlier. The stored environment
 * pointer belongs to the thread that called start, so Java calls must come from that thread.
 */
#include "JvmSupport.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>

// The AddressSanitizer runtime finds this function by its name, so the symbol must stay visible
// and must not be dropped as unused.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:halt_on_error=1";
}

namespace nettest {
namespace {

std::mutex g_printedMutex;
std::string g_printed;

// The JVM's own output (its "vfprintf" hook): kept, and passed on.
jint JNICALL keepPrinted(FILE* stream, const char* format, va_list args) {
    char text[4096];
    va_list copy;
    // A va_list can be walked only once, so vsnprintf gets the copy and vfprintf the original.
    va_copy(copy, args);
    const int n = std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    {
        std::lock_guard<std::mutex> lock(g_printedMutex);
        g_printed += text;
    }
    return std::vfprintf(stream, format, args) < 0 ? -1 : n;
}

}  // namespace

std::string Jvm::printed() {
    std::lock_guard<std::mutex> lock(g_printedMutex);
    return g_printed;
}

std::string Jvm::checkedJniReports(size_t from) {
    const std::string text = printed();
    // substr throws when the offset lies beyond the end, so such an offset gives an empty text and
    // no reports.
    std::istringstream lines(from < text.size() ? text.substr(from) : std::string());
    std::string reports;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("WARNING in native method") != std::string::npos ||
            line.find("FATAL ERROR in native method") != std::string::npos) {
            reports += line + "\n";
        }
    }
    return reports;
}

bool Jvm::start(const std::vector<std::string>& javaSources, const std::string& libraryDir) {
    // A process makes one JVM only: a later start (the test repeated in the
    // same process) takes the one made first, with the classes and the
    // library it loaded.
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
        m_vm = existing;
        // GetEnv fails on a thread that is not attached to the JVM, and the start then fails too.
        if (m_vm->GetEnv(reinterpret_cast<void**>(&m_env), JNI_VERSION_1_8) != JNI_OK) {
            return false;
        }
        return callDispatcher("loadLibrary");
    }
    // The classes stay for the life of the JVM, beyond this object's.
    static TempDir s_classesDir;
    const std::string classes = s_classesDir.file("classes");
    std::vector<std::string> javac = {"javac", "-d", classes};
    javac.insert(javac.end(), javaSources.begin(), javaSources.end());
    // Anything but 0 stops the start: compile errors, a missing javac (127) or the 60 s limit
    // (-1).
    if (runProgram(javac, 60000) != 0) {
        return false;
    }
    std::string classPath = "-Djava.class.path=" + classes;
    std::string libraryPath = "-Djava.library.path=" + libraryDir;
    std::vector<JavaVMOption> options(5);
    // The options point into classPath and libraryPath, so both strings must live until
    // JNI_CreateJavaVM returns.
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>(libraryPath.c_str());
    options[2].optionString = const_cast<char*>("-Xmx64m");
    options[3].optionString = const_cast<char*>("-Xcheck:jni");
    options[4].optionString = const_cast<char*>("vfprintf");
    options[4].extraInfo = reinterpret_cast<void*>(keepPrinted);
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM does not know makes the creation fail instead of being skipped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&m_vm, reinterpret_cast<void**>(&m_env), &args) != JNI_OK) {
        return false;
    }
    return callDispatcher("loadLibrary");
}

bool Jvm::callDispatcher(const char* method, const char* signature) {
    jclass cls = m_env->FindClass("com/quillmoor/game/GameDispatcher");
    m_env->CallStaticVoidMethod(cls, m_env->GetStaticMethodID(cls, method, signature));
    const bool threw = m_env->ExceptionCheck();
    if (threw) {
        m_env->ExceptionDescribe();
        m_env->ExceptionClear();
    }
    m_env->DeleteLocalRef(cls);
    return !threw;
}

}  // namespace nettest
