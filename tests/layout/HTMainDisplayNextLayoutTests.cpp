/*
 * Builds a main display layout by hand, asks it for the layout that follows one transition
 * context, and checks both the returned state and what the transition wrote back. A transition has
 * three outputs: the new layout state, the context, whose entities may be replaced or removed, and
 * the side application state remembered by the scene manager. The fixture's helpers make the
 * inputs and run the step, so a test reads as starting layout, request, result. Every state a
 * fixture builds shares that fixture's scene manager and workspace, so a chain of transitions
 * within one test also shares what is remembered.
 */
#include "HTLayoutTestEntities.h"

#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "layout/HTBreadcrumbState.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "lockscreen/HTDeviceLockController.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

#include <gtest/gtest.h>


namespace {

// The main display's next layout with split screen, side applications, pinning and breadcrumbs on;
// "com.a" and "com.b" are split-capable, "com.c" is not.
class HTMainDisplayNextLayoutTest : public testing::Test {
protected:
    // Runs anew for each test, since gtest constructs a fresh fixture every time; the settings
    // reached through the shared prototype controller are therefore put in place before any state
    // is made.
    HTMainDisplayNextLayoutTest()
    {
        // Assignment replaces the whole set, so an identifier that a test inserts for itself is
        // gone when the next fixture is constructed.
        HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.a", "com.b"};
        HTLayoutTestApplication::installGenerator();
        auto mosaic = HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings();
        mosaic->setEnableSideApps(true);
        mosaic->setEnablePinningSideApps(true);
        mosaic->setEnableBreadcrumbs(true);
        workspace_->setMosaicEnabledForTesting(true);
    }

