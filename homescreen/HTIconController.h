#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The home screen's icon controller, as far as transitions need it: the icon shown highlighted
// (touched down), by leaf identifier, which a transition clears when it ends. Main thread only.
class HTIconController : public FNObject {
public:
    static std::shared_ptr<HTIconController> sharedInstance();

    void setHighlightedIconIdentifier(std::optional<std::string> identifier) { highlighted_ = std::move(identifier); }
    const std::optional<std::string>& highlightedIconIdentifier() const { return highlighted_; }
    void clearHighlightedIcon() { highlighted_.reset(); }
    // Icon editing (jiggling icons) and the shortcut menu of an icon, which a launch ends.
    bool isEditing() const { return editing_; }
    void setIsEditing(bool editing) { editing_ = editing; }
    bool isPresentingShortcutMenu() const { return presentingShortcutMenu_; }
    void setPresentingShortcutMenuForTesting(bool presenting) { presentingShortcutMenu_ = presenting; }
    // The completion runs once the menu is gone (at once: the menu leaves without animation).
    void dismissShortcutMenuWithCompletion(std::function<void()> completion)
    {
        presentingShortcutMenu_ = false;
        if (completion)
            completion();
    }

private:
    std::optional<std::string> highlighted_;
    bool editing_ = false;
    bool presentingShortcutMenu_ = false;
};
