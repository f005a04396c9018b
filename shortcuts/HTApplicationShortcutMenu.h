#pragma once

#include "homescreen/icons/HTIconViewDelegate.h"
#include "shortcuts/HTApplicationShortcutMenuContentView.h"
#include "shortcuts/HTApplicationShortcutStore.h"
#include "toolkit/PWInteractionProgress.h"
#include "toolkit/PWView.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FNCancellable;
class HTAppStatusBarSettingsAssertion;
class HTApplication;
class HTApplicationShortcutMenu;
class HTClientSideAnimation;
class HTFParallaxSettings;
class HTIconView;
class PWGestureRecognizer;
class _PWBackdropView;

// Told what happens to a shortcut menu: a row chosen, the press turned into a launch or into
// editing, shown, gone (the delegate then removes it).
class HTApplicationShortcutMenuDelegate {
public:
    virtual ~HTApplicationShortcutMenuDelegate() = default;
    virtual void applicationShortcutMenuActivateShortcutItemIndex(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                                  const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                                  long index) = 0;
    virtual void applicationShortcutMenuStartEditingForIconView(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                                const std::shared_ptr<HTIconView>& iconView) = 0;
    virtual void applicationShortcutMenuLaunchApplicationWithIconView(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                                      const std::shared_ptr<HTIconView>& iconView) = 0;
    virtual void applicationShortcutMenuDidPresent(const std::shared_ptr<HTApplicationShortcutMenu>&) {}
    virtual void applicationShortcutMenuDidDismiss(const std::shared_ptr<HTApplicationShortcutMenu>&) {}
};

