#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The roles a layout element can stand in on a display, their masks and texts, and the capability
// attributes of an element.
using HTLayoutRole = int;
inline constexpr HTLayoutRole HTLayoutRoleUndefined = 0;
inline constexpr HTLayoutRole HTLayoutRoleBreadcrumb = 1;
inline constexpr HTLayoutRole HTLayoutRolePrimary = 2;
inline constexpr HTLayoutRole HTLayoutRoleSide = 3;
inline constexpr HTLayoutRole HTLayoutRoleExternallyManagedPrimary = 4;
inline constexpr HTLayoutRole HTLayoutRoleExternallyManagedSide = 5;

// The roles the shell itself lays out, in the order they are visited.
inline constexpr HTLayoutRole kHTLayoutMainRoles[] = {HTLayoutRoleBreadcrumb, HTLayoutRolePrimary, HTLayoutRoleSide};

// Bit (1 << role) per valid role; bit 0 is never used.
using HTLayoutRoleMask = std::uint32_t;

using HTLayoutElementAttributes = std::uint32_t;
inline constexpr HTLayoutElementAttributes HTLayoutElementAttributeMosaicCapable = 0x1;
inline constexpr HTLayoutElementAttributes HTLayoutElementAttributeDynamicResizing = 0x2;

// The key under which per-role objects are filed; "undefined" for every invalid role. The string
// lives as long as the process.
const std::string& HTStringFromLayoutRole(HTLayoutRole role);
HTLayoutRole HTLayoutRoleFromString(std::string_view string);
// The short name for 0..5, nothing for other values.
std::optional<std::string> HTLayoutRoleDescription(HTLayoutRole role);
bool HTLayoutRoleIsValid(HTLayoutRole role);

void HTLayoutRoleEnumerateMainRoles(const std::function<void(HTLayoutRole)>& handler);
void HTLayoutRoleEnumerateExternallyManagedRoles(const std::function<void(HTLayoutRole)>& handler);
void HTLayoutRoleEnumerateAllRoles(const std::function<void(HTLayoutRole)>& handler);

HTLayoutRoleMask HTLayoutRoleMaskForRole(HTLayoutRole role);
bool HTLayoutRoleMaskContainsRole(HTLayoutRoleMask mask, HTLayoutRole role);
std::string HTLayoutRoleMaskDescription(HTLayoutRoleMask mask);

// The role of a published display-layout element: 1 primary, 2 side, 0 for the rest.
int HTDisplayLayoutRoleForLayoutRole(HTLayoutRole role);

std::string HTLayoutElementAttributesDescription(HTLayoutElementAttributes attributes);
