#pragma once

#include "tunables/TNSRow.h"

#include <functional>

class _PWSettingsGroup;

// The editing a template may allow on its rows, as bits.
inline constexpr int kTNSRowEditingReorder = 2;

// A row that stands for one row per member of a settings group: the screen makes each from the
// template's key paths with "@#" replaced by the member's index, titled by the value at the title
// key path. The group's order is the rows' order.
class TNSRowTemplate : public TNSRow {
public:
    using RowMaker = std::function<std::shared_ptr<TNSRow>(const std::string& title, const std::string& valueKeyPath)>;

    TNSRowTemplate(std::string valueKeyPath, std::string titleKeyPath, std::string groupKeyPath, RowMaker makeRow);

    static std::shared_ptr<TNSRowTemplate> rowTemplateWithValueKeyPathTitleKeyPathGroupKeyPath(
        const std::string& valueKeyPath, const std::string& titleKeyPath, const std::string& groupKeyPath, RowMaker makeRow);

    const std::string& titleKeyPath() const { return titleKeyPath_; }
    const std::string& groupKeyPath() const { return groupKeyPath_; }
    // What a person may do to the group from its rows (2: reorder); the group keeps its order.
    int allowedEditingTypes() const { return allowedEditingTypes_; }
    void setAllowedEditingTypes(int types) { allowedEditingTypes_ = types; }

    // The rows for the group as the settings object holds it now.
    std::vector<std::shared_ptr<TNSRow>> rowsForSettings(const std::shared_ptr<_PWSettings>& settings) const;
    // As a person drags one of its rows to another place among them: the member behind the row
    // moves to the position, the others keep their order. False when the template does not allow
    // reordering, the row is not one it made, or the position is past the last.
    bool moveRowToIndex(const std::shared_ptr<TNSRow>& row, std::size_t index) const;
    bool isEditable() const override { return false; }

private:
    std::shared_ptr<_PWSettingsGroup> groupForSettings(const std::shared_ptr<_PWSettings>& settings) const;

    const std::string titleKeyPath_;
    const std::string groupKeyPath_;
    const RowMaker makeRow_;
    int allowedEditingTypes_ = 0;
    // The rows made last, kept while their member's title and path stay, so a person's touch on
    // one finds it among the visible rows.
    struct MadeRow {
        std::string title;
        std::string keyPath;
        std::shared_ptr<TNSRow> row;
    };
    mutable std::vector<MadeRow> madeRows_;
};
