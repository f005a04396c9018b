#pragma once

#include "tunables/TNSRow.h"

// A row that shows a value and is never edited.
class HTReadonlyRow : public TNSRow {
public:
    using TNSRow::TNSRow;

    static std::shared_ptr<HTReadonlyRow> rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath);

    bool isEditable() const override { return false; }
    TNSRowTableViewCellClass rowTableViewCellClass() const override;
};
