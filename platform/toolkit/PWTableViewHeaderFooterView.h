#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

// A section header (or footer) of a table, handed out again for other sections with the same
// reuse identifier; what it shows goes in its content view, which fills it.
class PWTableViewHeaderFooterView : public PWView {
public:
    explicit PWTableViewHeaderFooterView(std::optional<std::string> reuseIdentifier);

    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    // Whether it lays out right to left, as the application does.
    bool _shouldReverseLayoutDirection() const;
    virtual void prepareForReuse() {}

    // PWView
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    const std::optional<std::string> reuseIdentifier_;
    const std::shared_ptr<PWView> contentView_;
};
