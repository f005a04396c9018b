#include "settings/HTReadonlyTableViewCell.h"

#include "tunables/TNSRow.h"

void HTReadonlyTableViewCell::updateDisplayedValue()
{
    TNSRowTableViewCell::updateDisplayedValue();
    if (auto shown = row())
        setDetailText(shown->displayedValue());
}
