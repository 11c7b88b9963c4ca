#pragma once
// Checked conditions: the engine's programmer errors (a null scene, a popped
// empty stack, a node added twice). A failed check writes one Error line,
//   assert: <message> [<condition>] (<file>:<line>)
// then calls the check handler and returns false, so the caller can refuse
// the call and go on:
//
//   if (!ENG_CHECK(scene != nullptr, "runWithScene with a null scene")) {
//       return;
//   }
//
// The default handler does nothing more (the program goes on); a test can
// install one that fails the test for the time it runs (ScopedCheckHandler),
// or record the checks it expects to fail (CheckRecorder).

#include <functional>
#include <string>

namespace eng {

struct CheckFailure {
    std::string condition;
    std::string message;
    // The source file's name without its folders.
    std::string file;
    int line = 0;
};

class Check {
public:
    using Handler = std::function<void(const CheckFailure&)>;

    // Logs the failure, calls the handler and answers false.
    static bool fail(const char* condition, const char* file, int line, const char* fmt, ...)
        __attribute__((format(printf, 4, 5)));

    // Replaces the handler; an empty function restores the default one.
    // Returns the previous handler.
    static Handler setHandler(Handler handler);
};

}  // namespace eng

// True when cond holds; otherwise reports the failure and gives false.
// The message is printf-style.
#define ENG_CHECK(cond, ...) (static_cast<bool>(cond) || ::eng::Check::fail(#cond, __FILE__, __LINE__, __VA_ARGS__))
