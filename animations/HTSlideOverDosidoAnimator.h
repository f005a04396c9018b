#pragma once

#include "animations/HTDosidoAnimator.h"

// The swap of the app-to-app transition: the incoming picture slides in from the right over the
// outgoing one, which shrinks to 95 % and darkens (or fades, when the incoming one is translucent),
// or, the other way, the outgoing picture slides off to the right and uncovers the incoming one,
// which grows from 95 % while its veil lifts. The axis of the slide turns with the outgoing
// orientation.
class HTSlideOverDosidoAnimator : public HTDosidoAnimator {
public:
    HTSlideOverDosidoAnimator(std::shared_ptr<PWView> parentView, int fromOrientation);

    static double defaultDuration() { return 0.91; }

    void setFromView(std::shared_ptr<PWView> view) override;
    void setToView(std::shared_ptr<PWView> view) override;
    // The direction, with left and right exchanged in a right-to-left interface.
    std::uint32_t _actualAnimationDirection() const;

    const std::shared_ptr<PWView>& fromContainerView() const { return fromContainerView_; }
    const std::shared_ptr<PWView>& toContainerView() const { return toContainerView_; }
    const std::shared_ptr<PWView>& fromDimmingView() const { return fromDimmingView_; }
    const std::shared_ptr<PWView>& toDimmingView() const { return toDimmingView_; }

protected:
    void _prepareDosido() override;
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion) override;
    void _cleanupDosido() override;

private:
    std::shared_ptr<PWView> fromContainerView_;
    std::shared_ptr<PWView> toContainerView_;
    std::shared_ptr<PWView> fromDimmingView_;
    std::shared_ptr<PWView> toDimmingView_;
};
