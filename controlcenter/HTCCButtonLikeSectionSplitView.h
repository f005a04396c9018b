#pragma once

#include "controlcenter/HTControlCenterSectionView.h"

#include <memory>

class HTCCButtonLikeSectionView;

// Two button-like areas side by side with a gap: either can be hidden, with an animation; the
// visible ones share the width, their labels' line count and matching corners. On a phone in
// portrait a hidden half waits beside the panel and slides in; on a tablet and in landscape the
// halves are inset buttons whose frames animate.
class HTCCButtonLikeSectionSplitView : public HTControlCenterSectionView {
public:
    explicit HTCCButtonLikeSectionSplitView(const FNRect& frame);
    ~HTCCButtonLikeSectionSplitView() override;

    double separatorWidth() const { return separatorWidth_; }
    const std::shared_ptr<HTCCButtonLikeSectionView>& leftSection() const { return leftSection_; }
    const std::shared_ptr<HTCCButtonLikeSectionView>& rightSection() const { return rightSection_; }
    void setLeftSection(const std::shared_ptr<HTCCButtonLikeSectionView>& section);
    void setRightSection(const std::shared_ptr<HTCCButtonLikeSectionView>& section);
    bool isLeftSectionHidden() const { return leftHidden_; }
    bool isRightSectionHidden() const { return rightHidden_; }
    void setLeftSectionHiddenAnimated(bool hidden, bool animated);
    void setRightSectionHiddenAnimated(bool hidden, bool animated);

    std::shared_ptr<HTCCButtonLikeSectionView> _viewForSectionSlot(int slot) const;
    FNRect _frameForSectionSlot(int slot) const;
    bool _useLandscapeBehavior() const;
    FNEdgeInsets _landscapeInsetsForSection() const;

    // PWView
    void layoutSubviews() override;

private:
    void _setSection(std::shared_ptr<HTCCButtonLikeSectionView>& slot, bool& hidden,
                     const std::shared_ptr<HTCCButtonLikeSectionView>& section);
    void _updateLabelParameters();
    void _updateButtonsCorners();
    void _relayoutAnimated(bool animated);
    void _applyHiddenFlags();

    double separatorWidth_;
    bool leftHidden_ = true;
    bool rightHidden_ = true;
    std::shared_ptr<HTCCButtonLikeSectionView> leftSection_;
    std::shared_ptr<HTCCButtonLikeSectionView> rightSection_;
};
