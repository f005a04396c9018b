#pragma once

#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    const std::shared_ptr<HTUIBannerContext>& bannerContext() const { return context_; }
    // The source's content view for the context, or nullptr.
    const std::shared_ptr<PWView>& bannerContentView() const { return contentView_; }
    // Asks the context's source for the content; the completion runs once it is in place.
    void setBannerContextWithReplaceReasonCompletion(const std::shared_ptr<HTUIBannerContext>& context, int reason,
                                                     std::function<void()> completion);
    void setDelegate(const std::shared_ptr<HTBannerContextViewControllerDelegate>& delegate) { delegate_ = delegate; }
    void invalidate();

    bool isPulledDown() const { return false; }
    bool showsKeyboard() const { return false; }
    void willPresentFromActionIdentifier(const std::optional<std::string>&) {}
    void transitionToActionWithIdentifier(const std::optional<std::string>&) {}
    void setBannerPullPercentage(double percentage) { pullPercentage_ = percentage; }
    void setBannerPullDisplacement(double displacement) { pullDisplacement_ = displacement; }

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
    std::shared_ptr<PWView> contentView_;
    double pullPercentage_ = 0;
    double pullDisplacement_ = 0;
    bool presenting_ = false;
    bool dismissing_ = false;
    bool presented_ = false;
    std::vector<std::function<void()>> afterTransition_;
    std::weak_ptr<HTBannerContextViewControllerDelegate> delegate_;
};
