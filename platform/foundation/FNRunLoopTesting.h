#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNRunLoop.h"

#include <string>

// Drives the main run loop from a test, on the main thread: runs it until nothing is left to do
// now, and moves a virtual clock forward from timer to timer.
class FNRunLoopTesting : public FNObject {
public:
    // Runs the main run loop in the mode until no source is signalled, no block is pending, no
    // timer is due and all background work (serial queues, caught signals) has drained, together
    // with whatever it handed back to the main thread. Never waits for time to pass.
    static void runUntilIdleForTesting(const std::string& mode = kFNRunLoopDefaultMode);
    // With a virtual clock installed: moves it to each due timer's fire date in turn (default
    // mode), running until idle at each, and ends exactly seconds later. Wakes every run loop as
    // time moves, so other threads' loops see it too.
    static void advanceTimeForTesting(double seconds);
    // Invalidates everything in the main run loop and drops the main queue's pending blocks.
    static void resetForTesting();
};
