#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <vector>

// What the shell tells the bulletin server of the device's state (numbered states with a
// boolean value) and of passing events; the server keeps the last value of each state and the
// events in order.
class POSystemStateProvider : public FNObject {
public:
    void noteChangeOfStateNewValue(std::uint64_t state, bool value);
    void noteOccurrenceOfEvent(std::uint64_t event);
    void invalidate() { invalidated_ = true; }

    // The server's record, of every provider of the process.
    static const std::map<std::uint64_t, bool>& reportedStates();
    static const std::vector<std::uint64_t>& reportedEvents();

private:
    bool invalidated_ = false;
};
