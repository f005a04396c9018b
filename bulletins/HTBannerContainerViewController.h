#pragma once

#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTBannerContextView;
class HTUIBannerContext;
class PWView;

// What the banner view controller tells the banner target.
class HTBannerContextViewControllerDelegate {
public:
    virtual ~HTBannerContextViewControllerDelegate() = default;
    virtual void bannerViewControllerDidRequestDismissal(const std::shared_ptr<PWViewController>&) {}
};

// The banner on screen: the content view its context's source makes for it, laid across the top
// of the bulletin window at the height the content needs, sliding in from above and out again.
// Main thread only.
class HTBannerContainerViewController : public PWViewController {
public:
    static constexpr double kPresentationDuration = 0.375;
    // Past its maximum a banner stretches a seventh of the drag.
    static constexpr double kRubberBandFactor = 7;

    const std::shared_ptr<HTUIBannerContext>& bannerContext() const { return context_; }
    // The source's content view for the context, or nullptr.
    const std::shared_ptr<PWView>& bannerContentView() const;
    // The banner's chrome, made with the first context.
    const std::shared_ptr<HTBannerContextView>& bannerContextView() const { return chrome_; }
    // Asks the context's source for the content; the completion runs once it is in place.
    void setBannerContextWithReplaceReasonCompletion(const std::shared_ptr<HTUIBannerContext>& context, int reason,
                                                     std::function<void()> completion);
    void setDelegate(const std::shared_ptr<HTBannerContextViewControllerDelegate>& delegate) { delegate_ = delegate; }
    void invalidate();

    bool isPulledDown() const { return false; }
    bool showsKeyboard() const { return false; }
    void willPresentFromActionIdentifier(const std::optional<std::string>&) {}
    void transitionToActionWithIdentifier(const std::optional<std::string>&) {}
    // How far the banner is pulled (1 fully); the chrome follows its frame.
    double bannerPullPercentage() const { return pullPercentage_; }
    void setBannerPullPercentage(double percentage);
    // Moves the banner up by a negative displacement, or stretches it down by a positive one,
    // rubber-banded past its maximum height.
    void setBannerPullDisplacement(double displacement);
    // Nothing to pull down yet: a banner has no sub-action buttons or interactive content here.
    bool canPullDown() const { return false; }
    // The banner's height limit: the larger of its content's height and the chrome's minimum.
    double preferredMaximumHeight() const;

    // Shown in the parent's view, sliding down from above it; the completion runs when it is in place.
    void presentInViewController(const std::shared_ptr<PWViewController>& parent, bool animated,
                                 std::function<void()> completion);
    // Slides up and leaves its parent; the completion runs when it is gone.
    void dismissAnimated(bool animated, std::function<void()> completion);
    // Runs the block when the running presentation or dismissal has ended (its own completion
    // first), or at once when none runs.
    void runAfterTransition(std::function<void()> block);
    // Takes a banner that is not in place yet out of its parent at once.
    void abandonPresentation();
    bool isBeingPresented() const { return presenting_; }
    bool isBeingDismissed() const { return dismissing_; }
    bool isPresented() const { return presented_; }
    double bannerHeight() const;

    // PWViewController
    void viewDidLayoutSubviews() override;

private:
    FNRect _bannerFrameInBounds(const FNRect& bounds) const;
    void _endTransition();

    std::shared_ptr<HTUIBannerContext> context_;
    std::shared_ptr<HTBannerContextView> chrome_;
    double pullPercentage_ = 0;
    bool presenting_ = false;
    bool dismissing_ = false;
    bool presented_ = false;
    std::vector<std::function<void()>> afterTransition_;
    std::weak_ptr<HTBannerContextViewControllerDelegate> delegate_;
};
