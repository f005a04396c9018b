#pragma once

#include "toolkit/PWGestureRecognizer.h"

#include <memory>

// Swallows the next touch that reaches it while its owner has it enabled: it begins with the
// finger and ends or cancels with it, and nothing can prevent it, so the views under it never
// see that touch.
class HTNotificationCenterTouchEater : public PWGestureRecognizer {
public:
    // PWGestureRecognizer
    bool canBePreventedByGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) const override { return false; }

protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
};
