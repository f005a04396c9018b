#pragma once

#include "foundation/FNIndexPath.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class _PWTableViewCellActionButton;

// One button a swiped table row shows: its style, its title, the button that draws it (one of
// the toolkit's titled buttons when none is given) and what choosing it does with the row's
// index path.
class PWTableViewRowAction : public FNObject {
public:
    // 0 destructive, 1 normal.
    enum Style : int { Destructive = 0, Normal = 1 };
    using Handler = std::function<void(const std::shared_ptr<PWTableViewRowAction>& action,
                                       const std::shared_ptr<FNIndexPath>& indexPath)>;

    PWTableViewRowAction(int style, std::optional<std::string> title, Handler handler)
        : style_(style), title_(std::move(title)), handler_(std::move(handler))
    {
    }
    static std::shared_ptr<PWTableViewRowAction> rowActionWithStyleTitleHandler(int style, std::optional<std::string> title,
                                                                                Handler handler)
    {
        return std::make_shared<PWTableViewRowAction>(style, std::move(title), std::move(handler));
    }

    int style() const { return style_; }
    const std::optional<std::string>& title() const { return title_; }
    const Handler& handler() const { return handler_; }
    const std::shared_ptr<_PWTableViewCellActionButton>& button() const { return button_; }
    void setButton(std::shared_ptr<_PWTableViewCellActionButton> button) { button_ = std::move(button); }

private:
    const int style_;
    const std::optional<std::string> title_;
    const Handler handler_;
    std::shared_ptr<_PWTableViewCellActionButton> button_;
};
