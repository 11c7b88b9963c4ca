#include "JvmSupport.h"

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:halt_on_error=1";
}

namespace nettest {

bool Jvm::start(const std::vector<std::string>& javaSources, const std::string& libraryDir) {
    const std::string classes = m_dir.file("classes");
    std::vector<std::string> javac = {"javac", "-d", classes};
    javac.insert(javac.end(), javaSources.begin(), javaSources.end());
    if (runProgram(javac, 60000) != 0) {
        return false;
    }
    std::string classPath = "-Djava.class.path=" + classes;
    std::string libraryPath = "-Djava.library.path=" + libraryDir;
    std::vector<JavaVMOption> options(3);
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>(libraryPath.c_str());
    options[2].optionString = const_cast<char*>("-Xmx64m");
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&m_vm, reinterpret_cast<void**>(&m_env), &args) != JNI_OK) {
        return false;
    }
    callDispatcher("loadLibrary");
    return !m_env->ExceptionCheck();
}

void Jvm::callDispatcher(const char* method, const char* signature) {
    jclass cls = m_env->FindClass("com/quillmoor/game/GameDispatcher");
    m_env->CallStaticVoidMethod(cls, m_env->GetStaticMethodID(cls, method, signature));
    m_env->DeleteLocalRef(cls);
}

}  // namespace nettest
