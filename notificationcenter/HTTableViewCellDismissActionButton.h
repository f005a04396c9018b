#pragma once

#include "notificationcenter/HTNotificationSeparatorView.h"
#include "toolkit/_PWTableViewCellActionButton.h"

#include <memory>
#include <optional>

class PWImageView;

// The dismiss action behind a swiped notification row: the clear button's circled cross,
// colour-dodged onto the backdrop at full quality, with hairlines of its separator class along
// its top and bottom edges where the row needs them. Narrow (51 points) where it is a row's only
// action in the centre.
class HTTableViewCellDismissActionButton : public _PWTableViewCellActionButton {
public:
    static constexpr double kNarrowWidth = 51;

    HTTableViewCellDismissActionButton();

    static std::shared_ptr<HTTableViewCellDismissActionButton> actionButtonWithStyle(int style)
    {
        return _PWTableViewCellActionButton::actionButtonWithStyle<HTTableViewCellDismissActionButton>(style);
    }

    const std::shared_ptr<PWImageView>& dismissImageView() const { return dismissImageView_; }
    bool shouldUseNarrowWidth() const { return shouldUseNarrowWidth_; }
    void setShouldUseNarrowWidth(bool narrow) { shouldUseNarrowWidth_ = narrow; }
    // Must be set before a separator is asked for.
    const std::optional<HTNotificationSeparatorClass>& separatorClass() const { return separatorClass_; }
    void setSeparatorClass(HTNotificationSeparatorClass separatorClass) { separatorClass_ = std::move(separatorClass); }
    bool drawsTopSeparator() const { return drawsTopSeparator_; }
    void setDrawsTopSeparator(bool draws);
    bool drawsBottomSeparator() const { return drawsBottomSeparator_; }
    void setDrawsBottomSeparator(bool draws);
    const std::shared_ptr<HTNotificationSeparatorView>& topSeparatorView() const { return topSeparatorView_; }
    const std::shared_ptr<HTNotificationSeparatorView>& bottomSeparatorView() const { return bottomSeparatorView_; }

    // _PWTableViewCellActionButton
    void _configureWithStyle(int style) override;
    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    void setDrawsSeparator(bool draws, bool& flag, std::shared_ptr<HTNotificationSeparatorView>& view);

    std::shared_ptr<PWImageView> dismissImageView_;
    std::shared_ptr<HTNotificationSeparatorView> topSeparatorView_;
    std::shared_ptr<HTNotificationSeparatorView> bottomSeparatorView_;
    bool shouldUseNarrowWidth_ = false;
    bool drawsTopSeparator_ = false;
    bool drawsBottomSeparator_ = false;
    std::optional<HTNotificationSeparatorClass> separatorClass_;
};
