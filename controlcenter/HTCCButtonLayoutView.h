#pragma once

#include "controlcenter/HTControlCenterSectionView.h"

#include <memory>
#include <optional>
#include <vector>

class PWScrollView;

// A button of a row as the row's layout sees it: its place in the row, and a smaller look for
// crowded rows.
class HTCCLayoutButton {
public:
    virtual ~HTCCLayoutButton() = default;
    virtual std::optional<double> sortKey() const = 0;
    virtual void setUseSmallButton(bool small) = 0;
};

// The view of a button row: lays its buttons out along one axis, spaced evenly between the edge
// padding and the padding between buttons with whole pixels of leftover given out gap by gap,
// stretches or shrinks them as the row asks, and pages through them when more are shown than fit
// on a page.
class HTCCButtonLayoutView : public HTControlCenterSectionView {
public:
    explicit HTCCButtonLayoutView(const FNRect& frame);
    static std::shared_ptr<HTCCButtonLayoutView> make(const FNRect& frame);

    // In sort-key order.
    std::vector<std::shared_ptr<PWView>> buttons() const { return buttons_; }
    // Views that are no HTCCLayoutButton are refused.
    void addButton(const std::shared_ptr<PWView>& button);
    void removeButton(const std::shared_ptr<PWView>& button);
    void resortButtons() { _resortButtons(); }
    const std::shared_ptr<PWScrollView>& scrollView() const { return scrollView_; }

    unsigned buttonStretchThreshold() const { return buttonStretchThreshold_; }
    void setButtonStretchThreshold(unsigned threshold) { buttonStretchThreshold_ = threshold; }
    unsigned buttonShrinkThreshold() const { return buttonShrinkThreshold_; }
    void setButtonShrinkThreshold(unsigned threshold) { buttonShrinkThreshold_ = threshold; }
    int maxButtons() const { return maxButtons_; }
    void setMaxButtons(int count) { maxButtons_ = count; }
    FNEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(FNEdgeInsets insets) { contentEdgeInsets_ = insets; }

    // Which gaps get one leftover pixel each, for k buttons a page and r leftover pixels: gap i
    // lies before button i (1 to k - 1).
    static std::vector<int> _gapsReceivingLeftoverPixels(int buttonsPerPage, int leftoverPixels);

    // PWView
    void layoutSubviews() override;

private:
    void _resortButtons();
    bool _shouldReverseLayoutDirection() const;

    std::vector<std::shared_ptr<PWView>> buttons_;
    std::shared_ptr<PWScrollView> scrollView_;
    unsigned buttonStretchThreshold_ = 0;
    unsigned buttonShrinkThreshold_ = 0;
    int maxButtons_ = 4;
    FNEdgeInsets contentEdgeInsets_;
};
