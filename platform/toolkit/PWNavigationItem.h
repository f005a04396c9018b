#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class PWBarButtonItem;
class PWNavigationBar;

// What a navigation bar shows for one page: a title and a button on either side. A change to an
// item the bar shows (its top item, or the one beneath that names the back button) shows at once.
class PWNavigationItem : public FNObject {
public:
    explicit PWNavigationItem(std::string title = {}) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<PWBarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<PWBarButtonItem> item);
    const std::shared_ptr<PWBarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<PWBarButtonItem> item);

    // The bar the item was last put on, told of its changes.
    void _setNavigationBar(const std::shared_ptr<PWNavigationBar>& bar) { bar_ = bar; }

private:
    void changed();

    std::string title_;
    std::shared_ptr<PWBarButtonItem> left_;
    std::shared_ptr<PWBarButtonItem> right_;
    std::weak_ptr<PWNavigationBar> bar_;
};
