#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

class FNTimer;

// A named timer that fires once on the main run loop after an interval (on the uptime clock, so
// virtual in tests). Scheduling again replaces the pending firing; cancelling drops it. The handler
// gets the timer. Main thread only.
class GWTimer : public FNObject {
public:
    using Handler = std::function<void(GWTimer& timer)>;

    explicit GWTimer(std::string name) : name_(std::move(name)) {}
    ~GWTimer() override;

    const std::string& name() const { return name_; }
    // A negative interval fires on the next turn of the run loop.
    void scheduleWithFireIntervalHandler(double interval, Handler handler);
    void cancel();
    bool isScheduled() const;
    bool isCancelled() const { return cancelled_; }

    std::string description() const override;

private:
    const std::string name_;
    std::shared_ptr<FNTimer> timer_;
    bool cancelled_ = false;
};
