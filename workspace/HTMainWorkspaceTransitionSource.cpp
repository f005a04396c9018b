/*
 * Turns a transition source number into two strings, its name and the layout reason published for
 * it, through one table indexed by that number. Both lookups pass the same bounds check, so an
 * integer from outside the enumeration gives no value instead of a read past the table.
 */
#include "workspace/HTMainWorkspaceTransitionSource.h"

#include <array>

namespace {

struct SourceEntry {
    const char* name;
    const char* reason;
};

// An entry's position is its source value, so the order must follow the enumeration in the header.
// Sources may share a reason: 7 and 11 both give "LockScreen".
constexpr std::array<SourceEntry, 20> kSources = {{
    {"Unspecified", nullptr},
    {"HomeScreen", HTDisplayLayoutTransitionReasonHomeScreen},
    {"Lumen", HTDisplayLayoutTransitionReasonLumen},
    {"AppSwitcher", HTDisplayLayoutTransitionReasonAppSwitcher},
    {"NotificationCenter", HTDisplayLayoutTransitionReasonNotificationCenter},
    {"ControlCenter", HTDisplayLayoutTransitionReasonControlCenter},
    {"Banner", HTDisplayLayoutTransitionReasonNotification},
    {"LockScreen", HTDisplayLayoutTransitionReasonLockScreen},
    {"Vesper", HTDisplayLayoutTransitionReasonVesper},
    {"Auriga", HTDisplayLayoutTransitionReasonAutocast},
    {"Carryover", nullptr},
    {"LockScreenCorner", HTDisplayLayoutTransitionReasonLockScreen},
    {"SystemGesture", HTDisplayLayoutTransitionReasonSystemGesture},
    {"NonInteractiveSystemGesture", HTDisplayLayoutTransitionReasonSystemGesture},
    {"SHSystemService", HTDisplayLayoutTransitionReasonExternalRequest},
    {"Rotation", nullptr},
    {"Breadcrumb", HTDisplayLayoutTransitionReasonBreadcrumb},
    {"CommandTab", HTDisplayLayoutTransitionReasonCommandTab},
    {"ExternalDisplay", nullptr},
    {"SideAppSwitcher", HTDisplayLayoutTransitionReasonSideAppSwitcher},
}};

const SourceEntry* entryFor(int source)
{
    // With 20 entries, 19 finds the last one, while 20 and -1 give null.
    return source >= 0 && source < static_cast<int>(kSources.size()) ? &kSources[source] : nullptr;
}

} // namespace

std::optional<std::string> HTStringFromMainWorkspaceTransitionSource(int source)
{
    const auto* entry = entryFor(source);
    return entry ? std::optional<std::string>(entry->name) : std::nullopt;
}

std::optional<std::string> HTDisplayLayoutTransitionReasonForSource(int source)
{
    const auto* entry = entryFor(source);
    // A source can be known and still have no reason, as Rotation (15) does; building a string
    // from that null pointer would be undefined.
    return entry && entry->reason ? std::optional<std::string>(entry->reason) : std::nullopt;
}
