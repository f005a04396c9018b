#pragma once

#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTSwitcherAppSuggestionBottomBannerView.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

class FNQueue;
class HTBestAppSuggestion;
class HTDeckSwitcherPageView;
class HTSwitcherAppSuggestionViewController;
class PWPanGestureRecognizer;
class PWTapGestureRecognizer;
class _PWDynamicValueAnimation;

class HTSwitcherAppSuggestionViewControllerDelegate {
public:
    virtual ~HTSwitcherAppSuggestionViewControllerDelegate() = default;
    virtual void suggestionViewControllerActivatedSuggestion(HTSwitcherAppSuggestionViewController& controller,
                                                             const std::shared_ptr<HTBestAppSuggestion>& suggestion) = 0;
    virtual int orientationForSuggestionViewController(HTSwitcherAppSuggestionViewController& controller) = 0;
};

// The deck's suggestion banner along the bottom edge, under the cards: shown while the host wants
// suggestions and one is offered, replaced when the suggestion changes. A tap, or a drag upwards,
// slides a page of the suggested application up over the deck and then activates the suggestion;
// a drag let go short and slow, or flung back down, slides the page away again. Changes of the
// suggestion that come while the page slides wait until it has ended (and are dropped after an
// activation). The page is a deck card, so that leaving the switcher into the application goes on
// from it.
// Its view lets every touch outside the banner and the page through. Main thread.
class HTSwitcherAppSuggestionViewController : public PWViewController,
                                              public HTSwitcherAppSuggestionBottomBannerViewDelegate,
                                              public HTAppSwitcherPageViewDelegate {
public:
    HTSwitcherAppSuggestionViewController();
    ~HTSwitcherAppSuggestionViewController() override;

    const std::shared_ptr<HTBestAppSuggestion>& bestAppSuggestion() const { return bestAppSuggestion_; }
    void setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion);
    bool showSuggestions() const { return showSuggestions_; }
    void setShowSuggestions(bool show);
    void setDelegate(std::weak_ptr<HTSwitcherAppSuggestionViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<HTSwitcherAppSuggestionBottomBannerView>& currentBottomBanner() const { return currentBottomBanner_; }
    const std::shared_ptr<HTDeckSwitcherPageView>& slideUpPageView() const { return slideUpPageView_; }
    // The page the switcher's dismissal into the suggested application starts from.
    std::shared_ptr<HTDeckSwitcherPageView> dismissingSuggestionPageView() const { return fullyPresented_ ? slideUpPageView_ : nullptr; }
    bool isFullyPresented() const { return fullyPresented_; }
    // Suggestions set meanwhile wait on the queue, in order.
    bool _isSuggestionQueueSuspended() const { return suggestionQueueSuspended_; }
    void _setSuggestionQueueSuspended(bool suspended);
    float progressPresented() const { return progressPresented_; }

    // 1 two lines (tablets, phones in portrait), 0 one line (phones in landscape).
    std::uint32_t _bottomBannerStyle() const;
    FNRect _idleOnscreenRectForBottomBanner() const;
    FNRect _offscreenRectForBottomBanner() const;
    FNRect _presentedRectForBottomBanner() const;
    FNRect _presentedRectForContentView() const;
    FNRect _offscreenRectForContentView() const;
    // Whether a slide released at the progress with the upward velocity (points a second) goes on
    // to open the application.
    static bool _shouldCommitForProgressVelocity(double progress, double velocity);

    // HTSwitcherAppSuggestionBottomBannerViewDelegate
    void touchesBeganInBottomBannerView(HTSwitcherAppSuggestionBottomBannerView& banner) override;
    // HTAppSwitcherPageViewDelegate: the page's content fills it, untransformed.
    int resizingPolicyForPageView(HTAppSwitcherPageView&) override { return HTAppSwitcherPageResizeToBounds; }
    FNAffineTransform contentViewTransformForPageView(HTAppSwitcherPageView&) override { return FNAffineTransform::identity(); }
    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void _updateBottomBanner();
    void _insertAndAnimateInBottomBannerForSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion);
    void _animateOutAndRemoveCurrentBottomBanner();
    void _handleBannerTap();
    void _handleBannerPan(PWPanGestureRecognizer& recognizer);
    void _finishPresentationOrDismissalForProgressVelocity(double progress, double velocity);
    void _attachRecognizers(const std::shared_ptr<HTSwitcherAppSuggestionBottomBannerView>& banner);
    void _detachRecognizers(const std::shared_ptr<HTSwitcherAppSuggestionBottomBannerView>& banner);
    void _beginInteractivePresentationOrAnimation();
    void _endInteractivePresentationOrAnimation();
    void _insertContainerForSlideUp();
    void _removeContainerForSlideUp();
    double _bannerHeight() const { return _bottomBannerStyle() == 1 ? 43 : 32; }
    FNRect viewBounds() const { return viewIfLoaded() ? viewIfLoaded()->bounds() : FNRect(); }

    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion_;
    bool showSuggestions_ = false;
    std::shared_ptr<HTSwitcherAppSuggestionBottomBannerView> currentBottomBanner_;
    std::shared_ptr<HTDeckSwitcherPageView> slideUpPageView_;
    std::shared_ptr<PWTapGestureRecognizer> tapGestureRecognizer_;
    std::shared_ptr<PWPanGestureRecognizer> panGestureRecognizer_;
    std::shared_ptr<_PWDynamicValueAnimation> slideAnimation_;
    bool inInteractivePresentationOrAnimation_ = false;
    bool draggingBanner_ = false;
    bool presentingOrDismissingBanner_ = false;
    float progressPresented_ = 0;
    bool fullyPresented_ = false;
    // Every suggestion set passes through it on its way to the banner; suspended while a slide-up
    // runs.
    std::shared_ptr<FNQueue> setSuggestionQueue_;
    bool suggestionQueueSuspended_ = false;
    std::weak_ptr<HTSwitcherAppSuggestionViewControllerDelegate> delegate_;
};
