#pragma once

#include "gestures/HTReachabilityManager.h"
#include "searchui/LMUISearchViewController.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <functional>
#include <memory>

class FNNotificationObservation;
class HTSearchBackdropView;
class PWTapGestureRecognizer;
class SHDisplayLayoutElement;

// The view of the search host: a backdrop under a container that holds the search content.
class _HTSearchControllerView : public PWView {
public:
    using PWView::PWView;
    void setFrame(const FNRect& frame) override;
    void layoutSubviews() override;

    std::weak_ptr<HTSearchBackdropView> searchBackdropView;
    std::weak_ptr<PWView> searchContainerView;
    std::weak_ptr<PWView> searchContentView;
};

// The shared host of the system search interface over the home screen: wraps the search
// framework's controller in its navigation controller over a blur that grows as search is pulled
// down, answers the framework's questions of the shell, passes the presentation calls on and
// shifts the search content down for reachability. One per process.
class HTSearchViewController : public PWViewController,
                               public LMUISearchPluginWrapperInterface,
                               public LMUISearchViewControllerPresentation,
                               public HTReachabilityObserver,
                               public PWGestureRecognizerDelegate {
public:
    static std::shared_ptr<HTSearchViewController> sharedInstance();
    // Whether the search view shows now.
    static bool isVisible();
    bool isFadingOut() const;
    bool _hasResults() const;
    void dismiss();
    // Puts the search view away; the completion runs once it is gone.
    void dismissAnimatedCompletionBlock(bool animated, std::function<void()> completion);
    const std::shared_ptr<LMUISearchViewController>& searchViewController() const { return searchViewController_; }
    const std::shared_ptr<LMUISearchViewController>& _searchViewControllerProxy() const { return searchViewController_; }
    const std::shared_ptr<LMUINavigationController>& searchNavigationController() const { return searchNavigationController_; }
    const std::shared_ptr<HTSearchBackdropView>& searchBackdrop() const { return searchBackdrop_; }
    const std::shared_ptr<PWTapGestureRecognizer>& dismissReachabilityGesture() const { return dismissReachabilityGesture_; }
    const std::shared_ptr<SHDisplayLayoutElement>& displayLayoutElement() const { return displayLayoutElement_; }

    // 1 top (the pull-down), 2 or 8 for the search page beside the first page.
    std::uint32_t presentsFromEdge() const;
    void setPresentsFromEdge(std::uint32_t edge);

    void willBeginPresentingAnimated(bool animated) { willBeginPresentingAnimatedFromSource(animated, 0); }
    void willBeginPresentingAnimatedFromSource(bool animated, long source) override;
    // From the top edge, a full progress tells the shell search will appear and less than half
    // that it will go, on every update.
    void updatePresentationProgress(float progress) override;
    void didFinishPresenting(bool presented) override;
    void willBeginDismissing(bool animated) override;
    float presentationProgress() const;

    double _accessibilityActivationAnimationStartDelay() const override;
    void requestGestureResetAnimated(bool animated) override;
    std::optional<std::string> displayNameForApplicationWithBundleIdentifier(const std::string& identifier) const override;
    void searchViewControllerWillTriggerLaunch() override;
    // While set, the application status bar lays out for search.
    bool needsStatusBarLayoutLayer() const override { return needsStatusBarLayoutLayer_; }
    void setNeedsStatusBarLayoutLayer(bool needs) override;
    bool needsFakeStatusBarForModalPresentation() const override { return needsFakeStatusBarForModalPresentation_; }
    void setNeedsFakeStatusBarForModalPresentation(bool needs) override;
    bool isDisplayLayoutElementActive() const override { return isDisplayLayoutElementActive_; }
    void setDisplayLayoutElementActive(bool active) override;

    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    std::string reachabilityObserverClassName() const override { return "HTSearchViewController"; }
    void handleCancelReachabilityGesture();
    void dismissReachability(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    bool reachabilityModeActive() const;
    static bool reachabilitySupported();
    void _performReachabilityTransactionForActivateImmediately(bool activate, bool immediately);

    void loadView() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return true; }

    // The shared instance's set-up, once it has an owner.
    void _init();

private:
    void _lockScreenUIWillLock();

    std::shared_ptr<HTSearchBackdropView> searchBackdrop_;
    std::shared_ptr<LMUINavigationController> searchNavigationController_;
    std::shared_ptr<LMUISearchViewController> searchViewController_ = LMUISearchViewController::sharedInstance();
    std::shared_ptr<SHDisplayLayoutElement> displayLayoutElement_;
    bool isDisplayLayoutElementActive_ = false;
    bool needsStatusBarLayoutLayer_ = false;
    bool needsFakeStatusBarForModalPresentation_ = false;
    std::shared_ptr<PWTapGestureRecognizer> dismissReachabilityGesture_;
    std::shared_ptr<FNNotificationObservation> lockObservation_;
};
