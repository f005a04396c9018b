#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

// The toolkit's system bar-button items, by their numbers.
enum class PWBarButtonSystemItem { Done = 0, Cancel = 1, Edit = 2, Save = 3 };
// How a titled item looks: plain, or bold as the item that completes the page.
enum class PWBarButtonItemStyle { Plain = 0, Done = 2 };

// A button of a navigation or tool bar: a system item with its title, and the action it runs
// when pressed (bound to its target by the maker).
class PWBarButtonItem : public FNObject {
public:
    PWBarButtonItem(PWBarButtonSystemItem systemItem, std::function<void()> action);
    // An item of its own title.
    PWBarButtonItem(std::string title, PWBarButtonItemStyle style, std::function<void()> action);

    static std::shared_ptr<PWBarButtonItem> withBarButtonSystemItemAction(PWBarButtonSystemItem systemItem,
                                                                         std::function<void()> action);

    PWBarButtonSystemItem systemItem() const { return systemItem_; }
    PWBarButtonItemStyle style() const { return style_; }
    std::string title() const;
    // As a person taps it.
    void press() const;

private:
    const PWBarButtonSystemItem systemItem_;
    const std::string title_;
    const PWBarButtonItemStyle style_ = PWBarButtonItemStyle::Plain;
    const std::function<void()> action_;
};
