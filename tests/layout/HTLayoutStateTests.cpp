/*
 * Builds layout states from elements and checks what is derived from them: equality, wallpaper
 * modes, the saved form of the side state, the breadcrumb stack, and the contexts that resize or
 * suspend an application. Computing a next state has two results, the new state and a context
 * rewritten along the way, so the tests of it look at both. The last test carries the side state
 * through the stored defaults, where the order of setting, synchronizing and rereading matters.
 */
#include "HTLayoutTestEntities.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "layout/HTBreadcrumbState.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspacePlaceholderEntity.h"

#include <gtest/gtest.h>

namespace {

class HTLayoutStateTest : public testing::Test {
protected:
    HTLayoutStateTest()
    {
        // Only com.a and com.b can share the display. Other identifiers used below, such as
        // com.notsplit, are left out on purpose, and adding that one here would defeat the test
        // that expects it to be forgotten.
        HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.a", "com.b"};
        HTLayoutTestApplication::installGenerator();
    }

    static std::shared_ptr<HTLayoutElement> element(const std::string& identifier, HTLayoutRole role)
    {
        return HTLayoutTestApplication::make(identifier)->layoutElementForRole(role);
    }
    // The arguments are ordered by how often a test varies them, which is not the factory's order:
    // there the breadcrumbs come before the side state. The externally managed side state, the
    // scene manager and the workspace are passed as null.
    static std::shared_ptr<HTMainDisplayLayoutState> mainState(HTLayoutState::Elements elements,
                                                               std::shared_ptr<HTSideAppState> side = nullptr,
                                                               std::shared_ptr<HTBreadcrumbState> breadcrumbs = nullptr,
                                                               int orientation = 1)
    {
        return HTMainDisplayLayoutState::
            withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientationSceneManagerWorkspace(
                std::move(elements), std::move(breadcrumbs), std::move(side), nullptr, orientation, nullptr, nullptr);
    }

