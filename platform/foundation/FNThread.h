#pragma once

#include <functional>
#include <string>
#include <thread>

// Starts a thread of the system's own: named (the first 15 bytes show in process listings) and
// with the asynchronous signals blocked, so that signals sent to the process reach the main thread.
std::thread FNStartThread(const std::string& name, std::function<void()> body);
