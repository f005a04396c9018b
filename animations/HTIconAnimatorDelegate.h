#pragma once

#include <memory>

class HTIconAnimator;

// Told when an icon animator can no longer run; owners treat it as a lost dependency.
class HTIconAnimatorDelegate {
public:
    virtual ~HTIconAnimatorDelegate() = default;
    virtual void iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>& animator) = 0;
};