    FNTemporaryDevice device_;
};

// A stored orientation of 0 reads as the class default; the main display's initial state stores it.
TEST_F(HTLayoutStateTest, InitialStatesAndTheirOrientation)
{
    auto base = HTLayoutState::initialLayoutState();
    // The stored and the answered orientation differ only for the base state, which stores 0 and
    // answers 1. The main display's state has 1 stored already.
    EXPECT_EQ(base->_storedInterfaceOrientation(), 0);
    EXPECT_EQ(base->interfaceOrientation(), 1);
    EXPECT_TRUE(base->elements().empty());
    auto main = HTMainDisplayLayoutState::initialLayoutState();
    EXPECT_EQ(main->_storedInterfaceOrientation(), 1);
    EXPECT_TRUE(main->breadcrumbState()->breadcrumbIdentifiers().empty());
    EXPECT_TRUE(main->sideAppState()->isEqual(HTSideAppState::initialState().get()));
}

// Main-display equality ignores the breadcrumb stack but not the side-application state.
TEST_F(HTLayoutStateTest, MainDisplayEquality)
{
    auto primary = element("com.a", HTLayoutRolePrimary);
    auto plain = mainState({primary});
    // The element is made anew with the same content, so equality has to compare elements by value
    // and not by pointer.
    auto crumbs = mainState({element("com.a", HTLayoutRolePrimary)}, nullptr,
                            HTBreadcrumbState::initialState()->breadcrumbStateAfterPushingIdentifier("com.c"));
    EXPECT_TRUE(plain->isEqual(crumbs.get()));
    // The hash must leave out the breadcrumb stack as equality does, or two equal states could
    // hash differently.
    EXPECT_EQ(plain->hash(), crumbs->hash());
    // Holds the same primary and names no side application, so the side state is all that can make
    // the two unequal.
    auto halfScreen = mainState({primary}, sideState(std::nullopt, HTSideAppPresentationStyleOverlay,
                                                     HTSideAppPresentationWidthHalfScreen));
    EXPECT_FALSE(plain->isEqual(halfScreen.get()));
    // Orientation 3 against the default 1 is enough to differ, and so, on the next line, is the
    // same application in another role.
    EXPECT_FALSE(plain->isEqual(mainState({primary}, nullptr, nullptr, 3).get()));
    EXPECT_FALSE(plain->isEqual(mainState({element("com.a", HTLayoutRoleSide)}).get()));
}

// Wallpaper modes per role: an overlay side application is styled over an unstyled primary.
TEST_F(HTLayoutStateTest, WallpaperModes)
{
    struct Case {
        const char* name;
        std::shared_ptr<HTMainDisplayLayoutState> state;
        // In these rows 0 answers for a role that has no element, 1 is unstyled and 2 is styled.
        HTLayoutWallpaperMode primary, side, breadcrumb;
    };
    auto primary = element("com.a", HTLayoutRolePrimary);
    auto side = element("com.b", HTLayoutRoleSide);
    // A pinned side application turns the primary's mode from 1 to 2, but only if the side state
    // names it: pinned without an identifier leaves the primary at 1, as an overlay does. A
    // breadcrumb beside the primary also gives 2.
    const std::vector<Case> cases{
        {"overlay side", mainState({primary, side}, sideState("com.b", HTSideAppPresentationStyleOverlay)), 1, 2, 0},
        {"pinned side", mainState({primary, side}, sideState("com.b", HTSideAppPresentationStylePinned)), 2, 2, 0},
        {"pinned without identifier", mainState({primary, side}, sideState(std::nullopt, 1)), 1, 2, 0},
        {"breadcrumb", mainState({primary, element("com.c", HTLayoutRoleBreadcrumb)}), 2, 0, 2},
        {"primary alone", mainState({primary}), 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state->wallpaperModeForLayoutRole(HTLayoutRolePrimary), c.primary);
        EXPECT_EQ(c.state->wallpaperModeForLayoutRole(HTLayoutRoleSide), c.side);
        EXPECT_EQ(c.state->wallpaperModeForLayoutRole(HTLayoutRoleBreadcrumb), c.breadcrumb);
    }
    // Neither state has any elements, so the answer depends on the role alone.
    EXPECT_TRUE(mainState({})->includesStatusBarForLayoutRole(HTLayoutRolePrimary));
    EXPECT_FALSE(mainState({})->includesStatusBarForLayoutRole(HTLayoutRoleSide));
}

// The dictionary form round-trips; anything but a dictionary, and wrong-typed keys, give defaults.
TEST_F(HTLayoutStateTest, SideAppStateDictionaryForm)
{
    auto anonymous = sideState(std::nullopt, HTSideAppPresentationStylePinned, HTSideAppPresentationWidthHalfScreen);
    auto form = anonymous->serializedState();
    // Style and width make the two entries; a missing identifier leaves its key out of the
    // dictionary.
    EXPECT_EQ(form.count(), 2u);
    EXPECT_TRUE(HTSideAppState::withSerializedState(form)->isEqual(anonymous.get()));
    auto named = sideState("com.b", HTSideAppPresentationStyleOverlay);
    // The key is part of the saved form. Renaming it would leave the identifiers in states saved
    // earlier unread.
    EXPECT_EQ(named->serializedState()["kHTSideAppStateAppIdentifierKey"].stringValue(), "com.b");
    EXPECT_TRUE(named->copy()->isEqual(named.get()));
    EXPECT_FALSE(named->isEqual(anonymous.get()));

    // The last value is a dictionary, but its identifier is a number and its style a string, so
    // both entries fall back and the result equals the initial state.
    for (const auto& bad : {FNValue("pinned"), FNValue(), FNValue::array({1, 2}),
                            FNValue::dictionary({{"kHTSideAppStateAppIdentifierKey", 7},
                                                 {"kHTSideAppStatePresentationStyleKey", "pinned"}})})
        EXPECT_TRUE(HTSideAppState::withSerializedState(bad)->isEqual(HTSideAppState::initialState().get()))
            << bad.description();
    EXPECT_EQ(HTSideAppPresentationStyleDescription(1), "pinned");
    EXPECT_EQ(HTSideAppPresentationStyleDescription(2), std::nullopt);
    EXPECT_EQ(HTSideAppPresentationWidthDescription(1), "half screen");
    // Style 5 and width 5 are described as Pinned and HalfScreen, whereas the style helper above
    // has no text even for 2. The two also spell the names differently.
    EXPECT_NE(sideState("x", 5, 5)->description().find("style = Pinned; width = HalfScreen"), std::string::npos);
}

// Popping removes every occurrence; popping from nothing gives nothing.
TEST_F(HTLayoutStateTest, BreadcrumbStack)
{
    // Pushing returns a new state and does not look for duplicates, so com.a is in the stack
    // twice.
    auto twice = HTBreadcrumbState::initialState()
                     ->breadcrumbStateAfterPushingIdentifier("com.a")
                     ->breadcrumbStateAfterPushingIdentifier("com.b")
                     ->breadcrumbStateAfterPushingIdentifier("com.a");
    EXPECT_EQ(twice->breadcrumbIdentifiers(), (std::vector<std::string>{"com.a", "com.b", "com.a"}));
    // The last identifier is com.a, so both of its entries go and one identifier is left, not two.
    EXPECT_EQ(twice->breadcrumbStateAfterPoppingLastIdentifier()->breadcrumbIdentifiers(),
              (std::vector<std::string>{"com.b"}));
    // An identifier that is not in the stack removes nothing. The count of 3 also shows that the
    // pop above left this state unchanged.
    EXPECT_EQ(twice->breadcrumbStateAfterPoppingIdentifier("com.z")->breadcrumbIdentifiers().size(), 3u);
    EXPECT_TRUE(HTBreadcrumbState::initialState()->breadcrumbStateAfterPoppingLastIdentifier()->breadcrumbIdentifiers().empty());
    EXPECT_TRUE(twice->containsIdentifer("com.b"));
}

// The resize contexts: pin with a width flag only for the two known widths.
TEST_F(HTLayoutStateTest, ResizeGestureContexts)
{
    auto state = mainState({element("com.a", HTLayoutRolePrimary), element("com.b", HTLayoutRoleSide)});
    // The last two columns are the flags expected for settings 49 and 50. Width 2 is not a known
    // width, so it sets neither.
    struct Case {
        HTSideAppPresentationWidth width;
        GWSettingFlag narrow, large;
    };
    for (const auto& c : std::vector<Case>{{0, GWSettingFlagYes, GWSettingFlagNotSet},
                                           {1, GWSettingFlagNotSet, GWSettingFlagYes},
                                           {2, GWSettingFlagNotSet, GWSettingFlagNotSet}}) {
        auto context = state->transitionContextForResizingSideAppToWidth(c.width);
        auto side = context->entityForLayoutRole(HTLayoutRoleSide);
        ASSERT_TRUE(side);
        EXPECT_TRUE(context->alwaysRunsWatchdog());
        // Setting 48 carries the pinning and is Yes for each width, the unknown one included, so a
        // resize always pins.
        EXPECT_EQ(side->flagForActivationSetting(48), GWSettingFlagYes);
        // The flag of the width not chosen is expected to be NotSet and not No, so a resize that
        // switched it off explicitly would fail here.
        EXPECT_EQ(side->flagForActivationSetting(49), c.narrow);
        EXPECT_EQ(side->flagForActivationSetting(50), c.large);
        EXPECT_EQ(context->entityForLayoutRole(HTLayoutRolePrimary)->identifier(), "com.a");
    }
    auto unpin = state->transitionContextForSettingSideAppPinned(false);
    // Unpinning writes an explicit No, which can be told apart from a flag that nobody touched.
    EXPECT_EQ(unpin->entityForLayoutRole(HTLayoutRoleSide)->flagForActivationSetting(48), GWSettingFlagNo);
    // With the primary gone, com.b moves from the side role to the primary role, and a
    // deactivating entity takes its old place so that the side role is emptied.
    auto suspendPrimary = state->transitionContextForSuspendingPrimaryApp();
    EXPECT_TRUE(suspendPrimary->animationDisabled());
    EXPECT_EQ(suspendPrimary->entityForLayoutRole(HTLayoutRolePrimary)->identifier(), "com.b");
    EXPECT_TRUE(suspendPrimary->entityForLayoutRole(HTLayoutRoleSide)->isDeactivatingEntity());
    EXPECT_TRUE(state->transitionContextForSuspendingSideApp()->entityForLayoutRole(HTLayoutRoleSide)->isDeactivatingEntity());
}

// The generic next state: an emptied primary becomes the home screen; an unnamed role keeps its
// application, and the context records copies of what filled each role before.
TEST_F(HTLayoutStateTest, GenericNextStateAndPreviousEntities)
{
    // Orientation 3 is not the default, so finding it in the next state shows that it was carried
    // over from this one.
    auto old = HTLayoutState::initialLayoutState()->_stateWithElementsInterfaceOrientation(
        {element("com.a", HTLayoutRolePrimary), element("com.b", HTLayoutRoleSide)}, 3);
    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRolePrimary);
    // The placeholder names no application and so asks for the side role to keep what it has.
    // Setting 7 is put on it to see whether its settings reach the application that is kept.
    auto placeholder = HTWorkspacePlaceholderEntity::entity();
    placeholder->setFlagForActivationSetting(GWSettingFlagYes, 7);
    context->setEntityForLayoutRole(placeholder, HTLayoutRoleSide);

