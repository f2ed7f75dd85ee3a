#pragma once

#include <functional>

// The web page's only thread is the browser's main thread; work that runs on a thread of its own
// on the desktop is called from the page's event loop there instead, between frames.
namespace Platform::BrowserTimer {

// True in the web build, where Call works; the desktop has threads and never calls it.
bool Available();
// Calls `action` once, at least `delayMs` milliseconds from now, on the main thread. An exception
// leaving `action` is the caller's to catch.
void Call(std::function<void()> action, int delayMs);

}  // namespace Platform::BrowserTimer
