#pragma once

#include <functional>
#include <string>

#include "platform/net/HttpTransfer.h"
#include "platform/scene/Routine.h"

// Network operations of the framework's utility class: HTTP requests run as routines (start
// them with StartRoutine on a component, or as a Job), a ping with a time-out, a retry helper
// and the background reachability monitor. Transfers go through Platform::Net::HttpClient::Main()
// and advance while the routine waits a frame at a time: nothing here blocks the frame loop.
namespace Orlo::Util {

// The finished request (status, text, bytes), valid during the callback only; nullptr when no
// request was sent.
using WebRequestCallback = std::function<void(const Platform::Net::HttpTransfer* request)>;

// GET of the address. With IsInternetReachable() false the callback gets nullptr at once and
// nothing is sent.
Platform::Routine ExecuteGetCommand(std::string url, WebRequestCallback callback);
// POST of the text's UTF-8 bytes with "Content-Type: application/json".
Platform::Routine ExecutePostCommand(std::string url, std::string data, WebRequestCallback callback);
// The same with HTTP Basic authentication: "Authorization: Basic " + Base64 of the ASCII form of
// "username:password". The credentials never reach a log line.
Platform::Routine ExecutePostCommandWithBasicAuth(std::string url, std::string username, std::string password,
                                                  std::string data, WebRequestCallback callback);

// Sends one ICMP echo to an IPv4 address and checks for the reply every 0.1 s of game time,
// adding 0.1 (in single precision) to a counter per check; calls back with the counter once the
// reply is in or the counter reaches timeOut. A ping that never answers calls back after 51
// checks with about 5.1 for a time-out of 5 (fifty steps of 0.1f fall just short of 5).
Platform::Routine ExecutePingCommand(std::string address, float timeOut, std::function<void(float)> callback);

// Calls method(count - 1, done); each done(false) while attempts remain calls it again with the
// next lower number, down to 0. Stops at done(true) or after count attempts. done may be called
// later (after a request); calling it more than once counts once.
using ApiAttempt = std::function<void(int attempt, std::function<void(bool success)> done)>;
void TryApiCall(int count, ApiAttempt method);

// Whether the internet was reachable at the monitor's last check; true until a check fails.
bool IsInternetReachable();
void SetIsInternetReachable(bool reachable);

// The IPv4 address the monitor pings: SetReachabilityCheckAddress, else the setting
// "network.reachability_address", else 127.0.0.1 (a build that wants a real check names a public
// address in its settings).
std::string ReachabilityCheckAddress();
void SetReachabilityCheckAddress(std::string address);

// Starts the monitor as a job, unless one is running and not paused: ping (5 s time-out); a
// reply within 5 s sets reachable and waits 20 s, otherwise unreachable and 5 s; again.
void StartInternetReachabilityCheck();
// Kills the monitor's job (the flag keeps its last value).
void StopInternetReachabilityCheck();
bool IsCheckingForInternet();

// 1, 2, 3 ... for the process; safe from any thread.
int GetRequestNumber();

}  // namespace Orlo::Util