// The menu of an application's shortcut items over the home screen, opened by a firm press on its
// icon. While the finger presses it follows the force (the home screen blurs and shrinks a little,
// a copy of the icon grows, the panel swells out of it); at the pop force it presents the rows,
// and lifting on a row chooses it. A quick tap-and-lift launches the application instead, and a
// press held steadily turns into editing. Made through menuWithFrame(); main thread.
class HTApplicationShortcutMenu : public PWView,
                                  public PWInteractionProgressObserving,
                                  public HTApplicationShortcutMenuContentViewDelegate,
                                  public HTIconViewDelegate {
public:
    enum State { Dismissed = 0, Peeking = 1, Presenting = 2, Presented = 3, Dismissing = 4 };
    static constexpr double kQuickLaunchInterval = 0.25;
    static constexpr int kEditingScoreLimit = 15;
    static constexpr double kEditingScoreInterval = 0.05;
    static constexpr const char* kLogCategory = "HTShortcutMenuSystemGestureLog";

    HTApplicationShortcutMenu(const FNRect& frame, std::shared_ptr<HTApplication> application,
                              const std::shared_ptr<HTIconView>& iconView,
                              std::shared_ptr<PWInteractionProgress> interactionProgress, long orientation);
    ~HTApplicationShortcutMenu() override;
    static std::shared_ptr<HTApplicationShortcutMenu> menuWithFrame(const FNRect& frame, std::shared_ptr<HTApplication> application,
                                                                    const std::shared_ptr<HTIconView>& iconView,
                                                                    std::shared_ptr<PWInteractionProgress> interactionProgress,
                                                                    long orientation);

    // The device readies its haptics while a press may become a menu.
    static void prepareForPotentialPresentationWithReason(const std::string& reason);
    static void cancelPrepareForPotentialPresentationWithReason(const std::string& reason);

    const std::shared_ptr<HTApplication>& application() const { return application_; }
    std::shared_ptr<HTIconView> iconView() const { return iconView_.lock(); }
    const std::shared_ptr<PWInteractionProgress>& interactionProgress() const { return interactionProgress_; }
    void setApplicationShortcutMenuDelegate(const std::shared_ptr<HTApplicationShortcutMenuDelegate>& delegate)
    {
        delegate_ = delegate;
    }
    // What shrinks behind the menu as the press deepens; none keeps everything still.
    const std::shared_ptr<PWView>& transformedContainerView() const { return transformedContainerView_; }
    void setTransformedContainerView(const std::shared_ptr<PWView>& view) { transformedContainerView_ = view; }
    // The parallax the menu's icon and rows slide with, as the home-screen pages do; none: still.
    const std::shared_ptr<HTFParallaxSettings>& parallaxSettings() const { return parallaxSettings_; }
    void setParallaxSettings(const std::shared_ptr<HTFParallaxSettings>& settings);
    const std::shared_ptr<PWView>& foregroundContainerView() const { return foregroundContainerView_; }
    State presentState() const { return state_; }
    bool isPresented() const { return state_ == Presented; }
    // The items shown: the static ones, then the dynamic ones, with a title, four at most.
    const HTApplicationShortcutItems& shortcutItems() const { return items_; }
    const std::shared_ptr<HTApplicationShortcutMenuContentView>& contentView() const { return contentView_; }
    // The copy of the pressed icon over it: a tap on it launches, a long press starts editing.
    const std::shared_ptr<HTIconView>& proxyIconView() const { return proxyIconView_; }
    double blurFraction() const { return blurAndScaleTransitionFraction_; }
    // Where a row lies, in this view.
    FNRect frameOfItemAtIndex(std::size_t index) const;

    void updateFromPressGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void presentAnimated(bool animated);
    // The completion runs once the menu is gone (at once when it already is).
    void dismissAnimatedCompletionHandler(bool animated, std::function<void()> completion);

    std::string description() const override;

    // PWView
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    // PWInteractionProgressObserving
    void interactionProgressDidUpdate(PWInteractionProgress& progress) override;
    void interactionProgressDidEnd(PWInteractionProgress& progress, bool completed) override;
    // HTApplicationShortcutMenuContentViewDelegate
    bool menuContentViewCanActivateShortcutItem(HTApplicationShortcutMenuContentView& content,
                                                const std::shared_ptr<HTSApplicationShortcutItem>& item) override;
    void menuContentViewActivateShortcutItemIndex(HTApplicationShortcutMenuContentView& content,
                                                  const std::shared_ptr<HTSApplicationShortcutItem>& item, long index) override;
    // HTIconViewDelegate (of the proxy icon)
    void iconTouchBegan(HTIconView& iconView) override;
    bool iconTouchMoved(HTIconView& iconView, const std::shared_ptr<PWTouch>& touch) override;
    void iconTouchEnded(HTIconView& iconView, bool cancelled) override;
    bool iconShouldAllowTap(HTIconView& iconView) override;
    void iconTapped(HTIconView& iconView) override;
    void iconHandleLongPress(HTIconView& iconView) override;
    bool iconCanReceiveGrabbedIcon(HTIconView& iconView, HTIconView& grabbed) override;
    std::optional<bool> iconViewDisplaysBadges(HTIconView& iconView) override;
    bool iconViewDisplaysCloseBox(HTIconView& iconView) override;

private:
    std::shared_ptr<HTApplicationShortcutMenu> self();
    void _setupViews();
    HTApplicationShortcutItems _shortcutItemsToDisplay() const;
    void setPresentState(State state);
    void _peekWithContentFractionSmoothedBlurFraction(double contentFraction, double blurFraction);
    void _applyIconScaleTransformWithIconFactorContentFactor(double iconFactor, double contentFactor);
    void _updateBackgroundForBlurFraction(double fraction);
    // The proxy icon's press highlight goes, fading over the duration (at once for 0).
    void _removeProxyIconHighlightCrossDissolving(double duration);
    void _updateEditingScoreWithForceVelocity(double velocity);
    void _scheduleUpdateEditingScoreAfterTimeout();
    void _cancelEditingScoreTimer();
    void _finishPeekingWithCompletionHandler(std::function<void()> completion);
    void _dismissAnimatedFinishPeekingIgnorePresentStateCompletionHandler(bool animated, bool finishPeeking,
                                                                          bool ignorePresentState,
                                                                          std::function<void()> completion);
    double _slowDownFactor() const;

    std::shared_ptr<HTApplication> application_;
    std::weak_ptr<HTIconView> iconView_;
    std::shared_ptr<PWInteractionProgress> interactionProgress_;
    long orientation_;
    HTApplicationShortcutItems items_;
    std::shared_ptr<PWView> transformedContainerView_;
    std::shared_ptr<HTFParallaxSettings> parallaxSettings_;
    std::shared_ptr<PWView> backgroundContainerView_;
    std::shared_ptr<PWView> foregroundContainerView_;
    std::shared_ptr<_PWBackdropView> blurView_;
    std::shared_ptr<PWView> proxyIconViewWrapper_;
    std::shared_ptr<HTIconView> proxyIconView_;
    std::shared_ptr<HTApplicationShortcutMenuContentView> contentView_;
    State state_ = Peeking;
    double contentTransitionFraction_ = 0;
    double blurAndScaleTransitionFraction_ = 0;
    double iconScaleFactor_ = 1;
    std::shared_ptr<HTClientSideAnimation> presentAnimation_;
    std::shared_ptr<HTClientSideAnimation> dismissAnimation_;
    std::shared_ptr<HTClientSideAnimation> finishPeekingAnimation_;
    std::vector<std::function<void()>> dismissCompletionBlocks_;
    int editingForceScore_ = 0;
    double lastForceUpdateTime_ = 0;
    double presentationStartTime_ = 0;
    double lastForceUpdateFraction_ = 0;
    bool interactionProgressEnded_ = false;
    std::shared_ptr<FNCancellable> editingScoreTimer_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::weak_ptr<HTApplicationShortcutMenuDelegate> delegate_;
};
