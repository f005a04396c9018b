#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTLockScreenPlugin;
class HTLockScreenViewController;

// One change of the displayed plug-in: the one going (may be absent), the one coming (may be
// absent) and the lock screen they show on.
class HTLockScreenPluginTransitionContext : public FNObject {
public:
    std::shared_ptr<HTLockScreenPlugin> fromPlugin;
    std::shared_ptr<HTLockScreenPlugin> toPlugin;
    std::shared_ptr<HTLockScreenViewController> lockScreenViewController;
};

// The plain change of displayed plug-in: the old one's views and overlay leave at once, the new
// one's arrive, each side with the extra work its request carried. Used for one change only.
class HTLockScreenPluginTransition : public FNObject {
public:
    explicit HTLockScreenPluginTransition(std::shared_ptr<HTLockScreenPluginTransitionContext> context) : context_(std::move(context)) {}

    const std::shared_ptr<HTLockScreenPluginTransitionContext>& context() const { return context_; }
    virtual void beginTransition();

private:
    void _removeFromView();
    void _addToView();

    const std::shared_ptr<HTLockScreenPluginTransitionContext> context_;
};

class HTLockScreenPluginTransitionFactory : public FNObject {
public:
    std::shared_ptr<HTLockScreenPluginTransition> transitionWithContext(const std::shared_ptr<HTLockScreenPluginTransitionContext>& context) const;
};