    static std::shared_ptr<HTLayoutElement> element(const std::string& identifier, HTLayoutRole role)
    {
        return HTLayoutTestApplication::make(identifier)->layoutElementForRole(role);
    }
    // The scene manager and workspace handed in here are the fixture's own, which is why a test
    // can look at sceneManager_ after a transition to see what was remembered. The externally
    // managed side state is left null in every layout.
    std::shared_ptr<HTMainDisplayLayoutState> state(HTLayoutState::Elements elements,
                                                    std::shared_ptr<HTSideAppState> side = nullptr,
                                                    std::vector<std::string> breadcrumbs = {}, int orientation = 1)
    {
        return HTMainDisplayLayoutState::
            withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientationSceneManagerWorkspace(
                std::move(elements), std::make_shared<HTBreadcrumbState>(std::move(breadcrumbs)), std::move(side), nullptr,
                orientation, sceneManager_, workspace_);
    }
    // A null side means the request says nothing about that role, and the layout decides: an
    // overlay side application goes when a new primary comes, a pinned one stays. To ask for an
    // empty side, pass the deactivating entity instead.
    static std::shared_ptr<HTWorkspaceApplicationTransitionContext> context(
        std::shared_ptr<HTWorkspaceEntity> primary, std::shared_ptr<HTWorkspaceEntity> side = nullptr)
    {
        auto context = HTWorkspaceApplicationTransitionContext::context();
        context->setEntityForLayoutRole(primary, HTLayoutRolePrimary);
        context->setEntityForLayoutRole(side, HTLayoutRoleSide);
        return context;
    }
    static std::shared_ptr<HTWorkspaceEntity> app(const std::string& identifier) { return HTLayoutTestApplication::make(identifier); }
    // The context is changed in place, so a test that wants to check its entities must keep its
    // own pointer to it. The cast gives null if the result is of another type.
    static std::shared_ptr<HTMainDisplayLayoutState> next(const std::shared_ptr<HTMainDisplayLayoutState>& from,
                                                          const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
    {
        return std::dynamic_pointer_cast<HTMainDisplayLayoutState>(from->layoutStateForTransitionContext(context));
    }
    // An unoccupied role reads as an empty string, so expecting "" asserts that nobody holds the
    // role.
    static std::string identifierIn(const std::shared_ptr<HTLayoutState>& state, HTLayoutRole role)
    {
        auto element = state->elementWithRole(role);
        return element ? element->identifier() : "";
    }

    // Members are constructed in declaration order: the defaults must precede the scene manager,
    // whose initializer reads them, and the temporary device comes before both and is destroyed
    // last.
    FNTemporaryDevice device_;
    HTLocalDefaults defaults_;
    std::shared_ptr<HTMainDisplaySceneManager> sceneManager_ =
        std::make_shared<HTMainDisplaySceneManager>(defaults_.workspaceDefaults());
    std::shared_ptr<HTMainWorkspace> workspace_ = std::make_shared<HTMainWorkspace>();
};

// Sets the flag on the entity it was given and returns that same entity, so the call can be nested
// in a context's arguments.
std::shared_ptr<HTWorkspaceEntity> withFlag(std::shared_ptr<HTWorkspaceEntity> entity, int key)
{
    entity->setFlagForActivationSetting(GWSettingFlagYes, key);
    return entity;
}

// Asking to pin a split-capable side application pins it and remembers it.
TEST_F(HTMainDisplayNextLayoutTest, PinningASideApplicationIsRemembered)
{
    // Key 48 is the activation setting that carries the wish to pin: com.b comes in as a new side
    // application and ends up pinned, with no earlier side state to take that from.
    auto result = next(state({element("com.a", 2)}), context(app("com.a"), withFlag(app("com.b"), 48)));
    EXPECT_EQ(identifierIn(result, HTLayoutRolePrimary), "com.a");
    EXPECT_EQ(identifierIn(result, HTLayoutRoleSide), "com.b");
    EXPECT_TRUE(result->sideAppState()->isPinned());
    EXPECT_TRUE(sceneManager_->sideAppState()->isEqual(sideState("com.b", HTSideAppPresentationStylePinned).get()));
}

// While passcode-locked no new side application appears.
TEST_F(HTMainDisplayNextLayoutTest, NoNewSideApplicationWhileLocked)
{
    // The directory has to exist before the property list can be written into it.
    FNFileManager::defaultManager()->createDirectoryAtPath("/home/Library/Security", true);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
        FNValue::dictionary({{"PasscodeSet", true}}), "/home/Library/Security/DeviceLock.plist", FNPropertyListFormat::Binary));
    // Stops here unless the written file really leads to a locked device; otherwise the checks
    // below would fail for a reason unrelated to the layout.
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked());
    auto request = context(app("com.a"), withFlag(app("com.b"), 48));
    auto result = next(state({element("com.a", 2)}), request);
    EXPECT_FALSE(result->layoutContainsRole(HTLayoutRoleSide));
    // The refused entity is also taken out of the request, so the context agrees with the layout.
    EXPECT_EQ(request->entityForLayoutRole(HTLayoutRoleSide), nullptr);
}

