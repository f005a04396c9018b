#include "bulletins/HTBannerContainerViewController.h"

#include "bulletins/HTBannerContextView.h"
#include "foundation/FNQueue.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerTargetManager.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <cmath>
#include <utility>

void HTBannerContainerViewController::setBannerContextWithReplaceReasonCompletion(
    const std::shared_ptr<HTUIBannerContext>& context, int reason, std::function<void()> completion)
{
    context_ = context;
    auto container = view();
    container->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.08, 0.9));
    container->setClipsToBounds(true);
    if (!chrome_) {
        chrome_ = HTBannerContextView::withFrame(container->bounds());
        container->addSubview(chrome_);
    }
    // The chrome asks the source for the content and slides it in over the old one.
    chrome_->setBannerContextWithReplaceReason(context, reason);
    if (auto parent = container->superview())
        container->setFrame(_bannerFrameInBounds(parent->bounds()));
    viewDidLayoutSubviews();
    // The content is ready on the next turn, as a source's content loading would answer.
    std::weak_ptr<HTBannerContainerViewController> weakSelf =
        std::static_pointer_cast<HTBannerContainerViewController>(shared_from_this());
    FNQueue::main()->async([weakSelf, completion = std::move(completion)] {
        if (weakSelf.lock() && completion)
            completion();
    });
}

void HTBannerContainerViewController::invalidate()
{
    if (context_)
        context_->invalidate();
}

double HTBannerContainerViewController::bannerHeight() const
{
    const double minimum = HTUIBannerViewHeightForTargetIdiom(0);
    const auto& container = viewIfLoaded();
    const auto& content = bannerContentView();
    if (!content || !container)
        return minimum;
    const double width = container->superview() ? container->superview()->bounds().size.width : container->bounds().size.width;
    return std::max(minimum, content->sizeThatFits({width, 0}).height);
}

FNRect HTBannerContainerViewController::_bannerFrameInBounds(const FNRect& bounds) const
{
    return {{0, 0}, {bounds.size.width, bannerHeight()}};
}

double HTBannerContainerViewController::preferredMaximumHeight() const { return bannerHeight(); }

void HTBannerContainerViewController::setBannerPullDisplacement(double displacement)
{
    auto container = viewIfLoaded();
    if (!container || !chrome_)
        return;
    const double maximum = preferredMaximumHeight();
    chrome_->setMaximumHeight(maximum);
    const bool wasPulledDown = chrome_->isPulledDown();
    FNRect frame = container->frame();
    if (displacement < 0) {
        frame.origin.y = displacement;
        frame.size.height = bannerHeight();
    } else {
        frame.origin.y = 0;
        // From the height at rest, which is at least the chrome's minimum.
        double height = bannerHeight() + displacement;
        if (height > maximum)
            height = maximum + (height - maximum) / kRubberBandFactor;
        if (wasPulledDown)
            height = std::max(height, maximum);
        frame.size.height = height;
    }
    PWView::performWithoutAnimation([&] {
        container->setFrame(frame);
        viewDidLayoutSubviews();
    });
    const double percentage = !canPullDown() || chrome_->isPulledDown()
                                  ? (frame.size.height - std::fabs(frame.origin.y)) / maximum
                                  : chrome_->percentPulledDown();
    setBannerPullPercentage(percentage);
}

void HTBannerContainerViewController::setBannerPullPercentage(double percentage)
{
    pullPercentage_ = percentage;
    viewDidLayoutSubviews();
}

const std::shared_ptr<PWView>& HTBannerContainerViewController::bannerContentView() const
{
    static const std::shared_ptr<PWView> none;
    return chrome_ ? chrome_->contentView() : none;
}

void HTBannerContainerViewController::viewDidLayoutSubviews()
{
    if (chrome_ && viewIfLoaded()) {
        chrome_->setFrame(viewIfLoaded()->bounds());
        chrome_->layoutSubviews();
    }
}

void HTBannerContainerViewController::presentInViewController(const std::shared_ptr<PWViewController>& parent,
                                                              bool animated, std::function<void()> completion)
{
    auto self = std::static_pointer_cast<HTBannerContainerViewController>(shared_from_this());
    auto container = view();
    auto parentView = parent->view();
    parent->addChildViewController(self);
    const FNRect frame = _bannerFrameInBounds(parentView->bounds());
    PWView::performWithoutAnimation([&] {
        container->setFrame(frame);
        container->setCenter({frame.origin.x + frame.size.width / 2, -frame.size.height / 2});
    });
    parentView->addSubview(container);
    didMoveToParentViewController(parent);
    viewDidLayoutSubviews();
    presenting_ = true;
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self;
    auto finish = [weakSelf, completion = std::move(completion)](bool) {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        // Inside the transition still, so nothing starts a banner on top of it.
        if (completion)
            completion();
        strong->presenting_ = false;
        strong->presented_ = true;
        strong->_endTransition();
    };
    const FNPoint shown{frame.origin.x + frame.size.width / 2, frame.size.height / 2};
    if (!animated) {
        PWView::performWithoutAnimation([&] { container->setCenter(shown); });
        finish(true);
        return;
    }
    PWView::animateWithDurationAnimationsCompletion(kPresentationDuration, [&] { container->setCenter(shown); },
                                                    std::move(finish));
}

void HTBannerContainerViewController::dismissAnimated(bool animated, std::function<void()> completion)
{
    auto container = viewIfLoaded();
    if (!container || !presented_ || dismissing_)
        return;
    dismissing_ = true;
    const FNRect frame = container->frame();
    std::weak_ptr<HTBannerContainerViewController> weakSelf =
        std::static_pointer_cast<HTBannerContainerViewController>(shared_from_this());
    auto finish = [weakSelf, completion = std::move(completion)](bool) {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        strong->willMoveToParentViewController(nullptr);
        if (strong->viewIfLoaded())
            strong->viewIfLoaded()->removeFromSuperview();
        strong->removeFromParentViewController();
        strong->presented_ = false;
        if (completion)
            completion();
        strong->dismissing_ = false;
        strong->_endTransition();
    };
    const FNPoint hidden{frame.origin.x + frame.size.width / 2, -frame.size.height / 2};
    if (!animated) {
        PWView::performWithoutAnimation([&] { container->setCenter(hidden); });
        finish(true);
        return;
    }
    PWView::animateWithDurationAnimationsCompletion(kPresentationDuration, [&] { container->setCenter(hidden); },
                                                    std::move(finish));
}

void HTBannerContainerViewController::runAfterTransition(std::function<void()> block)
{
    if (presenting_ || dismissing_)
        afterTransition_.push_back(std::move(block));
    else if (block)
        block();
}

void HTBannerContainerViewController::_endTransition()
{
    for (auto& block : std::exchange(afterTransition_, {}))
        if (block)
            block();
}

void HTBannerContainerViewController::abandonPresentation()
{
    if (!presenting_)
        return;
    presenting_ = false;
    if (auto container = viewIfLoaded()) {
        container->removeAllAnimations();
        container->removeFromSuperview();
    }
    willMoveToParentViewController(nullptr);
    removeFromParentViewController();
    _endTransition();
}
