/*
 * Sending an event appends it to one list for the process, guarded by its mutex; tests read the
 * list back as a copy and clear it.
 */
#include "graphicsevents/GRKeyEvent.h"

#include "foundation/FNProcessState.h"

#include <mutex>

namespace {

struct SentEvents {
    std::mutex mutex;
    std::vector<GRKeyEvent> events;
};

SentEvents& sentEvents()
{
    // Never freed, so the list and its mutex remain usable while other static objects are
    // destroyed at exit.
    static SentEvents* shared = new SentEvents;
    return *shared;
}

const FNProcessStateReset kResetSentEvents([] { GRClearSentKeyEventsForTesting(); });

} // namespace

void GRSendKeyEventToApplication(const GRKeyEvent& event)
{
    std::lock_guard lock(sentEvents().mutex);
    sentEvents().events.push_back(event);
}

std::vector<GRKeyEvent> GRSentKeyEventsForTesting()
{
    std::lock_guard lock(sentEvents().mutex);
    return sentEvents().events;
}

void GRClearSentKeyEventsForTesting()
{
    std::lock_guard lock(sentEvents().mutex);
    sentEvents().events.clear();
}
