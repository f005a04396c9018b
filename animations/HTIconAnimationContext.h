#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;

// Posted with an animator's instance identifier as object when its requests are dropped.
inline constexpr const char* HTIconAnimationContextInvalidationNotification =
    "HTIconAnimationContextInvalidationNotification";

// One request to an icon animator: the fraction to reach, the extra delay and the completion,
// called at most once.
class HTIconAnimationContext : public FNObject {
public:
    using Completion = std::function<void(bool finished)>;

    HTIconAnimationContext() = default;
    // Observes the invalidation notification of that identifier and ends the request with it.
    static std::shared_ptr<HTIconAnimationContext> withNotificationIdentifier(const std::string& identifier);
    ~HTIconAnimationContext() override;

    // Calls the completion with NO, once.
    void invalidate();

    float fraction() const { return fraction_; }
    void setFraction(float fraction) { fraction_ = fraction; }
    double delay() const { return delay_; }
    void setDelay(double delay) { delay_ = delay; }
    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    const std::optional<std::string>& identifier() const { return identifier_; }

private:
    float fraction_ = 0;
    Completion completion_;
    std::optional<std::string> identifier_;
    double delay_ = 0;
    std::shared_ptr<FNNotificationObservation> observation_;
};
