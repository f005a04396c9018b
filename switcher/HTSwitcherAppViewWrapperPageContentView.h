/*
 * Declares the card content that wraps a live app view, and the delegate through which a host
 * gives the app view's size. The card is built by its static factory, then driven by the switcher
 * through the overridden page content methods, while the layout state handed over at creation
 * decides where the application sits. The view shares ownership of the app view, item and state
 * but holds its delegate weakly.
 */
#pragma once

#include "switcher/HTSwitcherWallpaperPageContentView.h"

#include <cstdint>
#include <memory>

class HTAppSwitcherSettings;
class HTAppView;
class HTDisplayItem;
class HTFakeStatusBarView;
class HTLayoutState;
class HTSwitcherAppViewWrapperPageContentView;

// The host has to keep this object alive itself, since the view's reference to it is weak.
class HTSwitcherAppViewWrapperPageContentViewDelegate {
public:
    virtual ~HTSwitcherAppViewWrapperPageContentViewDelegate() = default;
    // The size the app view takes for the item it represents.
    virtual FNSize sizeForAppViewRepresenting(HTSwitcherAppViewWrapperPageContentView& view,
                                              const std::shared_ptr<HTDisplayItem>& item) = 0;
};

// A card showing the application's own app view, laid out as the layout state it was entered
// with places it, under a fake status bar that fades away while the switcher shows and back as
// it leaves. Main thread only.
class HTSwitcherAppViewWrapperPageContentView : public HTSwitcherWallpaperPageContentView {
public:
    // Content modes of the wrapper: the app's frame as the layout gives it, or at the bottom.
    static constexpr int kContentModeBottom = 6;

    // None of the objects may be nil.
    static std::shared_ptr<HTSwitcherAppViewWrapperPageContentView>
    make(const FNRect& frame, std::shared_ptr<HTAppView> appView, std::shared_ptr<HTDisplayItem> displayItem,
         std::shared_ptr<HTLayoutState> layoutState, const std::shared_ptr<HTSwitcherAppViewWrapperPageContentViewDelegate>& delegate);
    // Public so that std::make_shared can reach it. Use make() instead: the constructor adds no
    // subviews, picks no wallpaper and creates no status bar.
    HTSwitcherAppViewWrapperPageContentView(const FNRect& frame, std::shared_ptr<HTAppView> appView,
                                            std::shared_ptr<HTDisplayItem> displayItem, std::shared_ptr<HTLayoutState> layoutState,
                                            const std::shared_ptr<HTSwitcherAppViewWrapperPageContentViewDelegate>& delegate);

    const std::shared_ptr<HTAppView>& appView() const { return appView_; }
    // Accepts null, which removes the present app view.
    void setAppView(const std::shared_ptr<HTAppView>& appView);
    const std::shared_ptr<HTDisplayItem>& displayItem() const { return displayItem_; }
    // Swaps the item and nothing else; neither the app view nor the layout follows.
    void setDisplayItem(const std::shared_ptr<HTDisplayItem>& item) { displayItem_ = item; }
    // Null once the host has gone, so test the result.
    std::shared_ptr<HTSwitcherAppViewWrapperPageContentViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTSwitcherAppViewWrapperPageContentViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<HTLayoutState>& layoutState() const { return layoutState_; }
    const std::shared_ptr<HTOrientationTransformWrapperView>& appTransformView() const { return appTransformView_; }
    // Null as long as no bar was needed, for example when the settings simplify status bars away.
    const std::shared_ptr<HTFakeStatusBarView>& fakeStatusBar() const { return fakeStatusBar_; }
    int contentMode() const { return contentMode_; }
    // Just kContentModeBottom affects the layout; with other values the frame stays where the
    // layout state puts it.
    void setContentMode(int mode);

    // HTMainAppSwitcherPageContentView
    void invalidate() override;
    void setCornerRadius(double radius) override;
    double cornerRadius() const override;
    void setOrientation(int orientation) override;
    // Gives a page that had no status bar when it was made another chance to get one before it is
    // seen.
    void prepareToBecomeVisibleIfNecessary() override { _createFakeStatusBarIfNecessary(); }
    void viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    void viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    void interactionDidEnd(bool committed) override;
    bool showsLiveContent() const override { return true; }

    // PWView
    void layoutSubviews() override;

protected:
    // HTSwitcherWallpaperPageContentView
    std::shared_ptr<PWView> _drawnStatusBar() const override;

private:
    // Reads orientation(), so call it after the base has taken a new orientation.
    int _applicationOrientation() const;
    void _createFakeStatusBarIfNecessary();
    void _layoutFakeStatusBar();
    void _restoreStatusBarOverrides();

    std::shared_ptr<HTAppView> appView_;
    // Parent of both the app view and the fake bar, so the two move and turn together.
    std::shared_ptr<HTOrientationTransformWrapperView> appTransformView_;
    std::shared_ptr<HTDisplayItem> displayItem_;
    // Set at creation and without a setter: a page for another layout needs a new view.
    std::shared_ptr<HTLayoutState> layoutState_;
    std::shared_ptr<HTFakeStatusBarView> fakeStatusBar_;
    std::weak_ptr<HTSwitcherAppViewWrapperPageContentViewDelegate> delegate_;
    std::shared_ptr<HTAppSwitcherSettings> settings_;
    // The application's mask as read when the last presentation began; 0 before the first.
    std::uint32_t savedStatusBarStyleOverride_ = 0;
    int contentMode_ = 0;
};
