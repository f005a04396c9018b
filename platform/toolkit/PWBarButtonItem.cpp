/*
 * Answers a bar button's title and runs its action: the maker's own title wins, and the system
 * item's name stands in when there is none.
 */
#include "toolkit/PWBarButtonItem.h"

PWBarButtonItem::PWBarButtonItem(PWBarButtonSystemItem systemItem, std::function<void()> action)
    : systemItem_(systemItem), action_(std::move(action))
{
}

// A titled item stores Done as its system item, so systemItem() answers Done for it and an empty
// title reads "Done".
PWBarButtonItem::PWBarButtonItem(std::string title, PWBarButtonItemStyle style, std::function<void()> action)
    : systemItem_(PWBarButtonSystemItem::Done), title_(std::move(title)), style_(style), action_(std::move(action))
{
}

std::shared_ptr<PWBarButtonItem> PWBarButtonItem::withBarButtonSystemItemAction(PWBarButtonSystemItem systemItem,
                                                                               std::function<void()> action)
{
    return std::make_shared<PWBarButtonItem>(systemItem, std::move(action));
}

std::string PWBarButtonItem::title() const
{
    if (!title_.empty())
        return title_;
    switch (systemItem_) {
    case PWBarButtonSystemItem::Done:
        return "Done";
    case PWBarButtonSystemItem::Cancel:
        return "Cancel";
    case PWBarButtonSystemItem::Edit:
        return "Edit";
    case PWBarButtonSystemItem::Save:
        return "Save";
    }
    return {};
}

void PWBarButtonItem::press() const
{
    // Calling an empty std::function throws, so an item without an action does nothing.
    if (action_)
        action_();
}
