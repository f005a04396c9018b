/*
 * Keeps a process-wide table of content providers keyed by section and hands each request,
 * completion included, to the provider of the bulletin's section.
 */
#include "bulletins/HTBulletinListUtilities.h"

#include "postwall/POBulletin.h"

#include <map>

namespace {

std::map<std::string, HTBulletinListUtilities::Provider>& providers()
{
    static std::map<std::string, HTBulletinListUtilities::Provider> table;
    return table;
}

} // namespace

void HTBulletinListUtilities::requestSecondaryContentViewControllerForBulletinCompletion(const std::shared_ptr<POBulletin>& bulletin,
                                                                                         Completion completion)
{
    if (!completion)
        return;
    // A null bulletin, one without custom content and one whose section has no provider all end at
    // the same end iterator, so each gets a null answer before this call returns.
    const auto found = bulletin && bulletin->ht_hasCustomSecondaryContent() ? providers().find(bulletin->sectionID())
                                                                            : providers().end();
    if (found == providers().end()) {
        completion(nullptr);
        return;
    }
    found->second(bulletin, std::move(completion));
}

void HTBulletinListUtilities::setSecondaryContentProviderForSectionID(Provider provider, const std::string& sectionID)
{
    if (provider)
        providers()[sectionID] = std::move(provider);
    else
        providers().erase(sectionID);
}
