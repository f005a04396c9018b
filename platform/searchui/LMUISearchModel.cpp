/*
 * Holds the process's shared search results and posts a notification when a new list differs from
 * the old one.
 */
#include "searchui/LMUISearchModel.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<LMUISearchModel> LMUISearchModel::sharedInstance()
{
    static FNProcessWide<LMUISearchModel> shared;
    return shared.get();
}

void LMUISearchModel::setResultIdentifiers(std::vector<std::string> identifiers)
{
    // Order counts: the same identifiers rearranged are a change.
    if (identifiers == results_)
        return;
    results_ = std::move(identifiers);
    // Posted after the assignment, so an observer reading the model finds the new list.
    FNNotificationCenter::defaultCenter()->postNotificationName(LMUISearchModelDidChangeNotification, shared_from_this());
}

const std::vector<std::string>& LMUISearchModel::defaultSearchDomains()
{
    static const std::vector<std::string> domains{"applications"};
    return domains;
}

void LMUISearchModel::setSearchDomains(const std::optional<std::vector<std::string>>& domains)
{
    // Only nullopt restores the defaults; an empty list is stored as it is.
    domains_ = domains ? *domains : defaultSearchDomains();
}
