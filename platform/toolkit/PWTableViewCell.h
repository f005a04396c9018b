#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

// A row of a table: a content view filling it that holds what the row shows, the inset of the
// separator under it, and whether the separators above and below reach across the whole width.
class PWTableViewCell : public PWView {
public:
    PWTableViewCell(int style, std::optional<std::string> reuseIdentifier);

    int style() const { return style_; }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    FNEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(FNEdgeInsets insets) { separatorInset_ = insets; }
    bool _hasFullLengthTopSeparator() const { return fullLengthTopSeparator_; }
    virtual void _setShouldHaveFullLengthTopSeparator(bool flag) { fullLengthTopSeparator_ = flag; }
    bool _hasFullLengthBottomSeparator() const { return fullLengthBottomSeparator_; }
    virtual void _setShouldHaveFullLengthBottomSeparator(bool flag) { fullLengthBottomSeparator_ = flag; }
    // Whether the row lays out right to left, as the application does.
    bool _shouldReverseLayoutDirection() const;

    // The table hands the cell out again for another row.
    virtual void prepareForReuse() {}
    // PWView
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    // The content view joins the cell once the cell is owned (in a table, or laid out).
    void installContentViewIfNeeded();

    const int style_;
    const std::optional<std::string> reuseIdentifier_;
    const std::shared_ptr<PWView> contentView_;
    FNEdgeInsets separatorInset_{};
    bool fullLengthTopSeparator_ = false;
    bool fullLengthBottomSeparator_ = false;
};