    // This call also rewrites the context, replacing entities in it and recording the previous
    // ones, so the checks of the context below must come after it.
    auto next = old->layoutStateForTransitionContext(context);
    EXPECT_FALSE(next->layoutContainsRole(HTLayoutRolePrimary));
    // The home screen makes no layout element, which is why the new state has no primary while the
    // context does have an entity for that role.
    EXPECT_TRUE(context->entityForLayoutRole(HTLayoutRolePrimary)->isHomeScreenEntity());
    ASSERT_TRUE(next->layoutContainsRole(HTLayoutRoleSide));
    auto keptSide = context->entityForLayoutRole(HTLayoutRoleSide);
    EXPECT_EQ(keptSide->identifier(), "com.b");
    // The placeholder has been replaced by com.b, and its setting has moved along.
    EXPECT_TRUE(keptSide->boolForActivationSetting(7));
    EXPECT_EQ(next->interfaceOrientation(), 3);

    auto previousPrimary = context->previousEntityForLayoutRole(HTLayoutRolePrimary);
    ASSERT_TRUE(previousPrimary);
    EXPECT_EQ(previousPrimary->identifier(), "com.a");
    EXPECT_EQ(previousPrimary->layoutRole(), HTLayoutRolePrimary);
    auto previousSide = context->previousEntityForLayoutRole(HTLayoutRoleSide);
    ASSERT_TRUE(previousSide);
    // Both entities are com.b but must be separate objects; otherwise setting 7, meant for the new
    // transition, would also show in the record of the old state.
    EXPECT_NE(previousSide, keptSide);
    EXPECT_EQ(previousSide->flagForActivationSetting(7), GWSettingFlagNotSet);
    // The old state had nothing in this role, so there is nothing to record.
    EXPECT_EQ(context->previousEntityForLayoutRole(HTLayoutRoleBreadcrumb), nullptr);
}

