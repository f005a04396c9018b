/*
 * Builds keyboard events, answers lookups in an event's field and attribute maps, and converts
 * machine time to and from seconds. The free accessors forward to the event they are given and
 * stand in for it when the pointer is null, so a caller can chain them without a check of its own.
 */
#include "hidevents/HSEvent.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"

#include <cmath>

std::shared_ptr<HSEvent> HSEvent::keyboardEvent(int usagePage, int usage, bool down, std::uint64_t timeStamp)
{
    auto event = std::make_shared<HSEvent>(kHSEventTypeKeyboard, timeStamp);
    event->setIntegerValue(kHSEventFieldKeyboardUsagePage, usagePage);
    event->setIntegerValue(kHSEventFieldKeyboardUsage, usage);
    // The press state is stored as a plain integer field, so it is read back through
    // integerValue() like the usage and its page.
    event->setIntegerValue(kHSEventFieldKeyboardDown, down ? 1 : 0);
    return event;
}

std::int64_t HSEvent::integerValue(std::uint32_t field) const
{
    const auto found = fields_.find(field);
    // A field set to 0 and one never set read alike here; attribute() does tell an absent key from
    // an empty value.
    return found == fields_.end() ? 0 : found->second;
}

std::optional<std::string> HSEvent::attribute(const std::string& key) const
{
    const auto found = attributes_.find(key);
    if (found == attributes_.end())
        return std::nullopt;
    return found->second;
}

std::string HSEvent::description() const
{
    return FNFormat("<HSEvent: type %d page 0x%x usage 0x%x down %d>", type_,
                    static_cast<int>(integerValue(kHSEventFieldKeyboardUsagePage)),
                    static_cast<int>(integerValue(kHSEventFieldKeyboardUsage)),
                    static_cast<int>(integerValue(kHSEventFieldKeyboardDown)));
}

std::uint64_t HSMachTimeNow()
{
    // Uptime is in seconds: 1.5 becomes 1500000000. Rounding keeps a product that lands just below
    // a whole nanosecond from being cut down to the one before.
    return static_cast<std::uint64_t>(std::llround(FNClock::current().uptime() * 1e9));
}

double HSMachTimeToSeconds(std::uint64_t machTime)
{
    return static_cast<double>(machTime) / 1e9;
}

int HSEventGetType(const std::shared_ptr<HSEvent>& event)
{
    return event ? event->type() : 0;
}

std::int64_t HSEventGetIntegerValue(const std::shared_ptr<HSEvent>& event, std::uint32_t field)
{
    return event ? event->integerValue(field) : 0;
}

std::uint64_t HSEventGetTimeStamp(const std::shared_ptr<HSEvent>& event)
{
    return event ? event->timeStamp() : 0;
}
