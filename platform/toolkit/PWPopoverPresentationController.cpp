/*
 * Runs a presentation through a popover controller made anew for each one, and listens for its
 * closing through a small delegate object. A touch outside reaches that delegate, which drops the
 * popover here and then runs the presenter's handler. A dismissal by the presenter goes through
 * _dismissAnimated instead and runs no handler.
 */
#include "toolkit/PWPopoverPresentationController.h"

#include "toolkit/PWPopoverController.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"

#include <utility>

// Hears the panel closed by a touch outside it.
class PWPopoverPresentationController::Closing : public PWPopoverControllerDelegate {
public:
    explicit Closing(std::function<void()> handler) : handler_(std::move(handler)) {}
    void popoverControllerDidDismissPopover(PWPopoverController&) override
    {
        // The handler is moved out before it runs, so it runs at most once and outlives the member
        // it came from.
        if (auto handler = std::exchange(handler_, nullptr))
            handler();
    }

private:
    std::function<void()> handler_;
};

std::shared_ptr<PWView> PWPopoverPresentationController::popoverView() const
{
    return popover_ ? popover_->popoverView() : nullptr;
}

bool PWPopoverPresentationController::_presentAnimated(const std::shared_ptr<PWViewController>& presented, bool animated,
                                                       std::function<void()> dismissedFromOutside)
{
    auto source = sourceView();
    if (!source || !source->window())
        return false;
    popover_ = std::make_shared<PWPopoverController>(presented);
    // Once a touch outside has closed the panel, holding it would keep the presented controller
    // alive through its own presentation.
    std::weak_ptr<PWPopoverPresentationController> weakSelf =
        std::static_pointer_cast<PWPopoverPresentationController>(shared_from_this());
    closing_ = std::make_shared<Closing>([weakSelf, handler = std::move(dismissedFromOutside)] {
        if (auto self = weakSelf.lock()) {
            self->popover_ = nullptr;
            self->closing_ = nullptr;
        }
        if (handler)
            handler();
    });
    // The popover keeps its delegate weakly; closing_ is what holds it alive.
    popover_->setDelegate(closing_);
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(sourceRect_, source, permittedArrowDirections_,
                                                                          animated);
    return popover_->isPopoverVisible();
}

void PWPopoverPresentationController::_dismissAnimated(bool animated)
{
    closing_ = nullptr;
    // Letting go of the popover does not cut the fade short: its panel has been handed to the
    // animation by then, so its destructor finds nothing left to dismiss.
    if (auto popover = std::exchange(popover_, nullptr))
        popover->dismissPopoverAnimated(animated);
}
