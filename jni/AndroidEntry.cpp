#include "AndroidEntry.h"

#include <mutex>
#include <string>
#include <utility>

#include "net/AndroidLog.h"
#include "net/JavaMessageRouter.h"
#include "net/JniHelper.h"

namespace orbis {
namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

AppInitHook& hook() {
    static AppInitHook h;
    return h;
}

}  // namespace

void setAppInitHook(AppInitHook newHook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    hook() = std::move(newHook);
}

}  // namespace orbis

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    eng::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_quillmoor_game_GameActivity_nativeInit(JNIEnv* env, jobject activity) {
    ENG_ANDROID_LOGD("main", "nativeInit: creating the application delegate");
    orbis::AppInitHook initHook;
    {
        std::lock_guard<std::mutex> lock(orbis::hookMutex());
        initHook = orbis::hook();
    }
    if (initHook) {
        initHook(env, activity);
    } else {
        eng::AndroidLog::print(eng::AndroidLog::Warn, "main", "no application delegate registered");
    }
}

JNIEXPORT void JNICALL Java_com_quillmoor_game_GameDispatcher_postMsgFromJava(JNIEnv* /*env*/, jclass /*cls*/,
                                                                              jstring id, jstring payload) {
    eng::JavaMessageRouter::deliver(eng::JniHelper::jstring2string(id), eng::JniHelper::jstring2string(payload));
}

}  // extern "C"
