/*
 * Runs an action later from the browser's event loop in the web build, and throws in other builds.
 */
#include "platform/clock/BrowserTimer.h"

#include <memory>
#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Platform::BrowserTimer {

#ifdef __EMSCRIPTEN__

namespace {

// Takes back ownership of the heap copy made in Call, so it is freed even if the action throws.
void Fire(void* arg) {
    std::unique_ptr<std::function<void()>> action(static_cast<std::function<void()>*>(arg));
    (*action)();
}

}  // namespace

bool Available() {
    return true;
}

void Call(std::function<void()> action, int delayMs) {
    emscripten_async_call(&Fire, new std::function<void()>(std::move(action)), delayMs < 0 ? 0 : delayMs);
}

#else

bool Available() {
    return false;
}

void Call(std::function<void()>, int) {
    throw std::logic_error("BrowserTimer::Call outside a web page");
}

#endif

}  // namespace Platform::BrowserTimer
