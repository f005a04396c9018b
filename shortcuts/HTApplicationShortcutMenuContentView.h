#pragma once

#include "shortcuts/HTApplicationShortcutStore.h"
#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <vector>

class HTApplication;
class HTApplicationShortcutMenuContentView;
class HTApplicationShortcutMenuItemView;
class PWGestureRecognizer;
class PWImageView;
class _PWBackdropView;

// Asked by the content whether a row may be chosen, and told when one was.
class HTApplicationShortcutMenuContentViewDelegate {
public:
    virtual ~HTApplicationShortcutMenuContentViewDelegate() = default;
    virtual bool menuContentViewCanActivateShortcutItem(HTApplicationShortcutMenuContentView& content,
                                                        const std::shared_ptr<HTSApplicationShortcutItem>& item) = 0;
    virtual void menuContentViewActivateShortcutItemIndex(HTApplicationShortcutMenuContentView& content,
                                                          const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                          long index) = 0;
};

// The blurred panel behind the rows: a light blur with a knocked-out white wash; its alpha drives
// the blur and the wash, never the view's own alpha.
class HTApplicationShortcutMenuBackgroundView : public PWView {
public:
    explicit HTApplicationShortcutMenuBackgroundView(const FNRect& frame) : PWView(frame) {}
    static std::shared_ptr<HTApplicationShortcutMenuBackgroundView> make(const FNRect& frame);
    void setCornerRadius(double radius);
    void setBackgroundAlpha(double alpha);
    double backgroundAlpha() const { return alpha_; }

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<_PWBackdropView> backdropView_;
    std::shared_ptr<PWView> dimmingKnockoutView_;
    double alpha_ = 1;
};

// The menu's visible body: it starts as the pressed icon's shape, swells around it while peeking,
// grows into up to four rows on the side of the icon that fits and shrinks back when dismissed;
// the menu drives it with one fraction per transition. Main thread.
class HTApplicationShortcutMenuContentView : public PWView {
public:
    enum TransitionType { Peek = 1, Present = 2, Dismiss = 3 };
    static constexpr double kDefaultCornerRadius = 14;
    static constexpr double kContainerMargin = 13;
    static constexpr double kPeekGrowth = 16;

    HTApplicationShortcutMenuContentView(const FNRect& initialFrame, const FNRect& containerBounds, long orientation,
                                         const HTApplicationShortcutItems& shortcutItems,
                                         const std::shared_ptr<HTApplication>& application);

    // A content with its panel and rows built (they need the content owned).
    static std::shared_ptr<HTApplicationShortcutMenuContentView> make(const FNRect& initialFrame, const FNRect& containerBounds,
                                                                      long orientation, const HTApplicationShortcutItems& shortcutItems,
                                                                      const std::shared_ptr<HTApplication>& application);
    static double defaultCornerRadius() { return kDefaultCornerRadius; }
    void prepareForTransitionType(TransitionType type);
    void updateFractionForTransitionType(double fraction, TransitionType type);
    double peekScaleAmount() const;
    void setCornerRadius(double radius);
    bool isEmpty() const { return itemViews_.empty(); }
    void updateSelectionFromPressGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    long menuPosition() const { return menuPosition_; }
    const std::vector<std::shared_ptr<HTApplicationShortcutMenuItemView>>& itemViews() const { return itemViews_; }
    const std::vector<std::shared_ptr<PWView>>& dividers() const { return dividers_; }
    const FNRect& maxMenuFrame() const { return maxMenuFrame_; }
    const std::shared_ptr<HTApplicationShortcutMenuBackgroundView>& backgroundView() const { return backgroundView_; }
    void setDelegate(const std::shared_ptr<HTApplicationShortcutMenuContentViewDelegate>& delegate) { delegate_ = delegate; }

    // Geometry, shared with the menu's tests of where a list opens.
    static FNRect _maxMenuFrameForIconFrame(const FNRect& iconFrame, long menuPosition, long itemCount, long orientation);
    static long _preferredMenuPosition(const FNRect& iconFrame, const FNRect& containerBounds, long itemCount, long orientation);
    static FNRect _maxMenuFrameInsideContainerBounds(const FNRect& containerBounds, const FNRect& iconFrame,
                                                     long menuPosition, long itemCount, long orientation);
    static double _menuWidth(long orientation);
    static double _rowHeight(long orientation);
    static double _iconMenuMargin(long orientation, long menuPosition);

    // PWView
    void layoutSubviews() override;

private:
    void _build(const HTApplicationShortcutItems& shortcutItems, const std::shared_ptr<HTApplication>& application);
    void _populateRowsWithShortcutItems(const HTApplicationShortcutItems& items, const std::shared_ptr<HTApplication>& application);
    void _peekForFraction(double fraction);
    void _presentForFraction(double fraction);
    void _dismissForFraction(double fraction);
    void _updateRowsForFraction(double fraction, double exponential);
    void _updateRowContainerTransformForFrame(const FNRect& frame);
    // Slides the mask over the rows from the side away from the icon as the fraction grows.
    void _updateMaskForFraction(double fraction, double exponential, const FNRect& frame);
    bool _isLandscape() const { return orientation_ == 3 || orientation_ == 4; }

    std::shared_ptr<HTApplicationShortcutMenuBackgroundView> backgroundView_;
    std::shared_ptr<PWView> dividerContainer_;
    std::shared_ptr<PWView> rowContainer_;
    // Holds the row container; masked by the mask view.
    std::shared_ptr<PWView> rowAndMaskContainer_;
    std::shared_ptr<PWImageView> maskView_;
    // 0: the mask slides in from the right; 1: from the left.
    unsigned maskPresentSlideDirection_ = 0;
    std::vector<std::shared_ptr<HTApplicationShortcutMenuItemView>> itemViews_;
    std::vector<std::shared_ptr<PWView>> dividers_;
    long orientation_;
    FNRect initialFrame_;
    FNRect containerBounds_;
    FNRect maxConcentricFrame_;
    FNRect maxMenuFrame_;
    FNRect dismissStartingFrame_;
    long menuPosition_ = 0;
    std::weak_ptr<HTApplicationShortcutMenuContentViewDelegate> delegate_;
};