// The edge cases of the primary, side and breadcrumb roles, one transition each.
TEST_F(HTMainDisplayNextLayoutTest, TransitionTable)
{
    // Expected values use "" for an empty role; stack lists the breadcrumb identifiers left after
    // the transition.
    struct Case {
        const char* name;
        std::shared_ptr<HTMainDisplayLayoutState> from;
        std::shared_ptr<HTWorkspaceApplicationTransitionContext> request;
        std::string primary, side, breadcrumb;
        std::vector<std::string> stack;
    };
    // Roles are given as numbers: 1 breadcrumb, 2 primary, 3 side. In the first case com.a is
    // primary with com.b floating beside it; asking for com.c drops com.b and moves com.a to the
    // breadcrumb, so the stack becomes {"com.a"}. The cases run in order against one scene
    // manager, so a side state remembered by one is still there for the next.
    const std::vector<Case> cases{
        {"a new primary dismisses an overlay side application and leaves a breadcrumb",
         state({element("com.a", 2), element("com.b", 3)}, sideState("com.b", 0)), context(app("com.c")), "com.c", "",
         "com.a", {"com.a"}},
        {"returning to the breadcrumb pops it",
         state({element("com.c", 2), element("com.a", 1)}, nullptr, {"com.a"}), context(app("com.a")), "com.a", "", "", {}},
        {"the side application asked as primary keeps the layout",
         state({element("com.a", 2), element("com.b", 3)}, sideState("com.b", 0)), context(app("com.b")), "com.a",
         "com.b", "", {}},
        {"home screen with the side emptied", state({element("com.a", 2), element("com.b", 3)}, sideState("com.b", 1)),
         context(HTWorkspaceHomeScreenEntity::entity(), HTWorkspaceDeactivatingEntity::entity()), "", "", "", {}},
        {"a side application that is not split-capable is refused", state({element("com.a", 2)}),
         context(app("com.a"), app("com.c")), "com.a", "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = next(c.from, c.request);
        EXPECT_EQ(identifierIn(result, HTLayoutRolePrimary), c.primary);
        EXPECT_EQ(identifierIn(result, HTLayoutRoleSide), c.side);
        EXPECT_EQ(identifierIn(result, HTLayoutRoleBreadcrumb), c.breadcrumb);
        EXPECT_EQ(result->breadcrumbState()->breadcrumbIdentifiers(), c.stack);
        auto primaryEntity = c.request->entityForLayoutRole(HTLayoutRolePrimary);
        // The next check dereferences the entity, so a null one ends the whole table here.
        ASSERT_TRUE(primaryEntity);
        // With no primary element the context must still name the home screen. In the third case
        // com.b was asked for, yet the context ends up naming com.a, as the layout does.
        EXPECT_EQ(primaryEntity->identifier().value_or(""), c.primary.empty() ? kHTWorkspaceHomeScreenEntityIdentifier : c.primary);
    }
}

// Asking for the side application as primary files a new entity of the current primary, and the
// asked entity in the side role.
TEST_F(HTMainDisplayNextLayoutTest, SideAsPrimaryRewritesThePrimaryEntity)
{
    // Kept so that later checks can compare the entity object itself and not just its identifier.
    auto asked = app("com.b");
    auto request = context(asked);
    next(state({element("com.a", 2), element("com.b", 3)}, sideState("com.b", 0)), request);
    auto primary = request->entityForLayoutRole(HTLayoutRolePrimary);
    EXPECT_EQ(primary->identifier(), "com.a");
    EXPECT_NE(primary, asked);
    // The side application keeps its role, with the asked entity filed for it.
    EXPECT_EQ(request->entityForLayoutRole(HTLayoutRoleSide), asked);
    EXPECT_EQ(request->entityForIdentifier("com.b"), asked);
}

// Emptying the layout to the home screen leaves nothing behind: no elements, no orientation,
// initial stack and side state, and no side or breadcrumb entity in the context.
TEST_F(HTMainDisplayNextLayoutTest, HomeScreenClearsEverything)
{
    auto request = context(HTWorkspaceHomeScreenEntity::entity(), HTWorkspaceDeactivatingEntity::entity());
    // Files a breadcrumb entity up front, so that finding none afterwards shows it was removed.
    request->setEntityForLayoutRole(app("com.c"), HTLayoutRoleBreadcrumb);
    auto result = next(state({element("com.a", 2), element("com.b", 3), element("com.c", 1)},
                             sideState("com.b", 1), {"com.c"}, 3),
                       request);
    EXPECT_TRUE(result->elements().empty());
    EXPECT_EQ(result->_storedInterfaceOrientation(), 0);
    EXPECT_TRUE(result->breadcrumbState()->breadcrumbIdentifiers().empty());
    EXPECT_TRUE(result->sideAppState()->isEqual(HTSideAppState::initialState().get()));
    EXPECT_EQ(request->entityForLayoutRole(HTLayoutRoleSide), nullptr);
    EXPECT_EQ(request->entityForLayoutRole(HTLayoutRoleBreadcrumb), nullptr);
}

// A side application with nothing primary is reported and the home screen shows.
TEST_F(HTMainDisplayNextLayoutTest, SideWithoutPrimaryIsReported)
{
    // Must exist before the transition runs, since the message is logged during it.
    FNLogCapture log;
    auto request = HTWorkspaceApplicationTransitionContext::context();
    request->setEntityForLayoutRole(app("com.b"), HTLayoutRoleSide);
    auto result = next(state({}), request);
    EXPECT_TRUE(log.contains("Activating com.b as side app without anything as primary"));
    EXPECT_TRUE(result->elements().empty());
    EXPECT_EQ(result->_storedInterfaceOrientation(), 0);
}

// In portrait a pinned half-screen side application is shown narrow while half screen stays
// remembered; back in landscape it is half screen again.
TEST_F(HTMainDisplayNextLayoutTest, HalfScreenWidthSurvivesPortrait)
{
    auto halfScreen = sideState("com.b", HTSideAppPresentationStylePinned, HTSideAppPresentationWidthHalfScreen);
    // The remembered width is set separately from the layout's, so the test can tell the width
    // shown from the width kept.
    sceneManager_->setSideAppState(halfScreen);
    auto landscape = state({element("com.a", 2), element("com.b", 3)}, halfScreen, {}, 3);
    auto toPortrait = context(app("com.a"), app("com.b"));
    toPortrait->setInterfaceOrientation(1);
    auto portrait = next(landscape, toPortrait);
    EXPECT_EQ(portrait->sideAppWidth(), HTSideAppPresentationWidthNarrow);
    EXPECT_TRUE(sceneManager_->sideAppState()->isEqual(halfScreen.get()));

    auto toLandscape = context(app("com.a"), app("com.b"));
    toLandscape->setInterfaceOrientation(3);
    // Starts from the portrait result and not from the first layout, so the width goes from half
    // screen to narrow and back through two chained transitions.
    auto back = next(portrait, toLandscape);
    EXPECT_EQ(back->sideAppWidth(), HTSideAppPresentationWidthHalfScreen);
    EXPECT_TRUE(back->sideAppState()->isPinned());
}

// Leaving the side switcher for a new primary brings back the application pinned under it, in
// the side role; nothing stays externally managed.
TEST_F(HTMainDisplayNextLayoutTest, PinnedApplicationReturnsFromUnderTheSideSwitcher)
{
    HTLayoutTestApplication::mosaicCapableIdentifiers().insert("com.d");
    auto switcher = HTMainWorkspaceSideSwitcherEntity::entity()->layoutElementForRole(HTLayoutRoleSide);
    // The switcher occupies the side role while com.b waits in the externally managed one; the
    // side state still names com.b as pinned.
    auto from = state({element("com.a", 2), switcher, element("com.b", HTLayoutRoleExternallyManagedSide)},
                      sideState("com.b", HTSideAppPresentationStylePinned));
    auto request = context(app("com.d"));
    auto result = next(from, request);
    EXPECT_EQ(identifierIn(result, HTLayoutRolePrimary), "com.d");
    EXPECT_EQ(identifierIn(result, HTLayoutRoleSide), "com.b");
    EXPECT_FALSE(result->layoutContainsRole(HTLayoutRoleExternallyManagedSide));
    EXPECT_TRUE(result->sideAppState()->isPinned());
    // The request named no side entity, so this one was filed by the transition, and it must carry
    // the side role and not the one com.b was waiting in.
    EXPECT_EQ(request->entityForLayoutRole(HTLayoutRoleSide)->layoutRole(), HTLayoutRoleSide);
}

// An occupant that names no view controller class is reported and kept.
TEST_F(HTMainDisplayNextLayoutTest, ElementWithoutViewControllerIsReported)
{
    // Accepts the primary role alone, which is enough for it to be placed in the layout.
    class Unshowable : public HTWorkspaceEntity {
    public:
        Unshowable() { setIdentifier("com.unshowable"); }

    protected:
        bool _supportsLayoutRole(HTLayoutRole role) const override { return role == HTLayoutRolePrimary; }
    };
    FNLogCapture log;
    auto result = next(state({}), context(std::make_shared<Unshowable>()));
    EXPECT_EQ(identifierIn(result, HTLayoutRolePrimary), "com.unshowable");
    EXPECT_TRUE(log.contains("somehow we ended up with a bogus layout element: "));
}

// A background transition changes nothing.
TEST_F(HTMainDisplayNextLayoutTest, BackgroundTransitionKeepsTheState)
{
    auto from = state({element("com.a", 2)});
    auto request = context(app("com.c"));
    request->setBackground(true);
    // Compares pointers: the very same state object must come back, not an equal copy.
    EXPECT_EQ(next(from, request), from);
}

} // namespace
