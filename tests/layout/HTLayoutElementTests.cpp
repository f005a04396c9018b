/*
 * Runs the role helpers, the layout elements and the workspace entities through tables of cases,
 * the same assertions serving each row. The role tests call free functions on plain numbers, while
 * the element tests build their objects with one helper that fills in defaults, so a test names
 * just what it varies. The later tests follow the way round between the two kinds of object: an
 * entity makes an element for a role, and the element's generator makes an entity again, which the
 * element then places in its role.
 */
#include "applications/HTApplication.h"
#include "layout/HTLayoutElement.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspacePlaceholderEntity.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Role texts: key strings, parsing back and short names, including the invalid roles.
TEST(HTLayoutRoleTests, TextsOfEveryRole)
{
    // Parsing has its own column because the key does not identify a role: -1, 0 and 6 share
    // "undefined", which parses back to 0, so -1 and 6 do not return as themselves.
    struct Case {
        HTLayoutRole role;
        const char* key;
        // Absent for a role outside the range, which differs from role 0, whose short name is the
        // text "undefined".
        std::optional<std::string> shortName;
        HTLayoutRole parsed;
        // The bit at the role's own position, so role 3 gives 1 << 3 = 0x8. Role 0 gives no bit,
        // not 0x1.
        HTLayoutRoleMask mask;
        int displayRole;
    };
    // The rows go past both ends of the valid range 1 to 5, so a helper that shifts by a role or
    // looks it up without checking it shows up at -1 or 6.
    const std::vector<Case> cases{
        {-1, "undefined", std::nullopt, 0, 0, 0},
        {0, "undefined", "undefined", 0, 0, 0},
        {1, "HTLayoutBreadcrumbRole", "breadcrumb", 1, 0x2, 0},
        {2, "HTLayoutPrimaryRole", "primary", 2, 0x4, 1},
        {3, "HTLayoutSideRole", "side", 3, 0x8, 2},
        {4, "HTLayoutExternalInactivePrimaryRole", "externally-managed-primary", 4, 0x10, 0},
        {5, "HTLayoutExternalInactiveSideRole", "externally-managed-side", 5, 0x20, 0},
        {6, "undefined", std::nullopt, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(HTStringFromLayoutRole(c.role), c.key);
        EXPECT_EQ(HTLayoutRoleFromString(c.key), c.parsed);
        EXPECT_EQ(HTLayoutRoleDescription(c.role), c.shortName);
        EXPECT_EQ(HTLayoutRoleMaskForRole(c.role), c.mask);
        // Validity is derived from the mask column: role 5 has 0x20 and is valid, role 0 has no
        // bit and is not.
        EXPECT_EQ(HTLayoutRoleIsValid(c.role), c.mask != 0);
        EXPECT_EQ(HTDisplayLayoutRoleForLayoutRole(c.role), c.displayRole);
    }
    // Parsing is case-sensitive: with a small p the primary role's key reads as 0 instead of 2.
    EXPECT_EQ(HTLayoutRoleFromString("HTLayoutprimaryRole"), 0);
}

// Masks: only valid role bits count, and their texts list roles in order.
TEST(HTLayoutRoleTests, MasksAndTheirTexts)
{
    // Bits 0 and 6 are set in this mask, so a false answer can come only from the check of the
    // role itself.
    EXPECT_FALSE(HTLayoutRoleMaskContainsRole(0xFFFFFFFF, 0));
    EXPECT_FALSE(HTLayoutRoleMaskContainsRole(0xFFFFFFFF, 6));
    EXPECT_TRUE(HTLayoutRoleMaskContainsRole(0x8, HTLayoutRoleSide));
    // 0xC is 0x4 plus 0x8, hence primary and side, and 0x3E is bits 1 to 5. The mask 0x1 names no
    // role but is not zero, so its text is empty; "none" is kept for zero.
    const std::vector<std::pair<HTLayoutRoleMask, std::string>> masks{
        {0, "none"}, {0x1, ""}, {0xC, "primary, side"}, {0x3E,
        "breadcrumb, primary, side, externally-managed-primary, externally-managed-side"}};
    for (const auto& [mask, text] : masks)
        EXPECT_EQ(HTLayoutRoleMaskDescription(mask), text) << mask;
    // The two capabilities are separate bits, so 3 lists both. As with the masks, an unknown bit
    // such as 4 gives an empty text and not "none".
    const std::vector<std::pair<HTLayoutElementAttributes, std::string>> attributes{
        {0, "none"}, {1, "mosaicCapable"}, {2, "dynamicResizing"}, {3, "mosaicCapable, dynamicResizing"}, {4, ""}};
    for (const auto& [value, text] : attributes)
        EXPECT_EQ(HTLayoutElementAttributesDescription(value), text) << value;
}

// The enumerations visit main roles before externally managed ones; no handler is harmless.
TEST(HTLayoutRoleTests, EnumerationsInOrder)
{
    std::vector<HTLayoutRole> seen;
    HTLayoutRoleEnumerateAllRoles([&](HTLayoutRole role) { seen.push_back(role); });
    EXPECT_EQ(seen, (std::vector<HTLayoutRole>{1, 2, 3, 4, 5}));
    // There is no result to compare; the test passes if the call returns.
    HTLayoutRoleEnumerateMainRoles(nullptr);
}

// The default mask 0xE is 0x2, 0x4 and 0x8, that is breadcrumb, primary and side, and the default
// attributes are both capabilities. The generator is left out by default, so such an element makes
// no entity.
std::shared_ptr<HTLayoutElement> element(const std::string& identifier, HTLayoutRole role, HTLayoutRoleMask mask = 0xE,
                                         HTLayoutElementAttributes attributes = 3,
                                         const std::string& viewControllerClass = "HTAppContainerViewController",
                                         HTLayoutEntityGenerator generator = nullptr)
{
    return std::make_shared<HTLayoutElement>(identifier, role, mask, attributes, viewControllerClass, generator);
}

// Equality takes every field but the generator; identity only the identifier.
TEST(HTLayoutElementTests, EqualityIsStrongerThanIdentity)
{
    // Only this element has a generator, so the first row, alike in all else, shows that equality
    // leaves it out. Each further row changes one field, so a field dropped from the comparison
    // fails its own row.
    auto base = element("com.a", 2, 0xE, 3, "VC", [](const std::string&) { return HTWorkspaceEntity::entity(); });
    const std::vector<std::pair<std::shared_ptr<HTLayoutElement>, bool>> others{
        {element("com.a", 2, 0xE, 3, "VC"), true},
        {element("com.b", 2, 0xE, 3, "VC"), false},
        {element("com.a", 3, 0xE, 3, "VC"), false},
        {element("com.a", 2, 0x6, 3, "VC"), false},
        {element("com.a", 2, 0xE, 1, "VC"), false},
        {element("com.a", 2, 0xE, 3, "Other"), false},
    };
    for (const auto& [other, equal] : others) {
        SCOPED_TRACE(other->description());
        EXPECT_EQ(base->isEqual(other.get()), equal);
        // Equal elements must hash alike, but unequal ones may collide, so nothing is asked of
        // their hashes.
        if (equal) {
            EXPECT_EQ(base->hash(), other->hash());
        }
        // The rows that differ in role, mask, attributes or class are unequal and still share the
        // identity; only com.b does not.
        EXPECT_EQ(base->hasSameIdentityAsElement(other), other->identifier() == "com.a");
    }
    EXPECT_FALSE(base->hasSameIdentityAsElement(std::shared_ptr<HTLayoutElement>()));
    // An object of another class must be answered with false and not read as an element. The
    // temporary entity lives until the end of the statement, so the raw pointer stays valid during
    // the call.
    EXPECT_FALSE(base->isEqual(HTWorkspaceEntity::entity().get()));
}

// An element makes its entity through its generator and places it in its role; without one, none.
TEST(HTLayoutElementTests, WorkspaceEntityThroughTheGenerator)
{
    // Captured by reference, so it records what the generator was given and must outlive the
    // element's call to it.
    std::string asked;
    auto generated = element("com.a", HTLayoutRoleSide, 0xE, 3, "VC", [&](const std::string& identifier) {
        asked = identifier;
        return HTWorkspaceEntity::entity();
    });
    auto entity = generated->workspaceEntity();
    ASSERT_TRUE(entity);
    EXPECT_EQ(asked, "com.a");
    // The generator sets no role on what it returns, so the side role has to come from the
    // element.
    EXPECT_EQ(entity->layoutRole(), HTLayoutRoleSide);
    EXPECT_EQ(element("com.a", 2)->workspaceEntity(), nullptr);
}

// The descriptions carry the role and capability texts.
TEST(HTLayoutElementTests, Descriptions)
{
    // Mask 0xC and attribute 1 give the texts "primary, side" and "mosaicCapable" looked for
    // below. The checks search for parts of the description, so what surrounds them may change.
    auto side = element("com.a", HTLayoutRoleSide, 0xC, 1, "VC");
    EXPECT_NE(side->succinctDescription().find("identifier = com.a; role = side"), std::string::npos);
    auto text = side->description();
    EXPECT_NE(text.find("supportedRoles = primary, side;"), std::string::npos) << text;
    EXPECT_NE(text.find("attributes = mosaicCapable;"), std::string::npos) << text;
    EXPECT_NE(text.find("viewControllerClass = VC;"), std::string::npos) << text;
}

// What each kind of entity supports, and which roles yield elements.
TEST(HTLayoutElementTests, EntityKindsAsDescriptors)
{
    auto application = HTWorkspaceApplication::entityForApplication(std::make_shared<HTApplication>("com.a", ""));
    // The mask and the roles that yield elements are separate columns because they can disagree:
    // the application's 0x6 covers roles 1 and 2, yet it also makes an element for role 4.
    struct Case {
        std::shared_ptr<HTWorkspaceEntity> entity;
        HTLayoutRoleMask mask;
        HTLayoutElementAttributes attributes;
        std::vector<HTLayoutRole> elementRoles;
    };
    const std::vector<Case> cases{
        {HTMainWorkspaceSideSwitcherEntity::entity(), 0x8, 0x1, {3}},
        {HTMainWorkspacePrimarySwitcherEntity::entity(), 0x4, 0, {2}},
        {HTWorkspaceDeactivatingEntity::entity(), 0, 0, {}},
        {HTWorkspacePlaceholderEntity::entity(), 0, 0, {}},
        {HTWorkspaceHomeScreenEntity::entity(), 0, 0, {}},
        // Not split-capable: breadcrumb and primary, yet an element for the externally managed primary.
        {application, 0x6, 0, {1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity->className());
        EXPECT_EQ(c.entity->supportedLayoutRoles(), c.mask);
        EXPECT_EQ(c.entity->layoutAttributes(), c.attributes);
        std::vector<HTLayoutRole> roles;
        // Tries each role and gathers those that yield an element, in the order of the
        // enumeration, so the expected lists must follow that order too.
        HTLayoutRoleEnumerateAllRoles([&](HTLayoutRole role) {
            if (auto made = c.entity->layoutElementForRole(role)) {
                roles.push_back(role);
                EXPECT_EQ(made->role(), role);
                // The element reports the entity's whole mask, not the bit of the role it was made
                // for. The application's element for role 4 therefore still says 0x6, which lacks
                // 0x10.
                EXPECT_EQ(made->supportedLayoutRoles(), c.mask);
                EXPECT_EQ(made->viewControllerClass(), c.entity->viewControllerClass());
            }
        });
        EXPECT_EQ(roles, c.elementRoles);
    }
    EXPECT_EQ(HTMainWorkspaceSideSwitcherEntity::entity()->layoutElementForRole(3)->identifier(),
              "com.varnel.Hearth.builtin.SideSwitcher");
}

// Entities regenerate as their own class; copies keep identity and settings but are new objects.
TEST(HTLayoutElementTests, EntityCopiesAndGenerators)
{
    auto home = HTWorkspaceHomeScreenEntity::entity();
    home->setFlagForActivationSetting(GWSettingFlagYes, 42);
    home->setLayoutRole(HTLayoutRolePrimary);
    auto copy = home->copy();
    EXPECT_TRUE(copy->isHomeScreenEntity());
    EXPECT_EQ(copy->identifier(), "com.varnel.Hearth.builtin.HomeScreen");
    EXPECT_EQ(copy->layoutRole(), HTLayoutRolePrimary);
    EXPECT_TRUE(copy->boolForActivationSetting(42));
    // Clearing the copy must leave setting 42 on the original, which fails if the two share one
    // settings object.
    copy->clearActivationSettings();
    EXPECT_TRUE(home->boolForActivationSetting(42));
    // The home screen's generator ignores the identifier it is passed.
    EXPECT_TRUE(home->entityGenerator()("anything")->isHomeScreenEntity());

    auto fresh = HTWorkspaceHomeScreenEntity::entity();
    EXPECT_EQ(fresh->flagForActivationSetting(1), GWSettingFlagNotSet);
    // Clearing a flag that was never set must not create a settings object, so the pointer stays
    // null.
    fresh->setFlagForActivationSetting(GWSettingFlagNotSet, 1);
    EXPECT_EQ(fresh->activationSettings(), nullptr);

    // Two separate application objects with one identifier, so being analogous cannot rest on
    // comparing pointers.
    auto a1 = HTWorkspaceApplication::entityForApplication(std::make_shared<HTApplication>("com.a", ""));
    auto a2 = HTWorkspaceApplication::entityForApplication(std::make_shared<HTApplication>("com.a", ""));
    EXPECT_TRUE(HTWorkspaceEntityIsAnalogous(a1, a2));
    EXPECT_FALSE(HTWorkspaceEntityIsAnalogous(nullptr, a2));
    EXPECT_FALSE(HTWorkspaceEntityIsAnalogous(a1, home));
    EXPECT_EQ(HTWorkspaceApplication::entityForApplication(nullptr), nullptr);
}

} // namespace
