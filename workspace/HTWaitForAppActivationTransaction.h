#pragma once

#include "groundwork/GWTransaction.h"

#include <cstdint>
#include <memory>

class FNNotificationObservation;
class HTApplication;

inline constexpr const char* HTWaitForAppActivationMilestone = "HTWaitForAppActivationMilestone";

// Lets an animation wait for its application: completes once the application is activated, and
// fails when the application stops running first. A manual listener is told each activation
// state by its owner instead of observing the application's notification.
class HTWaitForAppActivationTransaction : public GWTransaction {
public:
    explicit HTWaitForAppActivationTransaction(std::shared_ptr<HTApplication> application, bool manualListener = false);

    const std::shared_ptr<HTApplication>& application() const { return application_; }
    bool isManualListener() const { return manualListener_; }
    // For manual listeners, while running; ignored otherwise.
    void noteActivationStateChanged(std::int32_t state);

protected:
    void _begin() override;
    void _didComplete() override;

private:
    // Whether the state settled the wait (activated, or not running).
    bool _appStateChanged(std::int32_t state);

    const std::shared_ptr<HTApplication> application_;
    const bool manualListener_;
    std::shared_ptr<FNNotificationObservation> activationObservation_;
};
