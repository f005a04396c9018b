/*
 * Makes text rows bound to a key path; the factory gives them the shared ownership rows use.
 */
#include "tunables/TNSEditStringRow.h"

std::shared_ptr<TNSEditStringRow> TNSEditStringRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                             const std::string& valueKeyPath)
{
    return std::make_shared<TNSEditStringRow>(title, valueKeyPath);
}
