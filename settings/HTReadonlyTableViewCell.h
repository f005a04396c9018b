#pragma once

#include "tunables/TNSRowTableViewCell.h"

// The cell of a read-only row: its title on the left and its value as the detail on the right.
class HTReadonlyTableViewCell : public TNSRowTableViewCell {
public:
    using TNSRowTableViewCell::TNSRowTableViewCell;

    static int cellStyleForRow(const TNSRow&) { return kValue1Style; }
    void updateDisplayedValue() override;
};
