#include "graphicsevents/GRKeyEvent.h"

#include <mutex>

namespace {

struct SentEvents {
    std::mutex mutex;
    std::vector<GRKeyEvent> events;
};

SentEvents& sentEvents()
{
    static SentEvents* shared = new SentEvents;
    return *shared;
}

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
