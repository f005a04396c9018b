/*
 * Keeps one record for the whole process, which every provider writes into and the static readers
 * return by reference, so a caller's view changes with later reports.
 */
#include "postwall/POSystemStateProvider.h"

#include "foundation/FNProcessState.h"

namespace {

struct POSystemState {
    std::map<std::uint64_t, bool> states;
    std::vector<std::uint64_t> events;
};

POSystemState& poSystemState()
{
    static POSystemState state;
    return state;
}

// Empties states and events together, so neither outlives the other.
const FNProcessStateReset kResetSystemState([] { poSystemState() = {}; });

} // namespace

void POSystemStateProvider::noteChangeOfStateNewValue(std::uint64_t state, bool value)
{
    // Invalidation stops new reports only; values already recorded stay.
    if (!invalidated_)
        poSystemState().states[state] = value;
}

void POSystemStateProvider::noteOccurrenceOfEvent(std::uint64_t event)
{
    if (!invalidated_)
        poSystemState().events.push_back(event);
}

const std::map<std::uint64_t, bool>& POSystemStateProvider::reportedStates() { return poSystemState().states; }

const std::vector<std::uint64_t>& POSystemStateProvider::reportedEvents() { return poSystemState().events; }
