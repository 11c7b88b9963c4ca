// Compiled into every program that links the SDL backend (its target adds
// it to them). SDL asks the desktop bus for its services; where a display is
// set, the bus library keeps a buffer for the life of the process, which
// the leak checker of sanitizer builds would report at exit. Without the
// leak checker this function is never called.

#if defined(__SANITIZE_ADDRESS__)
#define ORBIS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBIS_LEAK_CHECKED 1
#endif
#endif

#ifdef ORBIS_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
