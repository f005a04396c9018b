#pragma once

#include "groundwork/GWTransaction.h"

#include <memory>

class HTAurigaScreenController;

// Waits until a car screen's now-playing view is live, so the car animations into now playing
// start on a picture; it fails with "Timed out" when the view stays away for the timeout.
class HTWaitForCarNowPlayingActiveTransaction : public GWTransaction {
public:
    static constexpr const char* kMilestone = "GWNowPlayingActivationMilestone";
    static constexpr double kDefaultTimeout = 10.0;

    // A timeout of 0 or less waits the default 10 s.
    HTWaitForCarNowPlayingActiveTransaction(std::shared_ptr<HTAurigaScreenController> controller, double timeout);

    const std::shared_ptr<HTAurigaScreenController>& screenController() const { return screenController_; }
    double timeout() const { return timeout_; }

protected:
    void _begin() override;

private:
    void _noteNowPlayingActive(bool active);

    std::shared_ptr<HTAurigaScreenController> screenController_;
    double timeout_;
};
