#pragma once

namespace Platform::Net {

// Whether the device reports a network it can reach, as a phone's connectivity check would. A
// desktop has no such report, so it reads as reachable unless told otherwise (settings, tests,
// a future platform check). Safe from any thread.
bool IsNetworkReachable();
void SetNetworkReachable(bool reachable);

}  // namespace Platform::Net
