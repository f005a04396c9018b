#include "core/HTHUDController.h"

#include "core/HTHUDView.h"
#include "core/HTHUDWindow.h"
#include "core/Hearth.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <cmath>
#include <numbers>

namespace {

double angleForOrientation(int orientation)
{
    switch (orientation) {
    case 2:
        return 180;
    case 3:
        return 90;
    case 4:
        return -90;
    default:
        return 0;
    }
}

int activeInterfaceOrientation()
{
    const auto hearth = Hearth::sharedApplicationIfExists();
    return hearth ? hearth->activeInterfaceOrientation() : 1;
}

} // namespace

std::shared_ptr<HTHUDController> HTHUDController::sharedHUDController()
{
    static FNProcessWide<HTHUDController> shared;
    return shared.get();
}

HTHUDController::~HTHUDController()
{
    _cancelOrderOut();
    if (hudWindow_)
        hudWindow_->setHidden(true);
}

void HTHUDController::presentHUDViewAutoDismissWithDelay(const std::shared_ptr<HTHUDView>& view, double delay)
{
    if (!view)
        return;
    const unsigned currentLevel = hudView_ ? static_cast<unsigned>(hudView_->level()) : 0;
    if (currentLevel > static_cast<unsigned>(view->level()))
        return;
    _cancelOrderOut();
    if (view == hudView_) {
        view->cancelDismissal();
    } else {
        if (hudView_)
            hudView_->removeFromSuperview();
        hudView_ = view;
    }
    if (!hudWindow_)
        _createUI();
    else if (hudView_->alpha() == 0)
        hudView_->setAlpha(1);
    hudContentView_->addSubview(hudView_);
    _recenterHUDView();
    hudWindow_->setHidden(false);
    hudVisibleOrFading_ = true;
    if (delay >= 0) {
        std::weak_ptr<HTHUDController> weak = FNDynamicCast<HTHUDController>(shared_from_this());
        orderOutTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(delay, false, [weak](FNTimer&) {
            if (auto controller = weak.lock())
                controller->_orderWindowOut();
        });
    }
}

void HTHUDController::hideHUDView()
{
    _cancelOrderOut();
    _orderWindowOut();
}

std::shared_ptr<HTHUDView> HTHUDController::visibleHUDView() const
{
    return hudView_ && hudView_->alpha() != 0 ? hudView_ : nullptr;
}

std::shared_ptr<HTHUDView> HTHUDController::visibleOrFadingHUDView() const
{
    return hudView_ && (hudView_->alpha() != 0 || hudVisibleOrFading_) ? hudView_ : nullptr;
}

void HTHUDController::_cancelOrderOut()
{
    if (orderOutTimer_)
        std::exchange(orderOutTimer_, nullptr)->invalidate();
}

void HTHUDController::_orderWindowOut()
{
    orderOutTimer_ = nullptr;
    if (!hudView_ || hudView_->alpha() == 0)
        return;
    std::weak_ptr<HTHUDController> weak = FNDynamicCast<HTHUDController>(shared_from_this());
    std::weak_ptr<HTHUDView> fading = hudView_;
    hudView_->dismissWithCompletion([weak, fading](bool finished) {
        auto controller = weak.lock();
        if (!finished || !controller || !controller->hudWindow_)
            return;
        // A presentation during the fade brought the view back: it stays.
        if (!controller->hudView_ || controller->hudView_ != fading.lock() || controller->hudView_->alpha() != 0)
            return;
        controller->hudVisibleOrFading_ = false;
        controller->_tearDown();
    });
}

void HTHUDController::_createUI()
{
    if (hudWindow_)
        return;
    hudWindow_ = std::make_shared<HTHUDWindow>(PWScreen::mainScreen(), "HUDWindow");
    hudWindow_->setWindowLevel(PWHUDWindowLevel);
    hudWindow_->setUserInteractionEnabled(false);
    hudContentView_ = std::make_shared<PWView>(FNRect::make(0, 0, 0, 0));
    hudWindow_->addSubview(hudContentView_);
    orientation_ = 1;
    reorientHUDIfNeeded(false);
}

void HTHUDController::_tearDown()
{
    if (hudWindow_)
        hudWindow_->setHidden(true);
    if (hudView_)
        hudView_->removeFromSuperview();
    hudWindow_ = nullptr;
    hudContentView_ = nullptr;
    hudView_ = nullptr;
    orientation_ = 1;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTHUDControllerDidDismissHUDWindowNotification,
                                                                shared_from_this());
}

void HTHUDController::reorientHUDIfNeeded(bool animated)
{
    if (!hudWindow_)
        return;
    const double oldAngle = angleForOrientation(orientation_);
    orientation_ = activeInterfaceOrientation();
    const double newAngle = angleForOrientation(orientation_);
    auto turn = [this, newAngle] {
        const FNRect bounds = hudWindow_->bounds();
        hudContentView_->setTransform(FNAffineTransform::rotation(newAngle * std::numbers::pi / 180));
        hudContentView_->setCenter({bounds.midX(), bounds.midY()});
        // The frame of a turned view is its bounding box; a quarter turn swaps the sides.
        const bool quarter = std::fabs(std::fmod(newAngle, 180)) == 90;
        hudContentView_->setBounds(
            {{0, 0}, quarter ? FNSize{bounds.size.height, bounds.size.width} : bounds.size});
        _recenterHUDView();
    };
    if (animated) {
        const double duration =
            PWApplication::windowRotationDuration() * (std::fabs(oldAngle - newAngle) == 180 ? 2 : 1);
        PWView::animateWithDurationAnimations(duration, turn);
    } else {
        turn();
    }
}

void HTHUDController::_recenterHUDView()
{
    if (!hudView_ || !hudContentView_)
        return;
    const FNRect in = hudContentView_->bounds();
    const FNSize size = hudView_->bounds().size;
    FNRect frame{{std::floor((in.size.width - size.width) / 2), std::floor((in.size.height - size.height) / 2)}, size};
    if (in.size.width > 0 && in.size.height / in.size.width > 1)
        frame.origin.y -= 5;
    hudView_->setFrame(frame);
}
