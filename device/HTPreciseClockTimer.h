#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>

class LYDisplayLink;

// Calls its handlers at every change of the wall-clock minute, within a frame of it: a display link
// runs while any handler exists, at a quarter of the display rate except in the last 8/60 s of
// each minute. Main thread.
class HTPreciseClockTimer : public FNObject {
public:
    using Handler = std::function<void(FNDate)>;

    static std::shared_ptr<HTPreciseClockTimer> sharedInstance();
    // A little ahead of the clock, so handlers run just before the minute turns on screen.
    static FNDate now();

    // The handler hears the current minute at the next frame, then each new one.
    unsigned startMinuteUpdatesWithHandler(Handler handler);
    void stopMinuteUpdatesForToken(unsigned token);
    const std::shared_ptr<LYDisplayLink>& displayLink() const { return displayLink_; }

private:
    static constexpr int kNone = 2147483647;

    void _updateDisplayLink();
    void _handleTimePassed();

    std::map<unsigned, Handler> minuteUpdateHandlers_;
    unsigned nextToken_ = 0;
    int lastHour_ = kNone;
    int lastMinute_ = kNone;
    std::shared_ptr<LYDisplayLink> displayLink_;
};
