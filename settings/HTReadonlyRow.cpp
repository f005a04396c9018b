#include "settings/HTReadonlyRow.h"

#include "settings/HTReadonlyTableViewCell.h"

std::shared_ptr<HTReadonlyRow> HTReadonlyRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                       const std::string& valueKeyPath)
{
    return std::make_shared<HTReadonlyRow>(title, valueKeyPath);
}

TNSRowTableViewCellClass HTReadonlyRow::rowTableViewCellClass() const
{
    return TNSRowTableViewCellClass::of<HTReadonlyTableViewCell>();
}
