#pragma once

#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "toolkit/PWFocusSystem.h"

#include <memory>

class HTAurigaSessionConfiguring;
class HTIconAccessoryImage;
class PWButton;
class PWFont;

// One car icon: the car's image format with padding around it, a one-line label under it that
// can show the focus highlight.
class HTAurigaIconView : public HTIconView, public PWFocusEnvironment {
public:
    HTAurigaIconView() : HTIconView(HTIconViewContentTypeFull, HTIconViewClassMetrics::of<HTAurigaIconView>()) {}

    static int _defaultIconFormat() { return kHTIconImageFormatCarDisplay; }
    static bool canShowLabelAccessoryView() { return false; }
    static FNEdgeInsets iconImagePaddingInsets() { return {12, 12, 9, 12}; }
    static double _labelHeight() { return 20; }
    // The base size of the car format (its visible image over the label) with the padding.
    static FNSize defaultIconSize();
    static FNRect _rectForLayoutMetric(int metric);
    static FNSize maxLabelSize();

    bool ht_focused() const { return focused_; }
    void ht_setIsFocused(bool focused);

    // PWFocusEnvironment: the label shows whether the icon has the focus; select taps it.
    bool canBecomeFocused() const override { return true; }
    void didUpdateFocusInContext(const PWFocusUpdateContext& context) override;
    bool focusedViewSelected() override;

    // HTIconView: the label shows the focus highlight and sits 4 points under the padded image.
    std::shared_ptr<HTIconLabelImageParameters> _labelImageParameters() override;
    double _labelVerticalOffset() const override { return 4; }
    void prepareForReuse() override;

private:
    bool focused_ = false;
};

// The grid of one car page: four columns and two rows, inset as the folder view says.
class HTAurigaRootIconListView : public HTIconListView {
public:
    using HTIconListView::HTIconListView;

    const FNEdgeInsets& insets() const { return insets_; }
    void setInsets(const FNEdgeInsets& insets) { insets_ = insets; }

    // HTIconListView
    std::int32_t maxVisibleIconRowsInterfaceOrientation(long) const override { return 2; }
    std::int32_t iconRowsForInterfaceOrientation(long orientation) const override
    {
        return maxVisibleIconRowsInterfaceOrientation(orientation);
    }
    std::int32_t iconColumnsForInterfaceOrientation(long) const override { return 4; }
    double topIconInset() const override { return insets_.top; }
    double bottomIconInset() const override { return insets_.bottom; }
    double sideIconInset() const override { return insets_.left; }
    FNSize defaultIconSize() const override { return HTAurigaIconView::defaultIconSize(); }
    FNPoint defaultIconImageCenter() const override
    {
        const FNRect image = HTAurigaIconView::_rectForLayoutMetric(1);
        return {image.midX(), image.midY()};
    }
    int iconLocation() const override { return 2; }

private:
    FNEdgeInsets insets_;
};

// The badge of a car icon: its own font, widths and a red disc of its own.
class HTAurigaIconBadgeView : public HTIconBadgeView {
public:
    static constexpr const char* kClassName = "HTAurigaIconBadgeView";
    static constexpr const char* kBackgroundKey = "AurigaBadgeBackground";

    HTAurigaIconBadgeView() : HTIconBadgeView(HTIconBadgeViewClass::of<HTAurigaIconBadgeView>()) {}

    static std::shared_ptr<PWFont> _textFont();
    static double _maxTextWidth();
    static double _textPadding() { return 12; }
    // The red disc, shared through the accessory images' counted map.
    static std::shared_ptr<HTIconAccessoryImage> _checkoutBackgroundImage();
};

// The car's page dots: 7-point discs, 16 points apart, white for the current page and faint for
// the others.
class HTAurigaIconListPageControl : public HTIconListPageControl {
public:
    static constexpr double kDotDiameter = 7;
    static constexpr double kIndicatorSpacing = 16;

    explicit HTAurigaIconListPageControl(const FNRect& frame, double scale) : HTIconListPageControl(frame), scale_(scale) {}

    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    double _indicatorSpacing() const { return kIndicatorSpacing; }
    std::shared_ptr<PWImage> _iconListIndicatorImage(bool enabled) const;

    // PWPageControl
    std::shared_ptr<PWView> _indicatorViewEnabledIndex(bool enabled, long index) override;
    void _setIndicatorImageToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled, long index) override;
    void _transitionIndicatorToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled, long index) override
    {
        _setIndicatorImageToEnabledIndex(indicator, enabled, index);
    }

private:
    double scale_;
};

// The insets a car animation uses to spread the icon area over the whole screen.
class HTAurigaIconLayoutOverrideStrategy : public FNObject {
public:
    explicit HTAurigaIconLayoutOverrideStrategy(const HTAurigaSessionConfiguring& configuration);
    const FNEdgeInsets& layoutInsets() const { return layoutInsets_; }
    bool preservesCurrentListOrigin() const { return true; }

private:
    FNEdgeInsets layoutInsets_;
};

// A car folder's pages: swiped, or turned with two arrows when the car's controls are touch
// buttons; dots under the pages.
class HTAurigaFolderView : public HTFolderView {
public:
    static constexpr double kPageControlHeight = 35;
    static constexpr const char* kSingleListReason = "SingleIconList-No-Scrolling-Necessary";

    // The context must be the session configuration.
    HTAurigaFolderView(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                       std::shared_ptr<FNObject> context);
    // Builds the arrows; call once the view is owned.
    void build();

    void setInteractionAffordances(std::uint32_t affordances);
    bool isButtonUXEnabled() const { return buttonUXEnabled_; }
    const std::shared_ptr<HTAurigaIconLayoutOverrideStrategy>& iconLayoutOverrideStrategy() const { return overrideStrategy_; }
    void setIconLayoutOverrideStrategy(std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> strategy);
    const FNEdgeInsets& listViewInsets() const { return listViewInsets_; }
    const std::shared_ptr<PWButton>& scrollLeftButton() const { return scrollLeftButton_; }
    const std::shared_ptr<PWButton>& scrollRightButton() const { return scrollRightButton_; }
    FNSize scrollButtonSize() const { return scrollButtonSize_; }
    void _scrollButtonPressed(const std::shared_ptr<PWButton>& button);
    bool shouldInstallFocusGuides() const { return true; }

protected:
    // HTFolderView
    std::shared_ptr<HTIconListPageControl> _newPageControl() const override;
    double _offsetToCenterPageControlInSpaceForPageControl() override { return 0; }
    void _layoutSubviews() override;
    void _updatePageControlToIndex(long index) override;

private:
    void updateArrowsForPage(long page);
    void reevaluateScrolling();

    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    bool buttonUXEnabled_ = false;
    std::shared_ptr<PWButton> scrollLeftButton_;
    std::shared_ptr<PWButton> scrollRightButton_;
    FNSize scrollButtonSize_;
    std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> overrideStrategy_;
    FNEdgeInsets listViewInsets_;
};
