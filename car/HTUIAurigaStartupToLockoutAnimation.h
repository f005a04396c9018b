#pragma once

#include "car/HTUIAurigaStartupAnimation.h"

#include <memory>
#include <vector>

class HTAurigaLockOutView;
class GWUIAnimationFactory;

// Brings a car lock-out screen in: the previous lock-out view (if any) fades out first, then the
// new view's title, glyph, message and button slide up from below and fade in one after another.
class HTUIAurigaStartupToLockoutAnimation : public HTUIAurigaStartupAnimation {
public:
    static constexpr double kSlideDuration = 0.75;
    static constexpr double kDelayWithoutFromView = 0.08;
    static constexpr double kDelayIncrement = 0.05;
    static constexpr double kFromViewFadeDuration = 0.3;

    // The from view may be nil.
    HTUIAurigaStartupToLockoutAnimation(std::shared_ptr<PWView> fromLockoutView, std::shared_ptr<HTAurigaLockOutView> toLockoutView,
                                        std::shared_ptr<HTAurigaScreenController> aurigaScreenController);

    const std::shared_ptr<HTAurigaLockOutView>& toLockoutView() const { return toLockoutView_; }
    const std::vector<std::shared_ptr<PWView>>& viewsToSlideUp() const { return viewsToSlideUp_; }

protected:
    // HTUIAnimationController
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _slideUpViewsWithSlideFactoryFadeFactoryDelayIncrement(const std::shared_ptr<GWUIAnimationFactory>& slide,
                                                                const std::shared_ptr<GWUIAnimationFactory>& fade, double increment);
    void _noteSignificantAnimationFinished();

    std::shared_ptr<HTAurigaLockOutView> toLockoutView_;
    std::vector<std::shared_ptr<PWView>> viewsToSlideUp_;
    long significantAnimationsRemaining_ = 0;
};
