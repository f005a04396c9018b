#pragma once

#include "animations/HTIconAnimator.h"

class PWView;

// The zoom's replacement while reduce motion is on: the folder's content fades out while another
// view (the application's, the lock screen's, an opening folder) fades in; without a crossfade
// view only the content fades.
class HTIconFadeAnimator : public HTIconAnimator {
public:
    using HTIconAnimator::HTIconAnimator;
    // A view that is in no window is shown in the fallback icon container until clean-up.
    HTIconFadeAnimator(std::shared_ptr<HTFolderController> folderController, std::shared_ptr<PWView> crossfadeView);

    const std::shared_ptr<PWView>& crossfadeView() const { return crossfadeView_; }

protected:
    void _prepareAnimation() override;
    void _setAnimationFraction(float fraction) override;
    unsigned _numberOfSignificantAnimations() override;
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared) override;
    void _cleanupAnimation() override;

private:
    void _applyAlphaForFraction(float fraction);

    std::shared_ptr<PWView> crossfadeView_;
    bool addedToWindow_ = false;
};
