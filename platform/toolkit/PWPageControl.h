#pragma once

#include "toolkit/PWControl.h"
#include "toolkit/PWFocusSystem.h"

#include <memory>
#include <vector>

class PWColor;
class PWImage;
class _PWLegibilitySettings;

// A row of page dots, the current page's brighter. Each dot is a view that the control asks of
// its indicator steps (which subclasses replace): one to make the view of a dot, one to give it
// its look, one to change its look when it becomes or stops being the current page's; the
// dots are made again after an invalidation, at the next layout. A tap left of the current dot
// turns back a page, one right of it forward, and sends value-changed. It never holds focus:
// focus moves among what it pages through.
class PWPageControl : public PWControl, public PWFocusEnvironment {
public:
    // The modern dot, and the distance between the centres of neighbouring dots.
    static constexpr double kIndicatorDiameter = 7;
    static constexpr double kIndicatorPitch = 16;
    static constexpr double kHeight = 37;

    PWPageControl() = default;
    explicit PWPageControl(const FNRect& frame) : PWControl(frame) {}

    long numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(long count);
    // Kept between 0 and the last page.
    long currentPage() const { return currentPage_; }
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool flag);
    const std::shared_ptr<PWColor>& pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
    void setPageIndicatorTintColor(std::shared_ptr<PWColor> color);
    const std::shared_ptr<PWColor>& currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
    void setCurrentPageIndicatorTintColor(std::shared_ptr<PWColor> color);
    FNSize sizeForNumberOfPages(long count) const;

    // The dots, first page first, made now when they are out of date.
    const std::vector<std::shared_ptr<PWView>>& _indicators();

    // Indicator steps.
    virtual std::shared_ptr<PWView> _indicatorViewEnabledIndex(bool enabled, long index);
    virtual void _setIndicatorImageToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled, long index);
    virtual void _transitionIndicatorToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled, long index);
    virtual void _invalidateIndicators();
    // The modern dot: a disc of the tint of its state filling a 7-point view, and that view
    // drawn into an image at the main screen's scale.
    void _drawModernIndicatorInViewEnabled(const std::shared_ptr<PWView>& view, bool enabled) const;
    std::shared_ptr<PWImage> _createModernIndicatorImageFromView(const std::shared_ptr<PWView>& view) const;

    // The legibility the dots are drawn with: the current page's tint becomes the settings'
    // primary colour, the other dots' their secondary colour.
    const std::shared_ptr<_PWLegibilitySettings>& _legibilitySettings() const { return legibilitySettings_; }
    virtual void _setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    // The settings' style, 0 without settings.
    long _legibilityStyle() const;

    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    void rebuildIndicators();
    double indicatorCenterX(long index) const;
    void updateVisibility();

    long numberOfPages_ = 0;
    long currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    bool indicatorsValid_ = true;
    std::shared_ptr<PWColor> pageIndicatorTintColor_;
    std::shared_ptr<PWColor> currentPageIndicatorTintColor_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::vector<std::shared_ptr<PWView>> indicators_;
};
