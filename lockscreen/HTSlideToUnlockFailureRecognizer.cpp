#include "lockscreen/HTSlideToUnlockFailureRecognizer.h"

#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSlideToUnlockFailureRecognizerSettings.h"

#include <cmath>
#include <numbers>

namespace {

// Below this distance a path has no direction yet.
constexpr double kMinimumTravel = 10;

} // namespace

HTSlideToUnlockFailureRecognizer::HTSlideToUnlockFailureRecognizer()
{
    setCancelsTouchesInView(false);
    if (auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->slideToUnlockFailureRecognizerSettings()) {
        enabled_ = settings->enabled();
        maxVerticalOffset_ = static_cast<double>(settings->maxAllowableVerticalOffset());
        topAngle_ = settings->topAngle();
        bottomAngle_ = settings->bottomAngle();
    }
}

void HTSlideToUnlockFailureRecognizer::touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>&)
{
    if (!enabled_ || touches.size() > 1) {
        setState(State::Failed);
        return;
    }
    start_ = locationInView(relativeView());
}

void HTSlideToUnlockFailureRecognizer::touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (state() != State::Possible) {
        if (state() == State::Began || state() == State::Changed)
            setState(State::Changed);
        return;
    }
    const FNPoint now = locationInView(relativeView());
    const double dx = now.x - start_.x;
    const double dy = now.y - start_.y;
    const double travel = std::hypot(dx, dy);
    bool strayed = std::fabs(dy) > maxVerticalOffset_;
    if (!strayed && travel >= kMinimumTravel) {
        const double degrees = std::atan2(std::fabs(dy), std::fabs(dx)) * 180 / std::numbers::pi;
        strayed = degrees > (dy < 0 ? topAngle_ : bottomAngle_);
    }
    if (strayed)
        setState(State::Began);
}

void HTSlideToUnlockFailureRecognizer::touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    setState(state() == State::Possible ? State::Failed : State::Ended);
}

void HTSlideToUnlockFailureRecognizer::touchesCancelled(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    setState(state() == State::Possible ? State::Failed : State::Cancelled);
}
