/*
 * Checks how the switcher fills the requests that bring it up and dismiss it, and how it converts
 * layout elements to display items and those to workspace entities. Requests are built by hand and
 * given straight to the switcher, so their contents can be read without a transition taking place.
 * The public toggle and dismiss calls are then used to see the same outcome in the real layout,
 * which is read only after the transitions have been run.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "../alerts/HTAlertTestItem.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTDisplayItem.h"
#include "homescreen/HTIconController.h"
#include "core/HTUIController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceEntity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr const char* kRequestsNotes = "com.varnel.notes";
constexpr const char* kRequestsMaps = "com.varnel.Maps";

std::shared_ptr<HTMainSwitcherViewController> switcher()
{
    return HTMainSwitcherViewController::sharedInstance();
}

// Tells a missing entity from one without an identifier: the first gives "nothing", the second an
// empty string, so a failed comparison shows which it was.
std::string identifierOf(const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    return entity ? entity->identifier().value_or("") : std::string("nothing");
}

// The first folder's icon on the phone's second page, opened by a finger.
void tapTheFirstFolder()
{
    // The checks in this helper end only the helper and not the calling test, which is why the
    // test itself asks afterwards whether a folder animates.
    auto icons = HTIconController::sharedInstance();
    // Pages count from 0, so index 1 is the second. Scrolling without animation puts the page in
    // place before any coordinates are taken.
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    // The icon's position is read below, so pending layout has to be carried out first.
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    for (const auto& icon : icons->_rootFolderController()->iconListViewAtIndex(1)->icons()) {
        if (!icon->isFolderIcon())
            continue;
        // The view must exist and be in a window, since both its centre and the window's frame go
        // into the touch point.
        auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        ASSERT_TRUE(view && view->window());
        // With no target view the point comes out in the window's coordinates, and the window's
        // origin is added to get the point to touch. A centre at (50, 100) in a window at (0, 20)
        // would be tapped at (50, 120).
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        const FNRect window = view->window()->frame();
        PWTouchInjector().tapAtPoint({window.minX() + inWindow.x, window.minY() + inWindow.y});
        return;
    }
    // Reached only when the loop found no folder, because a tap returns at once.
    FAIL() << "no folder on the second page";
}

} // namespace

// Whether a double press may bring the switcher up: not while the home screen moves, an alert item
// shows or the device is locked.
class HTMainSwitcherActivationTest : public HTUnlockedShellTestCase {};

TEST_F(HTMainSwitcherActivationTest, RefusedWhileSomethingElseIsGoingOn)
{
    struct Case {
        const char* name;
        // Brings about the state that blocks the switcher; its counterpart must undo it fully, as
        // the cases run one after another in the same shell.
        std::function<void()> begin;
        std::function<void()> end;
    };
    // Made once, outside the table, so that the alert case deactivates the very item it activated.
    auto item = std::make_shared<HTFlagAlertItem>("blocking", std::make_shared<std::vector<std::string>>(), HTFlagAlertItem::Flags());
    const std::vector<Case> cases = {
        {"a folder animates",
         [] { tapTheFirstFolder(); },
         [this] {
             // The folder is left to finish opening before it is closed, and the closing gets time
             // as well, so that no animation runs on into the alert case.
             advance(2.0);
             runUntilIdle();
             HTIconController::sharedInstance()->closeFolderAnimated(false);
             advance(2.0);
             runUntilIdle();
         }},
        {"an alert item shows", [item] { HTAlertItemsController::sharedInstance()->activateAlertItem(item); },
         [item] { HTAlertItemsController::sharedInstance()->deactivateAlertItem(item); }},
        {"the device is locked", [] { HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue::dictionary()); },
         [] { HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.begin();
        runTransitions();
        // Confirms that the blocking state really holds at this point; a refusal would otherwise
        // prove little. The name is wrapped in a string because comparing two character pointers
        // would compare addresses.
        if (std::string(c.name) == "a folder animates") {
            ASSERT_TRUE(HTIconController::sharedInstance()->hasAnimatingFolder());
        }
        if (std::string(c.name) == "an alert item shows") {
            ASSERT_TRUE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
        }
        // The validator reads the state when the request's event runs, as now.
        auto request = HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay());
        // The first call only returns the validator; the second runs it on the request, and false
        // means the switcher must not come up.
        EXPECT_FALSE(switcher()->_activateSwitcherValidatorWithEventLabelTransactionProvider("ActivateSwitcherNoninteractive", nullptr)(request));
        // A refused request has to stay without a primary entity, so the switcher may not be
        // entered into it before the conditions are checked.
        EXPECT_FALSE(request->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary));
        c.end();
        runTransitions();
    }
    // With nothing going on it comes up.
    ASSERT_FALSE(HTLockStateAggregator::sharedInstance()->hasAnyLockState());
    // The blockers are shown to be gone one by one, so that a switcher that stays away below
    // cannot be put down to a leftover from the cases.
    ASSERT_FALSE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
    ASSERT_FALSE(HTIconController::sharedInstance()->hasAnimatingFolder());
    ASSERT_FALSE(HTIconController::sharedInstance()->isScrolling());
    switcher()->toggleSwitcherNoninteractively();
    runTransitions();
    EXPECT_TRUE(switcher()->isVisible());
}

// Entered with two applications side by side, the switcher moves them to the externally managed
// roles, and leaving it for the same primary application brings the side one back.
class HTMainSwitcherSplitRequestTest : public HTSplitScreenTestCase {};

TEST_F(HTMainSwitcherSplitRequestTest, SideApplicationGoesAsideAndComesBack)
{
    show(kRequestsNotes, kRequestsMaps);
    // The starting layout is pinned down first, because the roles checked later are these two
    // moved aside and brought back.
    ASSERT_EQ(identifierIn(HTLayoutRolePrimary), kRequestsNotes);
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kRequestsMaps);

    // This request is only filled and read, never carried out here, so the toggle further down
    // still starts from the two applications side by side.
    auto request = HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay());
    ASSERT_TRUE(switcher()->_activateSwitcherValidatorWithEventLabelTransactionProvider("ActivateSwitcherNoninteractive", nullptr)(request));
    const auto& context = request->applicationContext();
    // The switcher takes the primary role itself; Notes moves from primary to the externally
    // managed primary role and Maps from side to the externally managed side role.
    EXPECT_EQ(identifierOf(context->entityForLayoutRole(HTLayoutRolePrimary)), kHTPrimarySwitcherIdentifier);
    EXPECT_EQ(identifierOf(context->entityForLayoutRole(HTLayoutRoleExternallyManagedPrimary)), kRequestsNotes);
    EXPECT_EQ(identifierOf(context->entityForLayoutRole(HTLayoutRoleExternallyManagedSide)), kRequestsMaps);
    // The side role is not simply left empty: it holds an entity that marks the deactivation. Its
    // presence is required first, as the next line goes through the pointer.
    ASSERT_TRUE(context->entityForLayoutRole(HTLayoutRoleSide));
    EXPECT_TRUE(context->entityForLayoutRole(HTLayoutRoleSide)->isDeactivatingEntity());
    EXPECT_EQ(request->eventLabel(), std::optional<std::string>("ActivateSwitcherNoninteractive"));

    switcher()->toggleSwitcherNoninteractively();
    settle();
    ASSERT_TRUE(switcher()->isVisible());
    // From here the roles are read from the layout itself and no longer from a request, and they
    // must match what the request above promised.
    EXPECT_EQ(identifierIn(HTLayoutRoleExternallyManagedPrimary), kRequestsNotes);
    EXPECT_EQ(identifierIn(HTLayoutRoleExternallyManagedSide), kRequestsMaps);
    // These two items record what was on screen before the switcher, and the dismissal is expected
    // to bring back the same pair.
    ASSERT_TRUE(switcher()->_returnToDisplayItem() && switcher()->_returnToSideDisplayItem());
    EXPECT_EQ(switcher()->_returnToDisplayItem()->displayIdentifier(), kRequestsNotes);
    EXPECT_EQ(switcher()->_returnToSideDisplayItem()->displayIdentifier(), kRequestsMaps);
    // The side application has no card of its own.
    for (const auto& item : switcher()->_displayItems())
        EXPECT_NE(item->displayIdentifier(), kRequestsMaps);

    // Built while the switcher is still up, with both return-to items in place. Again it is only
    // filled and read; the actual dismissal follows separately.
    auto dismissal = HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay());
    switcher()->_configureRequestForDismissalWithEventLabel(dismissal, "DismissSwitcherNoninteractive");
    EXPECT_EQ(identifierOf(dismissal->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary)), kRequestsNotes);
    EXPECT_EQ(identifierOf(dismissal->applicationContext()->entityForLayoutRole(HTLayoutRoleSide)), kRequestsMaps);
    EXPECT_EQ(dismissal->source(), HTMainWorkspaceTransitionSourceAppSwitcher);

    // Takes the public way out, after which the layout must equal the one checked at the start of
    // the test.
    switcher()->dismissSwitcherNoninteractively();
    settle();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kRequestsNotes);
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kRequestsMaps);
}

// Display items from layout elements and back to workspace entities.
class HTMainSwitcherItemsTest : public HTUnlockedShellTestCase {};

TEST_F(HTMainSwitcherItemsTest, ElementsItemsAndEntities)
{
    struct Case {
        std::string elementIdentifier;
        std::string type;
        // Left empty where the identifier is not to be compared, as for the home screen.
        std::string displayIdentifier;
    };
    // An application's identifier gives an App item and the side switcher's built-in identifier
    // its own type, while one that belongs to nothing installed falls back to the home screen.
    const std::vector<Case> cases = {
        {kRequestsNotes, HTDisplayItemTypeApp, kRequestsNotes},
        {"com.varnel.Hearth.builtin.SideSwitcher", HTDisplayItemTypeSideSwitcher, "com.varnel.Hearth.builtin.SideSwitcher"},
        {"com.example.nothing-installed", HTDisplayItemTypeHomeScreen, ""},
    };
    for (const auto& c : cases) {
        // Everything but the identifier is the same for each element, so a difference in the
        // resulting type comes from the identifier.
        auto element =
            std::make_shared<HTLayoutElement>(c.elementIdentifier, HTLayoutRolePrimary, 0x4, 0, "HTAppContainerViewController", nullptr);
        auto item = HTMainSwitcherViewController::_displayItemFromLayoutElement(element);
        // Even the unknown identifier must yield an item; null is not an accepted answer.
        ASSERT_TRUE(item) << c.elementIdentifier;
        EXPECT_EQ(item->type(), c.type) << c.elementIdentifier;
        if (!c.displayIdentifier.empty()) {
            EXPECT_EQ(item->displayIdentifier(), c.displayIdentifier);
        }
    }
    // A null element is treated like an unknown one and gives the home screen item.
    EXPECT_TRUE(HTMainSwitcherViewController::_displayItemFromLayoutElement(nullptr)->isHomeScreenDisplayItem());
    EXPECT_EQ(identifierOf(HTMainSwitcherViewController::_entityForDisplayItem(
                  HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, kRequestsMaps))),
              kRequestsMaps);
    // The home screen has an item but no entity, so callers of this conversion have to expect
    // null.
    EXPECT_EQ(HTMainSwitcherViewController::_entityForDisplayItem(HTDisplayItem::homeScreenDisplayItem()), nullptr);
    EXPECT_TRUE(HTMainSwitcherViewController::_entityForDisplayItem(HTDisplayItem::sideSwitcherDisplayItem())->isSideSwitcherEntity());
    // An unknown type, by contrast, is reported by an exception and not by null, which keeps it
    // distinct from the home screen.
    EXPECT_THROW(HTMainSwitcherViewController::_entityForDisplayItem(HTDisplayItem::displayItemWithTypeDisplayIdentifier("Unknown", "x")),
                 std::exception);
}
