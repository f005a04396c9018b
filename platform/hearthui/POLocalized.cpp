/*
 * Asks the main bundle, passing no fallback value for a missing key.
 */
#include "hearthui/POLocalized.h"

#include "foundation/FNBundle.h"

std::string POLocalized(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Postwall");
}
