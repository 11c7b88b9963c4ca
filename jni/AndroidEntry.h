#pragma once
// The Android entry points of the game's shared library (orbisfall_game):
//   JNI_OnLoad                     answers JNI 1.4 and hands the VM to eng::JniHelper;
//   com.quillmoor.game.GameActivity.nativeInit()
//                                  the app-init entry the engine's Java glue calls on
//                                  the activity: one debug line under tag "main",
//                                  then the game's createAppDelegate(), which makes
//                                  the application delegate on the first call;
//   com.quillmoor.game.GameDispatcher.postMsgFromJava(String id, String payload)
//                                  converts both texts to UTF-8 on the calling thread
//                                  and hands the message to the main thread, to the
//                                  handler set with eng::JavaMessageRouter::setHandler.

#include <jni.h>

// JNI_OnLoad is declared by jni.h.
extern "C" {

JNIEXPORT void JNICALL Java_com_quillmoor_game_GameActivity_nativeInit(JNIEnv* env, jobject activity);
JNIEXPORT void JNICALL Java_com_quillmoor_game_GameDispatcher_postMsgFromJava(JNIEnv* env, jclass cls, jstring id,
                                                                              jstring payload);

}  // extern "C"
