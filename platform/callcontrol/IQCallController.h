#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <utility>
#include <vector>

class FNQueue;

// Posted on the default in-process centre when the device's video-call capability changes.
inline constexpr const char* VistelDeviceCapabilityChangedNotification = "VistelDeviceCapabilityChangedNotification";

// A client of the call controller; it is told nothing yet beyond being kept.
class IQCallControllerDelegate {
public:
    virtual ~IQCallControllerDelegate() = default;
};

// The chat library's call controller, simulated in the process: it keeps its delegates (weakly,
// each with the queue it is to be told on) and sets itself up on request, again after a
// capability change. Main thread.
class IQCallController : public FNObject {
public:
    static std::shared_ptr<IQCallController> sharedInstance();

    void addDelegateQueue(const std::shared_ptr<IQCallControllerDelegate>& delegate, std::shared_ptr<FNQueue> queue);
    void removeDelegate(const std::shared_ptr<IQCallControllerDelegate>& delegate);
    // The live delegates with their queues.
    std::vector<std::pair<std::shared_ptr<IQCallControllerDelegate>, std::shared_ptr<FNQueue>>> delegates() const;

    void setupIQCallController() { ++setupCount_; }
    // How often it was set up (the simulated service's record).
    int setupCount() const { return setupCount_; }

private:
    std::vector<std::pair<std::weak_ptr<IQCallControllerDelegate>, std::shared_ptr<FNQueue>>> delegates_;
    int setupCount_ = 0;
};
