#include "tunables/TNSRowTableViewCell.h"

#include "tunables/TNSRow.h"

TNSRowTableViewCell::TNSRowTableViewCell(std::shared_ptr<TNSRow> row, int style) : style_(style), row_(std::move(row)) {}

void TNSRowTableViewCell::updateDisplayedValue()
{
    if (auto shown = row())
        text_ = shown->title();
}
