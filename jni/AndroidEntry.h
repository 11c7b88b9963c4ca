#pragma once
// The Android entry points of the game's shared library (orbisfall_game):
//   JNI_OnLoad                     answers JNI 1.4 and hands the VM to eng::JniHelper;
//   com.quillmoor.game.GameActivity.nativeInit()
//                                  the app-init entry the engine's Java glue calls on
//                                  the activity: one debug line under tag "main",
//                                  then the registered app-init hook;
//   com.quillmoor.game.GameDispatcher.postMsgFromJava(String id, String payload)
//                                  converts both texts to UTF-8 on the calling thread
//                                  and hands the message to the main thread, to the
//                                  handler set with eng::JavaMessageRouter::setHandler.
//
// The game registers the hook that constructs its application delegate
// (from a static initialiser of its own library, or any time before
// nativeInit). Without a hook the entry only logs.

#include <jni.h>

#include <functional>

namespace orbis {

using AppInitHook = std::function<void(JNIEnv* env, jobject activity)>;

void setAppInitHook(AppInitHook hook);

}  // namespace orbis
