#pragma once

#include "switcher/HTMainAppSwitcherContentViewControlling.h"
#include "toolkit/PWViewController.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HTAppSwitcherSettings;
class HTDisplayItem;
class PWScrollView;

// A card being inserted, removed or swiped away, and how far that has gone.
struct HTDeckInsertionRemovalStatus {
    static constexpr std::uint32_t kStyleSlide = 0;
    static constexpr std::uint32_t kStyleKillDrag = 1;
    static constexpr std::uint32_t kDirectionBehind = 0;
    static constexpr std::uint32_t kDirectionInFront = 1;

    std::uint32_t style = kStyleSlide;
    std::uint32_t direction = kDirectionBehind;
    float progress = 0;
};

// The card-deck switcher: the display items as a stack of cards in one horizontal scroll view,
// card 0 in front at the trailing side. One normalized scroll progress places every card: its
// depth follows from the progress and its position, scale, blur and opacities from its depth.
class HTDeckSwitcherViewController : public PWViewController {
public:
    using Items = HTMainAppSwitcherContentViewControlling::Items;
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    HTDeckSwitcherViewController();

    // The scale switcher snapshots are taken at on this device.
    static double snapshotScale();

    const Items& displayItems() const { return displayItems_; }
    void setDisplayItems(const Items& items);
    HTSwitcherTransitionParameters transitionParameters() const { return transitionParameters_; }
    void setTransitionParameters(HTSwitcherTransitionParameters parameters);
    // A presentation or dismissal runs from start to its end.
    void startInteractiveTransitionPresentingWithRequest(bool interactive, bool presenting);
    void endTransition();
    bool isTransitioning() const { return transitioning_; }
    bool isPresenting() const { return presenting_; }
    std::shared_ptr<HTDisplayItem> _returnToDisplayItem() const { return returnToDisplayItem_; }
    void _setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item) { returnToDisplayItem_ = item; }
    std::shared_ptr<HTDisplayItem> _initialDisplayItem() const { return initialDisplayItem_; }
    void _setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item) { initialDisplayItem_ = item; }

    // Insertion and removal bookkeeping: while any card has a status the front card keeps at
    // least the x origin and scale it had when the first began.
    void _beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(const std::shared_ptr<HTDisplayItem>& item,
                                                                     std::uint32_t direction, std::uint32_t style,
                                                                     float progress);
    void _updateProgressOfInsertingOrRemovingDisplayItemProgress(const std::shared_ptr<HTDisplayItem>& item, float progress);
    void _endInsertionOrRemovalOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    bool _insertingOrRemovingDisplayItems() const { return !statuses_.empty(); }
    HTDeckInsertionRemovalStatus _insertionRemovalStatusForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;

    std::shared_ptr<PWScrollView> scrollView();

    // Scroll progress and content offset.
    double _normalizedScrollProgress();
    void _setNormalizedScrollProgressAnimatedCompletion(double progress, bool animated, std::function<void()> completion);
    FNSize _scrollViewContentSizeForDisplayItemCount(std::size_t count);
    double _contentSizeDeltaForItemDeletion();

    // Depth and its inverse.
    double _effectiveIndexForIndex(std::size_t index) const;
    double _effectiveInsertionRemovalSlideInProgressForIndex(std::size_t index) const;
    virtual bool _shouldUseDepth() const { return true; }
    double _depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(std::size_t index, std::size_t count,
                                                                          double scrollProgress, bool ignoringKillOffset) const;
    double _scrollProgressForIndexDisplayItemsCountDepthIgnoringKillOffset(std::size_t index, std::size_t count,
                                                                          double depth, bool ignoringKillOffset) const;

    // Positions.
    float _leadingOffsetForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringKillingAdjustments(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringKillingAdjustments);
    FNRect _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringScrollOffset, bool ignoringKillingAdjustments, bool ignoringPinning);
    FNRect _frameForIndex(std::size_t index);
    double _scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
        std::size_t index, std::size_t count, double progressPresented, double frameOrigin, bool ignoringScrollOffset);
    double _desiredXOriginForQuantizedTopPage();
    // How much of a card stays visible where cards rest on each other.
    virtual double _preferredRestingVisibleMarginForBounds(const FNRect& bounds) const;
    // The scroll progress that puts the card at the index in the middle, its predecessor resting
    // at the trailing side.
    double _scrollProgressForCenteringIndex(std::size_t index);

    // Scale.
    static double _scaleForPresentedProgress(double progress) { return 1 - progress + 0.75 * progress; }
    double _scaleForTransformForIndexProgressPresentedScrollProgress(std::size_t index, double progressPresented,
                                                                     double scrollProgress) const;
    FNAffineTransform _transformForIndexProgressPresentedScrollProgress(std::size_t index, double progressPresented,
                                                                        double scrollProgress) const;
    FNAffineTransform _transformForIndex(std::size_t index);
    FNRect _scaleTransformedFrameForIndexWithUntransformedFrameScrollProgress(std::size_t index, const FNRect& frame,
                                                                              double scrollProgress) const;
    FNRect _scaleTransformedFrameForIndex(std::size_t index);
    double _scaleTransformedXOriginScrollProgress(float index, double scrollProgress);

    // Blur, opacity, titles.
    double _blurForIndexScrollProgress(std::size_t index, double scrollProgress) const;
    double _blurForIndex(std::size_t index);
    double _opacityForIndexScrollProgress(std::size_t index, double scrollProgress) const;
    double _opacityForIndex(std::size_t index);
    double _titleOpacityForIndexScrollProgress(std::size_t index, double scrollProgress) const;
    double _titleOpacityForIndex(std::size_t index);

    // Visibility.
    bool _isIndexVisible(std::size_t index);
    bool _isItemVisible(const std::shared_ptr<HTDisplayItem>& item);
    std::shared_ptr<HTDisplayItem> _topVisibleItem();

    // Page views inside cards.
    FNSize _contentSizeForPageViewOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    FNSize _sizeForPageViewOfDisplayItemProgressPresented(const std::shared_ptr<HTDisplayItem>& item, double progress);

    void _applyPrototypeSettingsToConstants();

    // PWViewController
    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    std::size_t _indexOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    bool _isRightToLeft() const;
    double _rootWidth();
    FNRect _rootBounds();
    double _horizontalScrollRange();

    std::shared_ptr<HTAppSwitcherSettings> settings_;
    Items displayItems_;
    HTSwitcherTransitionParameters transitionParameters_;
    bool transitioning_ = false;
    bool presenting_ = false;
    std::shared_ptr<HTDisplayItem> returnToDisplayItem_;
    std::shared_ptr<HTDisplayItem> initialDisplayItem_;
    std::vector<std::pair<std::shared_ptr<HTDisplayItem>, HTDeckInsertionRemovalStatus>> statuses_;
    double topmostItemMinimumFrameXOrigin_ = 0;
    double topmostItemMinimumScale_ = 0;
    std::shared_ptr<PWScrollView> scrollView_;
};
