#pragma once
// A stand-in JNIEnv for hosts without a JVM. It knows the two Java classes
// of the game's bridge, "com/quillmoor/game/GameDispatcher" (static
// postMsgFromC(String, String)) and "com/quillmoor/game/GameConfig" (static
// configFromGame(String)), and routes their static calls to FakeJavaSide.
// Strings, classes and the calls the bridge makes are supported: FindClass,
// GetStaticMethodID, NewStringUTF, NewString, GetString(UTF)Chars and
// lengths, CallStaticVoidMethod(V/A), DeleteLocalRef and the exception
// calls. Every other entry of the table is null. Thread-safe.

#include <jni.h>

#include <cstddef>

namespace eng {

class FakeJniEnv {
public:
    static JNIEnv* env();
    // Local references made and not yet deleted (strings and classes).
    static size_t liveLocalRefs();
};

}  // namespace eng
