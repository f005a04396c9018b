#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

class HTTodayTableDateHeader;
class PWColor;
class PWFont;
class PWLabel;

// The head of the Today page: today's date in large thin type (the ordinal suffix smaller and
// raised), below it today in the overlay calendar the user chose, and in the wide tablet layout
// room beside it for the owner's mini month. The label frames and the last fitting size are kept,
// since the table asks for the size often. Main thread only.
class HTTodayTableHeaderView : public PWView {
public:
    static std::shared_ptr<HTTodayTableHeaderView> make(const FNRect& frame = {});
    ~HTTodayTableHeaderView() override;

    static std::shared_ptr<PWColor> defaultBackgroundColor();
    static std::shared_ptr<PWColor> defaultTextColor();
    static std::shared_ptr<PWFont> defaultDateFontForMode(int layoutMode);
    static std::shared_ptr<PWFont> defaultLunarDateFont();
    static double lunarDateBaselineOffset();
    // From the top of the view to the date's first baseline in the mode, on this device.
    static double firstBaselineForMode(int layoutMode);

    int layoutMode() const { return layoutMode_; }
    void setLayoutMode(int mode);
    const std::shared_ptr<PWView>& miniMonthView() const { return miniMonthView_; }
    void setMiniMonthView(std::shared_ptr<PWView> view) { miniMonthView_ = std::move(view); }
    // Where the date's capitals begin: what must show for the header to be seen.
    double visibleMinY() const;
    void invalidateContent();

    std::shared_ptr<HTTodayTableDateHeader> dateHeaderOnSingleLine(bool singleLine) const;
    PWAttributedString dateHeaderAttributedStringOnSingleLine(bool singleLine) const;
    FNRect dateLabelFrameForBounds(const FNRect& bounds, bool force) const;

    // The overlay calendar chosen in the calendar preferences; empty for none.
    static std::string lunarCalendarIdentifier();
    static bool showsLunarDate() { return !lunarCalendarIdentifier().empty(); }
    // Today in the overlay calendar; none without one, or for a calendar the foundation cannot make
    // or no locale writes.
    static std::optional<std::string> lunarDateHeaderString();

    const std::shared_ptr<PWLabel>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<PWLabel>& lunarDateLabel() const { return lunarDateLabel_; }
    bool isContentValid() const { return isContentValid_; }
    bool achievedPreferredDateLabelLayout() const { return achievedPreferredDateLabelLayout_; }

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    explicit HTTodayTableHeaderView(const FNRect& frame) : PWView(frame) {}
    void build();
    double _dateLabelWidthForSize(FNSize size, int layoutMode) const;
    bool _dateLabelNeedsLayoutForSize(FNSize size) const;
    bool _isCachedSizeThatFitsValidForSize(FNSize size) const;
    double _originXForWidth(const FNRect& bounds, double width) const;
    // The date's width: as it fits, or under the older right-to-left rule, in a right-to-left
    // language, all the room but the trailing margin.
    double _legacyRTLAdjustedWidth(double available, double fitting) const;
    FNRect _lunarDateLabelFrameForBounds(const FNRect& bounds);
    void _layoutDateLabel();
    void _layoutLunarDateLabel();

    std::shared_ptr<PWLabel> dateLabel_;
    std::shared_ptr<PWLabel> lunarDateLabel_;
    std::shared_ptr<PWView> miniMonthView_;
    int layoutMode_ = -1;
    // The cache is filled from the const size question too.
    mutable bool isContentValid_ = false;
    mutable FNRect calculatedDateLabelFrame_;
    mutable bool achievedPreferredDateLabelLayout_ = false;
    mutable FNSize sizeThatFitsCalculatedDateLabelFrame_;
    FNRect calculatedLunarDateLabelFrame_;
};
