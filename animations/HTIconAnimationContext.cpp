/*
 * Ends a request early: a matching notification leads to invalidate(), which fails the completion
 * if one is still set.
 */
#include "animations/HTIconAnimationContext.h"

#include "animations/HTIconAnimator.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"

std::shared_ptr<HTIconAnimationContext> HTIconAnimationContext::withNotificationIdentifier(const std::string& identifier)
{
    auto context = std::make_shared<HTIconAnimationContext>();
    context->identifier_ = identifier;
    // The context owns the observation, so a strong capture here would keep both alive for good.
    std::weak_ptr<HTIconAnimationContext> weak = context;
    context->observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTIconAnimationContextInvalidationNotification, nullptr, nullptr,
        [weak, identifier](const std::shared_ptr<FNNotification>& notification) {
            auto self = weak.lock();
            auto animator = std::dynamic_pointer_cast<HTIconAnimator>(notification->object());
            if (self && animator && animator->instanceIdentifier() == identifier)
                self->invalidate();
        });
    return context;
}

HTIconAnimationContext::~HTIconAnimationContext() = default;

void HTIconAnimationContext::invalidate()
{
    if (!completion_)
        return;
    // Taken out before the call, so a completion that invalidates the context again finds nothing
    // to run.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    completion(false);
}
