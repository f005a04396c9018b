/*
 * Renders the record as text: presenting and interactive are written whatever their value, the
 * current-state and pending-transition flags are appended through the if-yes call, and the touch
 * contributes just its y.
 */
#include "notificationcenter/_HTNotificationCenterTransitionContext.h"

#include "groundwork/GWDescriptionBuilder.h"

std::string _HTNotificationCenterTransitionContext::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBool(presenting_, "presenting");
    builder->appendBool(interactive_, "interactive");
    builder->appendBoolIfYes(fromCurrentState_, "fromCurrentState");
    builder->appendBoolIfYes(pendingTransition_ != nullptr, "hasPendingTransition");
    builder->appendDouble(initialTouchLocation_.y, "initialTouchY", 1);
    return builder->build();
}
