/*
 * Maps role numbers to keys, short names, mask bits and published display roles. The name table is
 * indexed by the role value itself, so lookups check the range first. Visiting order is fixed by
 * the enumerate functions, and mask descriptions list their names in that order.
 */
#include "layout/HTLayoutRole.h"

#include <array>

namespace {

struct RoleNames {
    const char* key;
    const char* shortName;
};

// Entry n belongs to role n, so a new role needs its entry at the matching position and the range
// checks below extended.
constexpr std::array<RoleNames, 6> kRoleNames{{
    {"undefined", "undefined"},
    {"HTLayoutBreadcrumbRole", "breadcrumb"},
    {"HTLayoutPrimaryRole", "primary"},
    {"HTLayoutSideRole", "side"},
    {"HTLayoutExternalInactivePrimaryRole", "externally-managed-primary"},
    {"HTLayoutExternalInactiveSideRole", "externally-managed-side"},
}};

std::string joined(const std::string& text, const char* item)
{
    return text.empty() ? std::string(item) : text + ", " + item;
}

} // namespace

const std::string& HTStringFromLayoutRole(HTLayoutRole role)
{
    // Made once: the keys are looked up many times a launch and are too long to sit in a string
    // without an allocation. Never destroyed, so that no lookup at exit finds them gone.
    static const auto* keys = [] {
        auto* made = new std::array<std::string, kRoleNames.size()>;
        for (std::size_t role = 0; role < kRoleNames.size(); ++role)
            (*made)[role] = kRoleNames[role].key;
        return made;
    }();
    return (*keys)[HTLayoutRoleIsValid(role) ? role : HTLayoutRoleUndefined];
}

HTLayoutRole HTLayoutRoleFromString(std::string_view string)
{
    // Starts at 1, so the text "undefined" and unknown text both end in the fallback. The match is
    // exact and takes keys, not short names.
    for (HTLayoutRole role = HTLayoutRoleBreadcrumb; role <= HTLayoutRoleExternallyManagedSide; ++role)
        if (string == kRoleNames[role].key)
            return role;
    return HTLayoutRoleUndefined;
}

std::optional<std::string> HTLayoutRoleDescription(HTLayoutRole role)
{
    // Undefined has a name although HTLayoutRoleIsValid() rejects it, hence the separate range
    // test.
    if (role < HTLayoutRoleUndefined || role > HTLayoutRoleExternallyManagedSide)
        return std::nullopt;
    return kRoleNames[role].shortName;
}

bool HTLayoutRoleIsValid(HTLayoutRole role)
{
    return role >= HTLayoutRoleBreadcrumb && role <= HTLayoutRoleExternallyManagedSide;
}

void HTLayoutRoleEnumerateMainRoles(const std::function<void(HTLayoutRole)>& handler)
{
    // Calling an empty std::function would throw, so an empty handler is skipped.
    if (handler)
        for (HTLayoutRole role : kHTLayoutMainRoles)
            handler(role);
}

void HTLayoutRoleEnumerateExternallyManagedRoles(const std::function<void(HTLayoutRole)>& handler)
{
    if (handler)
        for (HTLayoutRole role : {HTLayoutRoleExternallyManagedPrimary, HTLayoutRoleExternallyManagedSide})
            handler(role);
}

void HTLayoutRoleEnumerateAllRoles(const std::function<void(HTLayoutRole)>& handler)
{
    HTLayoutRoleEnumerateMainRoles(handler);
    HTLayoutRoleEnumerateExternallyManagedRoles(handler);
}

HTLayoutRoleMask HTLayoutRoleMaskForRole(HTLayoutRole role)
{
    // Side, role 3, gives 1 << 3 = 8. The validity test also keeps negative or oversized values
    // out of the shift, where they would be undefined behaviour.
    return HTLayoutRoleIsValid(role) ? HTLayoutRoleMask(1) << role : 0;
}

bool HTLayoutRoleMaskContainsRole(HTLayoutRoleMask mask, HTLayoutRole role)
{
    // An invalid role has mask 0, so no mask contains it.
    return (mask & HTLayoutRoleMaskForRole(role)) != 0;
}

std::string HTLayoutRoleMaskDescription(HTLayoutRoleMask mask)
{
    if (mask == 0)
        return "none";
    std::string text;
    // A mask of 12 has bits 2 and 3 set and reads "primary, side". Bits outside 1 to 5 add
    // nothing, so a mask with only such bits gives an empty string, not "none".
    HTLayoutRoleEnumerateAllRoles([&](HTLayoutRole role) {
        if (HTLayoutRoleMaskContainsRole(mask, role))
            text = joined(text, kRoleNames[role].shortName);
    });
    return text;
}

int HTDisplayLayoutRoleForLayoutRole(HTLayoutRole role)
{
    switch (role) {
    case HTLayoutRolePrimary:
        return 1;
    case HTLayoutRoleSide:
        return 2;
    // Externally managed roles land here too, along with breadcrumb and undefined.
    default:
        return 0;
    }
}

std::string HTLayoutElementAttributesDescription(HTLayoutElementAttributes attributes)
{
    if (attributes == 0)
        return "none";
    // A value of 3 gives "mosaicCapable, dynamicResizing"; unknown bits are left out.
    std::string text;
    if (attributes & HTLayoutElementAttributeMosaicCapable)
        text = joined(text, "mosaicCapable");
    if (attributes & HTLayoutElementAttributeDynamicResizing)
        text = joined(text, "dynamicResizing");
    return text;
}
