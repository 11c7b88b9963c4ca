/*
 * Connects the Java side of the app to the native game: loading the library stores the VM, the
 * activity then has the application delegate created, and later messages are converted and passed
 * to the router.
 */
#include "AndroidEntry.h"

#include "AppDelegate.h"
#include "net/AndroidLog.h"
#include "net/JavaMessageRouter.h"
#include "net/JniHelper.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    eng::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// The VM finds this function by its name, which spells package, class and method, so a rename on
// either side breaks the link.
JNIEXPORT void JNICALL Java_com_quillmoor_game_GameActivity_nativeInit(JNIEnv* /*env*/, jobject /*activity*/) {
    ENG_ANDROID_LOGD("main", "nativeInit: creating the application delegate");
    createAppDelegate();
}

JNIEXPORT void JNICALL Java_com_quillmoor_game_GameDispatcher_postMsgFromJava(JNIEnv* /*env*/, jclass /*cls*/,
                                                                              jstring id, jstring payload) {
    eng::JavaMessageRouter::deliver(eng::JniHelper::jstring2string(id), eng::JniHelper::jstring2string(payload));
}

}  // extern "C"
