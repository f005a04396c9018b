#pragma once

#include "switcher/HTDeckSwitcherViewController.h"

#include <utility>
#include <vector>

class HTZoomableCrossfadeView;
class PWImageView;

// The deck while reduce motion is on: the cards lie flat at one scale, a fixed step apart, in a
// paging scroll view, over one shadow under them all; a card scrolled past the leading edge stops
// there, hidden under the card ahead once that one stops there too. The cards show no icons or
// titles of their own: one row above the middle card shows each card's, cross-fading as the next
// comes to the middle. Lists, edits, card styling and transitions are the deck's.
class HTReduceMotionDeckSwitcherViewController : public HTDeckSwitcherViewController {
public:
    // The distance between adjacent cards, and so one page of the scroll view.
    double _step();

    void viewDidLoad() override;
    bool _shouldUseDepth() const override { return false; }
    bool _shouldAdjustScrollViewTracking() const override { return false; }
    FNSize _scrollViewContentSizeForDisplayItemCount(std::size_t count) override;
    float _leadingOffsetForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringKillingAdjustments(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringKillingAdjustments) override;
    FNRect _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringScrollOffset, bool ignoringKillingAdjustments, bool ignoringPinning) override;
    double _scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
        std::size_t index, std::size_t count, double progressPresented, double frameOrigin, bool ignoringScrollOffset) override;
    double _opacityForIndexScrollProgress(std::size_t index, double scrollProgress) const override;
    // Without depth no title fades by it: the centred card's row shows and gives way to the
    // next one's as that comes to the middle.
    double _titleOpacityForIndexScrollProgress(std::size_t index, double scrollProgress) const override;
    double _opacityForIconTitleViewAtIndex(std::size_t index);
    bool _shouldShowIconAndTitleInItemContainers() const override { return false; }
    // Each card's shadow is clipped by the card behind it.
    void _applyStyleToItemContainerForceRealBlur(HTDeckSwitcherItemContainer& container, bool forceRealBlur) override;
    void _didAddVisibleItemContainerForDisplayItem(const std::shared_ptr<HTDeckSwitcherItemContainer>& container,
                                                   const std::shared_ptr<HTDisplayItem>& item) override;
    void _didRemoveVisibleItemContainerForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;
    void viewWillLayoutSubviews() override;
    // The row of a card's item; none for the home card and remote alerts.
    std::shared_ptr<PWView> _iconTitleContainerForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    const std::shared_ptr<PWImageView>& outerShadowView() const { return outerShadowView_; }
    double _preferredRestingVisibleMarginForBounds(const FNRect& bounds) const override { return 0.2 * bounds.width(); }
    // Paging decides where a fling rests.
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>&, FNPoint,
                                                                  FNPoint*) override
    {
    }
    bool _shouldScrollForDismissalToItem(const std::shared_ptr<HTDisplayItem>&) override { return false; }
    // Wallpaper style changes are not animated.
    std::shared_ptr<GWUIAnimationFactory> _animationFactoryForWallpaper() const override { return nullptr; }
    static std::shared_ptr<GWUIAnimationFactory> _reduceMotionAnimationFactory();
    // The side application goes at once and fades back in with the deck's own timing.
    std::shared_ptr<const GWAnimationSettings> _animationSettingsForHidingSideAppForPresentation() const override { return nullptr; }
    std::shared_ptr<const GWAnimationSettings> _animationSettingsForRevealingSideAppForDismissal() const override;
    bool _shouldFadeInToRevealSideAppForDismissal() const override { return true; }
    // The cross-fade running now, if any.
    const std::shared_ptr<HTZoomableCrossfadeView>& crossfadeView() const { return crossfadeView_; }

protected:
    void _updateScrollViewFrameAndContentSize() override;
    // No card moves: the screen as it was fades into the deck already laid out at the target.
    void _animateTransitionParametersToCompletion(HTSwitcherTransitionParameters target, std::function<void()> completion) override;

private:
    void _updateOuterShadowView();
    void _updateIconTitleViews();
    FNRect _iconTitleRowFrame();

    std::shared_ptr<HTZoomableCrossfadeView> crossfadeView_;
    std::shared_ptr<PWImageView> outerShadowView_;
    std::vector<std::pair<std::shared_ptr<HTDisplayItem>, std::shared_ptr<PWView>>> visibleIconTitleContainers_;
    double _reduceMotionWidth();
    bool _reduceMotionRightToLeft() const;
};