// Only application contexts can drive a layout.
TEST_F(HTLayoutStateTest, NextStateNeedsAnApplicationContext)
{
    try {
        HTLayoutState::initialLayoutState()->layoutStateForTransitionContext(HTWorkspaceTransitionContext::context());
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // is reported by the test framework as a failure.
        FAIL() << "no assertion";
    } catch (const FNInternalInconsistencyException& error) {
        // Compares the whole text, so the condition's wording in the assertion cannot change
        // without this line.
        EXPECT_STREQ(error.what(), "Invalid parameter not satisfying: [context isKindOfClass:[HTWorkspaceApplicationTransitionContext class]]");
    }
}

// The scene manager's remembered side state survives in the workspace defaults; a corrupt saved
// value is logged and reads as the initial state; an application that cannot be a side
// application is forgotten.
TEST_F(HTLayoutStateTest, RememberedSideAppStateInTheWorkspaceDefaults)
{
    HTLocalDefaults defaults;
    {
        // The inner scope ends the first manager before the state is read back, so the value can
        // reach the second one only through the defaults. Synchronizing has to come after the
        // state is set and before the defaults are opened again.
        HTMainDisplaySceneManager manager(defaults.workspaceDefaults());
        manager.setSideAppState(sideState("com.b", HTSideAppPresentationStylePinned, HTSideAppPresentationWidthHalfScreen));
        defaults.synchronizeDefaults();
    }
    HTLocalDefaults reread;
    HTMainDisplaySceneManager again(reread.workspaceDefaults());
    EXPECT_TRUE(again.sideAppState()->isEqual(
        sideState("com.b", HTSideAppPresentationStylePinned, HTSideAppPresentationWidthHalfScreen).get()));

    // The application is not in the fixture's list of capable ones, so the whole state falls back,
    // pinned style included, and com.b is no longer remembered either.
    again.setSideAppState(sideState("com.notsplit", HTSideAppPresentationStylePinned));
    EXPECT_TRUE(again.sideAppState()->isEqual(HTSideAppState::initialState().get()));

    // In the second value the width has the right type and only the style is wrong; one bad entry
    // is enough for the message to be logged.
    for (const auto& corrupt : {FNValue("pinned"), FNValue::dictionary({{"kHTSideAppStatePresentationStyleKey", "x"},
                                                                        {"kHTSideAppStatePresentationWidthKey", 0}})}) {
        // Set up before the manager exists, so the message is caught whether it is logged on
        // construction or on the first read. Each pass has its own capture, so the first message
        // cannot satisfy the second check.
        FNLogCapture log;
        // Written straight to the defaults, since the manager's own setter takes a state object
        // and not a raw value.
        reread.workspaceDefaults()->setSideAppState(corrupt);
        // A new manager is needed because the earlier one already holds a side state.
        HTMainDisplaySceneManager fresh(reread.workspaceDefaults());
        EXPECT_TRUE(fresh.sideAppState()->isEqual(HTSideAppState::initialState().get()));
        EXPECT_TRUE(log.contains("Ignoring the saved side app state")) << corrupt.description();
    }
}

} // namespace
