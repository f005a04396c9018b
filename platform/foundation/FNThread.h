#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

// Starts a thread of the system's own: named (the first 15 bytes show in process listings) and
// with the asynchronous signals blocked, so that signals sent to the process reach the main thread.
std::thread FNStartThread(const std::string& name, std::function<void()> body);

// The calling thread's stack, innermost frame first, one line per frame, for diagnostic logs.
std::vector<std::string> FNThreadCallStackSymbols();
