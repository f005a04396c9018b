#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

// The toolkit's system bar-button items, by their numbers.
enum class PWBarButtonSystemItem { Done = 0, Cancel = 1, Edit = 2, Save = 3 };

// A button of a navigation or tool bar: a system item with its title, and the action it runs
// when pressed (bound to its target by the maker).
class PWBarButtonItem : public FNObject {
public:
    PWBarButtonItem(PWBarButtonSystemItem systemItem, std::function<void()> action);

    static std::shared_ptr<PWBarButtonItem> withBarButtonSystemItemAction(PWBarButtonSystemItem systemItem,
                                                                         std::function<void()> action);

    PWBarButtonSystemItem systemItem() const { return systemItem_; }
    std::string title() const;
    // As a person taps it.
    void press() const;

private:
    const PWBarButtonSystemItem systemItem_;
    const std::function<void()> action_;
};
