/*
 * Keeps one process-wide reachability flag, true until SetNetworkReachable changes it.
 */
#include "platform/net/NetworkStatus.h"

#include <atomic>

namespace Platform::Net {

namespace {
std::atomic<bool> reachable{true};
}  // namespace

bool IsNetworkReachable() { return reachable; }
void SetNetworkReachable(bool value) { reachable = value; }

}  // namespace Platform::Net
