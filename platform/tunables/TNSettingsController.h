#pragma once

#include "foundation/FNObject.h"
#include "tunables/TNSModule.h"

#include <memory>
#include <string>
#include <vector>

class PWBarButtonItem;
class TNSRow;
class _PWSettings;

// The tunable-settings screens over a settings tree: a stack of screens, the first the root
// module over the root object, each further one opened by a drill-down row. Headless: a person's
// walk through the screens is a series of calls (read the visible rows, set a row, open a row,
// go back). The class is known by name to the class registry wherever it is linked.
class TNSettingsController : public FNObject {
public:
    explicit TNSettingsController(std::shared_ptr<_PWSettings> rootSettings = nullptr,
                                  std::shared_ptr<TNSModule> rootModule = nullptr);

    const std::shared_ptr<_PWSettings>& rootSettings() const { return rootSettings_; }

    // The button that closes the screens, shown on every screen.
    const std::shared_ptr<PWBarButtonItem>& dismissButton() const { return dismissButton_; }
    void setDismissButton(std::shared_ptr<PWBarButtonItem> button) { dismissButton_ = std::move(button); }

    // The screen on top.
    std::size_t screenCount() const { return screens_.size(); }
    std::string title() const;
    std::shared_ptr<_PWSettings> settings() const;
    std::vector<TNSVisibleSection> visibleSections() const;
    std::vector<std::shared_ptr<TNSRow>> visibleRows() const;
    // The first visible row of that title on the top screen, as a person finds it; nullptr when
    // there is none or it is of another kind.
    template <typename Row = TNSRow> std::shared_ptr<Row> visibleRowWithTitle(const std::string& title) const
    {
        return std::dynamic_pointer_cast<Row>(visibleRowWithTitleOfAnyKind(title));
    }

    // A touch on a visible row: a drill-down opens its screen, a button runs its action. Answers
    // whether that happened (for a button, its action's answer).
    bool selectRow(const std::shared_ptr<TNSRow>& row);
    // A visible row of a group dragged to another place among its group's rows, where its
    // template allows it. Answers whether the group changed order (or the row stayed put).
    bool moveRowToIndex(const std::shared_ptr<TNSRow>& row, std::size_t index);
    // Back one screen; false on the first.
    bool popScreen();
    void popToRootScreen();

private:
    struct Screen {
        std::shared_ptr<_PWSettings> settings;
        std::shared_ptr<TNSModule> module;
    };

    std::shared_ptr<TNSRow> visibleRowWithTitleOfAnyKind(const std::string& title) const;

    const std::shared_ptr<_PWSettings> rootSettings_;
    std::vector<Screen> screens_;
    std::shared_ptr<PWBarButtonItem> dismissButton_;
};
