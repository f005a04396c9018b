#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTUIFullscreenAnimationView;

// Told when a full-screen transition view starts and stops animating.
class HTUIFullscreenAnimationViewDelegate {
public:
    virtual ~HTUIFullscreenAnimationViewDelegate() = default;
    virtual void appTransitionViewAnimationWillStartWithDurationAfterDelay(HTUIFullscreenAnimationView& view,
                                                                           double duration, double delay) = 0;
    virtual void appTransitionViewAnimationDidStop(HTUIFullscreenAnimationView& view) = 0;
};

// The abstract full-screen transition view: a view from which and one to which it transitions,
// set by subclasses, and a delegate told of the animation.
class HTUIFullscreenAnimationView : public PWView {
public:
    using PWView::PWView;

    virtual void setFromView(const std::shared_ptr<PWView>& view) { (void)view; }
    virtual void setToView(const std::shared_ptr<PWView>& view) { (void)view; }
    virtual void beginTransition() {}
    virtual void endTransition() {}

    std::shared_ptr<HTUIFullscreenAnimationViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTUIFullscreenAnimationViewDelegate>& delegate) { delegate_ = delegate; }
    bool animating() const { return animating_; }

protected:
    void _animationBegan() { animating_ = true; }
    void _animationEnded() { animating_ = false; }
    void _notifyDelegateAnimationBeganWithDurationDelay(double duration, double delay)
    {
        if (auto delegate = delegate_.lock())
            delegate->appTransitionViewAnimationWillStartWithDurationAfterDelay(*this, duration, delay);
    }
    void _notifyDelegateThatAnimationIsDone()
    {
        if (auto delegate = delegate_.lock())
            delegate->appTransitionViewAnimationDidStop(*this);
    }

private:
    bool animating_ = false;
    std::weak_ptr<HTUIFullscreenAnimationViewDelegate> delegate_;
};
