// The shortcut menu a firm press opens over a demo-phone application's icon, and what its items do.
#include "homescreen/HTHomeScreenInHandTestCase.h"
#include "support/HTTestImages.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "core/HTShellCoreNeighbours.h"
#include "hearthservices/HTSApplicationService.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "shortcuts/HTApplicationShortcutMenu.h"
#include "shortcuts/HTApplicationShortcutStore.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kMenuNotes = "com.varnel.notes";
constexpr const char* kMenuHeadlines = "com.example.newsreader";

class HTHomeScreenShortcutMenuTest : public HTHomeScreenInHandTest {
protected:
    void SetUp() override
    {
        HTHomeScreenInHandTest::SetUp();
    }
    // Gives the application three items: the second opens it in the background, the third names
    // another application.
    void publishItems(const std::string& bundleIdentifier, const std::string& otherTarget)
    {
        auto first = std::make_shared<HTSApplicationShortcutItem>("new", "New Note");
        auto second = std::make_shared<HTSApplicationShortcutItem>("sync", "Sync Quietly");
        second->setActivationMode(1);
        auto third = std::make_shared<HTSApplicationShortcutItem>("other", "Open Elsewhere");
        third->setBundleIdentifierToLaunch(otherTarget);
        app(bundleIdentifier)->setDynamicShortcutItems(HTApplicationShortcutItems{first, second, third});
    }
    std::shared_ptr<HTIconView> iconViewFor(const std::string& bundleIdentifier) const
    {
        auto icon = icons->model()->applicationIconForBundleIdentifier(bundleIdentifier);
        return icon ? icons->homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
    }
    // A finger presses the icon lightly, then firmly, and lifts: the menu stays.
    std::shared_ptr<HTApplicationShortcutMenu> pressFirmly(const std::shared_ptr<HTIconView>& view)
    {
        const int finger = hand.touchDownAtPoint(screenPointOf(view));
        runUntilIdle();
        advance(0.15);
        runUntilIdle();
        hand.pressTouchWithForce(finger, 3);
        runUntilIdle();
        auto peeking = icons->presentedShortcutMenu();
        EXPECT_NE(peeking, nullptr) << "a light press peeks";
        EXPECT_FALSE(peeking && peeking->isPresented());
        hand.pressTouchWithForce(finger, 5);
        runUntilIdle();
        hand.liftTouch(finger);
        runUntilIdle();
        return icons->presentedShortcutMenu();
    }
    void tapItem(const std::shared_ptr<HTApplicationShortcutMenu>& menu, std::size_t index)
    {
        const FNRect row = menu->frameOfItemAtIndex(index);
        const FNPoint inWindow = menu->convertPointToView({row.midX(), row.midY()}, nullptr);
        const FNRect window = menu->window()->frame();
        hand.tapAtPoint({window.minX() + inWindow.x, window.minY() + inWindow.y});
        runUntilIdle();
        advance(0.25);
        runUntilIdle();
    }
    static std::size_t calls(const std::string& call)
    {
        const auto made = HTNeighbourCallsForTesting();
        return std::size_t(std::ranges::count(made, call));
    }
    PWTouchInjector hand;
    FNLogCapture log_;
};

// A firm press on Notes opens its menu, counted as opened under its identifier; while it shows
// the pages hold still; choosing the background item counts its index, asks for a background
// launch and takes the menu down.
TEST_F(HTHomeScreenShortcutMenuTest, FirmPressOpensTheMenuAndAnItemIsChosen)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    ASSERT_NE(view, nullptr);
    auto menu = pressFirmly(view);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isPresented());
    EXPECT_EQ(menu->shortcutItems().size(), 3u);
    EXPECT_EQ(calls("analytics com.varnel.hearth.quickaction.opened.com.varnel.notes"), 1u);
    EXPECT_TRUE(HTSearchGesture::sharedInstance()->disabledReasons().count("HTIconControllerDisableScrollingForShortcutMenuReason"));
    EXPECT_FALSE(icons->isEditing()) << "the press opened the menu, not editing";
    HTRenderScreenToTestImage("home-shortcut-menu", PWScreen::mainScreen()->scale());

    tapItem(menu, 1);
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_EQ(calls("analytics add com.varnel.hearth.quickaction.selected.com.varnel.notes 1"), 1u);
    EXPECT_FALSE(HTSearchGesture::sharedInstance()->disabledReasons().count("HTIconControllerDisableScrollingForShortcutMenuReason"));
    runTransitions();
    EXPECT_TRUE(HTWorkspaceForegroundApplications().empty()) << "a background item leaves the home screen in front";
}

// Another application's item counts 1 under "thirdParty" whatever its index, and launches it in
// front; an item naming an application that is not installed is logged and launches nothing.
TEST_F(HTHomeScreenShortcutMenuTest, ThirdPartyCountsOneAndAMissingTargetIsLogged)
{
    publishItems(kMenuNotes, "com.example.gone");
    auto menu = pressFirmly(iconViewFor(kMenuNotes));
    ASSERT_NE(menu, nullptr);
    tapItem(menu, 2);
    EXPECT_TRUE(log_.contains("[HTIconController] Could not find shortcut application to launch: com.example.gone."));
    runTransitions();
    EXPECT_TRUE(HTWorkspaceForegroundApplications().empty());

    publishItems(kMenuHeadlines, kMenuNotes);
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    menu = pressFirmly(iconViewFor(kMenuHeadlines));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(calls("analytics com.varnel.hearth.quickaction.opened.thirdParty"), 1u);
    tapItem(menu, 2);
    EXPECT_EQ(calls("analytics add com.varnel.hearth.quickaction.selected.thirdParty 1"), 1u);
    runTransitions();
    const auto front = HTWorkspaceForegroundApplications();
    EXPECT_TRUE(std::ranges::any_of(front, [](const auto& application) { return application->bundleIdentifier() == kMenuNotes; }))
        << "the item's own target comes to the front";
}

// A light press lifted before it firms up takes the peek away; a tap beside the items of a
// presented menu dismisses it without choosing.
TEST_F(HTHomeScreenShortcutMenuTest, LightPressOrTapBesideChoosesNothing)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    const int finger = hand.touchDownAtPoint(screenPointOf(view));
    advance(0.15);
    runUntilIdle();
    hand.pressTouchWithForce(finger, 3);
    runUntilIdle();
    ASSERT_NE(icons->presentedShortcutMenu(), nullptr);
    hand.liftTouch(finger);
    runUntilIdle();
    advance(0.25);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);

    auto menu = pressFirmly(view);
    ASSERT_NE(menu, nullptr);
    hand.tapAtPoint({20, 40});
    runUntilIdle();
    advance(0.25);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    EXPECT_EQ(calls("analytics add com.varnel.hearth.quickaction.selected.com.varnel.notes 0"), 0u);
    EXPECT_EQ(calls("analytics com.varnel.hearth.quickaction.opened.com.varnel.notes"), 1u);
}

} // namespace
