#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTAppSwitcherPageContentView;
class HTAppSwitcherPageView;
class HTAppSwitcherSoftOutlineShadowView;
class HTDisplayItem;
class HTWorkspaceTransitionRequest;

// Sizes and transforms a page's content for the switcher that owns the page.
class HTAppSwitcherPageViewDelegate {
public:
    virtual ~HTAppSwitcherPageViewDelegate() = default;
    virtual int resizingPolicyForPageView(HTAppSwitcherPageView& pageView) = 0;
    virtual FNAffineTransform contentViewTransformForPageView(HTAppSwitcherPageView& pageView) = 0;
    virtual bool respondsToContentViewSizeForPageView() const { return false; }
    virtual FNSize contentViewSizeForPageView(HTAppSwitcherPageView&) { return {}; }
};

// Content sizing policies a delegate answers.
enum : int {
    HTAppSwitcherPageResizeToFit = 1,
    HTAppSwitcherPageResizeToBounds = 2,
    HTAppSwitcherPageResizeToDelegateSize = 3,
};

// Shadow styles of a card.
enum : int {
    HTAppSwitcherPageShadowStyleNone = 0,
    HTAppSwitcherPageShadowStyleLayerOutline = 1,
    HTAppSwitcherPageShadowStyleSoftOutline = 2,
};

// One card of a switcher: it holds one page content and draws the chrome around it (a shadow, an
// optional overlay, a darkening layer, shared rounded corners) under a clear cover that takes the
// touches, so they land on the card and not in the content.
class HTAppSwitcherPageView : public PWView {
public:
    explicit HTAppSwitcherPageView(const FNRect& frame = {});
    // A card of the class, with its cover in place (a view gains subviews only once it is shared).
    template <typename T = HTAppSwitcherPageView, typename... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        auto page = std::make_shared<T>(std::forward<Args>(args)...);
        page->_addHitTestBlocker();
        return page;
    }

    // How far the soft outline reaches past the content on every side.
    static double shadowOutset() { return 22; }

    const std::shared_ptr<PWView>& view() const { return view_; }
    // The view must adopt the page-content protocol.
    void setView(const std::shared_ptr<PWView>& view) { setViewAnimated(view, false); }
    virtual void setViewAnimated(const std::shared_ptr<PWView>& view, bool animated);
    const std::shared_ptr<PWView>& overlay() const { return overlay_; }
    void setOverlay(const std::shared_ptr<PWView>& overlay);
    const std::shared_ptr<HTDisplayItem>& displayItem() const { return displayItem_; }
    void setDisplayItem(std::shared_ptr<HTDisplayItem> item) { displayItem_ = std::move(item); }
    void setBlocksTouches(bool blocks);
    bool blocksTouches() const;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    int shadowStyle() const { return shadowStyle_; }
    void setShadowStyle(int style);
    double shadowAlpha() const { return shadowAlpha_; }
    void setShadowAlpha(double alpha);
    double overlayAlpha() const;
    void setOverlayAlpha(double alpha);
    double contentAlpha() const;
    void setContentAlpha(double alpha);
    double darkeningAlpha() const;
    void setDarkeningAlpha(double alpha);
    bool shouldClipShadow() const;
    void setShouldClipShadow(bool clip);
    FNRect shadowClippingFrame() const;
    void setShadowClippingFrame(const FNRect& frame);

    virtual std::shared_ptr<PWView> auxiliaryView() const { return nullptr; }
    virtual std::shared_ptr<HTAppSwitcherPageViewDelegate> delegate() const { return delegate_.lock(); }
    virtual void setDelegate(const std::shared_ptr<HTAppSwitcherPageViewDelegate>& delegate) { delegate_ = delegate; }

    // Ends the content's life and empties the page.
    virtual void invalidate();
    // Passed on to the content.
    virtual void prepareToBecomeVisibleIfNecessary();
    virtual void respondToBecomingInvisibleIfNecessary();
    void viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void updateTransitionProgress(double progress);
    void interactionDidEnd(bool committed);
    // Also drops the darkening view.
    void transitionDidEndForPresentation(bool success, bool presentation);

    // The shadow view, once style 2 has made it.
    const std::shared_ptr<HTAppSwitcherSoftOutlineShadowView>& _shadowView() const { return shadowView_; }
    const std::shared_ptr<PWView>& _darkeningView() const { return darkeningView_; }

    // PWView
    void layoutSubviews() override;

protected:
    virtual FNRect _viewFrame() const { return bounds(); }
    virtual FNPoint _centerForSubviewLayout() const;
    virtual FNAffineTransform _scaleTransform() const;
    virtual FNAffineTransform _overlayTransform() const { return _scaleTransform(); }
    void _orderSubviews();
    void _addHitTestBlocker();

private:
    HTAppSwitcherPageContentView* content() const;
    void _updateShadow();
    void _updateCornerRadius();

    std::shared_ptr<PWView> hitTestBlocker_;
    std::shared_ptr<PWView> view_;
    std::shared_ptr<PWView> overlay_;
    std::shared_ptr<HTDisplayItem> displayItem_;
    std::shared_ptr<PWView> darkeningView_;
    int shadowStyle_ = HTAppSwitcherPageShadowStyleNone;
    double shadowAlpha_ = 0;
    double cornerRadius_ = 0;
    std::shared_ptr<HTAppSwitcherSoftOutlineShadowView> shadowView_;
    std::weak_ptr<HTAppSwitcherPageViewDelegate> delegate_;
};
