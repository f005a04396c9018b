#include "tunables/TNSRow.h"

#include "foundation/FNFormat.h"
#include "toolkit/_PWSettings.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSRowTableViewCell.h"

TNSRow::TNSRow(std::string title, std::string valueKeyPath) : title_(std::move(title)), valueKeyPath_(std::move(valueKeyPath))
{
}

std::shared_ptr<TNSRow> TNSRow::rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath)
{
    return std::make_shared<TNSRow>(title, valueKeyPath);
}

bool TNSRow::isVisible() const
{
    auto bound = settings();
    return !condition_ || (bound && condition_->evaluateWithObject(*bound));
}

FNValue TNSRow::value() const
{
    auto bound = settings();
    if (!bound || valueKeyPath_.empty())
        return FNValue();
    return bound->valueForKeyPath(valueKeyPath_);
}

bool TNSRow::setValue(const FNValue& value)
{
    return isEditable() && storeValue(value);
}

bool TNSRow::storeValue(const FNValue& value)
{
    auto bound = settings();
    if (!bound || valueKeyPath_.empty())
        return false;
    FNValue stored = valueValidator_ ? valueValidator_(value, bound) : value;
    if (stored.isNull() && !value.isNull())
        return false;
    bound->setValueForKeyPath(stored, valueKeyPath_);
    return true;
}

std::string TNSRow::displayedValue() const
{
    const FNValue current = value();
    return valueFormatter_ ? valueFormatter_(current, settings()) : defaultDisplayedValue(current);
}

std::string TNSRow::defaultDisplayedValue(const FNValue& value) const
{
    if (value.isReal())
        return FNFormat("%g", value.doubleValue());
    return value.isNull() ? std::string() : value.description();
}

TNSRowTableViewCellClass TNSRow::rowTableViewCellClass() const
{
    return TNSRowTableViewCellClass::of<TNSRowTableViewCell>();
}

std::shared_ptr<TNSRowTableViewCell> TNSRow::makeTableViewCell()
{
    const TNSRowTableViewCellClass cellClass = rowTableViewCellClass();
    auto cell = cellClass.make(std::static_pointer_cast<TNSRow>(shared_from_this()), cellClass.cellStyleForRow(*this));
    cell->updateDisplayedValue();
    return cell;
}

std::string TNSRow::description() const
{
    return FNFormat("<%@: %@ %@>", className(), title_, valueKeyPath_);
}
