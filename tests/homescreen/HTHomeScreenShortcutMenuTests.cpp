// The shortcut menu a firm press opens over a demo-phone application's icon, and what its items do.
#include "homescreen/HTHomeScreenInHandTestCase.h"
#include "aggregation/AGClient.h"
#include "support/HTTestImages.h"

#include "applications/HTActivationSettings.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "applications/HTApplication.h"
#include "hearthservices/HTSApplicationService.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "gestures/HTSystemGestureLogger.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "shortcuts/HTApplicationShortcutMenu.h"
#include "shortcuts/HTApplicationShortcutMenuItemView.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWHapticFeedbackEngine.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/_PWBackdropView.h"
#include "shortcuts/HTApplicationShortcutStore.h"
#include "toolkit/PWInteractionProgress.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>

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
        hand.pressTouchWithForce(finger, kFirmForce);
        runUntilIdle();
        auto peeking = icons->presentedShortcutMenu();
        EXPECT_NE(peeking, nullptr) << "a light press peeks";
        EXPECT_FALSE(peeking && peeking->isPresented());
        hand.pressTouchWithForce(finger, kDeepForce);
        runUntilIdle();
        advance(2.0); // the presentation's spring settles
        runUntilIdle();
        hand.liftTouch(finger);
        runUntilIdle();
        return icons->presentedShortcutMenu();
    }
    // A finger down on the icon that presses lightly after a while: the menu peeks.
    int startPeek(const std::shared_ptr<HTIconView>& view, double delay = 0.15, double force = kFirmForce)
    {
        const int finger = hand.touchDownAtPoint(screenPointOf(view));
        advance(delay);
        runUntilIdle();
        hand.pressTouchWithForce(finger, force);
        runUntilIdle();
        return finger;
    }
    std::string gestureLog() const
    {
        return device_.exists("/Library/Logs/Hearth/HTSystemGestureLog.log")
                   ? device_.read("/Library/Logs/Hearth/HTSystemGestureLog.log")
                   : std::string();
    }
    void tapItem(const std::shared_ptr<HTApplicationShortcutMenu>& menu, std::size_t index)
    {
        const FNRect row = menu->frameOfItemAtIndex(index);
        const FNPoint inWindow = menu->convertPointToView({row.midX(), row.midY()}, nullptr);
        const FNRect window = menu->window()->frame();
        // A finger on the row for a moment, as a tap is.
        const int finger = hand.touchDownAtPoint({window.minX() + inWindow.x, window.minY() + inWindow.y});
        runUntilIdle();
        advance(0.05);
        runUntilIdle();
        hand.liftTouch(finger);
        runUntilIdle();
        advance(0.25);
        runUntilIdle();
    }
    // The finger lifted a moment later takes the menu down and brings Notes to the front.
    void liftSoonLaunchesNotes(int finger)
    {
        advance(0.05);
        runUntilIdle();
        hand.liftTouch(finger);
        runUntilIdle();
        EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
        runTransitions();
        EXPECT_TRUE(notesInFront());
    }
    static bool notesInFront()
    {
        return std::ranges::any_of(HTWorkspaceForegroundApplications(),
                                   [](const auto& application) { return application->bundleIdentifier() == kMenuNotes; });
    }
    // A usage counter's total; nothing when it was never counted (a choice of the first item adds 0).
    static std::optional<std::int64_t> counted(const std::string& key)
    {
        const auto scalars = AGClientScalars();
        const auto found = scalars.find(key);
        return found == scalars.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    }
    // Just past the firm (peek) and the deep (present) force levels of the panel.
    static constexpr double kFirmForce = 0.52 * PWTouch::maximumPossibleForce();
    static constexpr double kDeepForce = 0.93 * PWTouch::maximumPossibleForce();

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
    EXPECT_EQ(counted("com.varnel.hearth.quickaction.opened.com.varnel.notes"), 1);
    EXPECT_TRUE(HTSearchGesture::sharedInstance()->disabledReasons().count("HTIconControllerDisableScrollingForShortcutMenuReason"));
    EXPECT_FALSE(icons->isEditing()) << "the press opened the menu, not editing";
    HTRenderScreenToTestImage("home-shortcut-menu", PWScreen::mainScreen()->scale());

    tapItem(menu, 1);
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_EQ(counted("com.varnel.hearth.quickaction.selected.com.varnel.notes"), 1);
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
    EXPECT_EQ(counted("com.varnel.hearth.quickaction.opened.thirdParty"), 1);
    tapItem(menu, 2);
    EXPECT_EQ(counted("com.varnel.hearth.quickaction.selected.thirdParty"), 1);
    runTransitions();
    const auto front = HTWorkspaceForegroundApplications();
    EXPECT_TRUE(std::ranges::any_of(front, [](const auto& application) { return application->bundleIdentifier() == kMenuNotes; }))
        << "the item's own target comes to the front";
}

// The peek waits for a firm press: a finger resting on the icon, however long, peeks at nothing
// until it presses past the firm level. Press after press, the menu follows the icon view's own
// progress, begun anew each time.
TEST_F(HTHomeScreenShortcutMenuTest, OnlyAFirmPressPeeks)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    ASSERT_TRUE(view && view->shortcutMenuPeekGesture() && view->shortcutMenuPresentProgress());
    const int finger = startPeek(view, 0.15, 0.45 * PWTouch::maximumPossibleForce());
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr) << "a resting finger";
    hand.pressTouchWithForce(finger, kFirmForce);
    runUntilIdle();
    auto menu = icons->presentedShortcutMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->interactionProgress(), view->shortcutMenuPresentProgress());
    EXPECT_NEAR(menu->interactionProgress()->percentComplete(), (0.52 - 0.5) / (0.9 - 0.5), 1e-6);
    hand.liftTouch(finger);
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(icons->presentedShortcutMenu(), nullptr);

    menu = pressFirmly(view);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isPresented()) << "the progress ran again from the start";
}

// A light press lifted before it firms up takes the peek away; a tap beside the items of a
// presented menu dismisses it without choosing.
TEST_F(HTHomeScreenShortcutMenuTest, LightPressOrTapBesideChoosesNothing)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    const int finger = startPeek(view);
    ASSERT_NE(icons->presentedShortcutMenu(), nullptr);
    advance(0.3); // past the quick tap that launches
    runUntilIdle();
    hand.liftTouch(finger);
    runUntilIdle();
    advance(0.25);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    EXPECT_TRUE(HTWorkspaceForegroundApplications().empty());

    auto menu = pressFirmly(view);
    ASSERT_NE(menu, nullptr);
    hand.tapAtPoint({20, 40});
    runUntilIdle();
    advance(0.25);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    EXPECT_EQ(counted("com.varnel.hearth.quickaction.selected.com.varnel.notes"), std::nullopt);
    EXPECT_EQ(counted("com.varnel.hearth.quickaction.opened.com.varnel.notes"), 1);
}

// Over a page the pressed icon's page shrinks behind the menu, the menu slides with the pages'
// parallax and the icon's own picture gives way to the menu's; over the dock nothing shrinks or
// slides. Both are whole again once the menu goes.
TEST_F(HTHomeScreenShortcutMenuTest, WhatShrinksBehindTheMenu)
{
    const auto docked = applicationViews(dock());
    ASSERT_FALSE(docked.empty());
    const std::string dockIdentifier = docked.front()->icon()->applicationBundleID().value_or("");
    publishItems(kMenuNotes, kMenuHeadlines);
    publishItems(dockIdentifier, kMenuHeadlines);
    struct Case {
        std::shared_ptr<HTIconView> view;
        bool pageShrinks;
    };
    for (const Case& c : {Case{iconViewFor(kMenuNotes), true}, Case{docked.front(), false}}) {
        ASSERT_NE(c.view, nullptr);
        SCOPED_TRACE(c.view->icon()->applicationBundleID().value_or(""));
        auto menu = pressFirmly(c.view);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isPresented());
        EXPECT_EQ(menu->transformedContainerView(), c.pageShrinks ? c.view->superview() : nullptr);
        const auto root = std::dynamic_pointer_cast<HTRootFolderView>(icons->_rootFolderController()->contentView());
        ASSERT_TRUE(root && root->parallaxSettings());
        EXPECT_EQ(menu->parallaxSettings(), c.pageShrinks ? root->parallaxSettings() : nullptr);
        EXPECT_EQ(menu->foregroundContainerView()->motionEffects().size(), c.pageShrinks ? 2u : 0u);
        if (c.pageShrinks) {
            EXPECT_LT(c.view->superview()->transform().a, 1);
        }
        EXPECT_EQ(dock()->transform().a, 1) << "the dock stays still";
        EXPECT_EQ(c.view->iconImageAlpha(), 0);
        hand.tapAtPoint({20, 40});
        runUntilIdle();
        advance(0.5);
        runUntilIdle();
        EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
        EXPECT_EQ(c.view->iconImageAlpha(), 1);
        EXPECT_EQ(c.view->superview()->transform().a, 1);
    }
}

// The whole press on the virtual clock: it peeks, presents (blurring the home screen and hiding
// the status bar), and the finger slides to the second row and lifts there, which chooses it.
TEST_F(HTHomeScreenShortcutMenuTest, PressPeekPresentSlideAndLiftChoosesARow)
{
    HTDefaults::localDefaults()->gestureDefaults()->setSystemGestureLoggingOptions(FNValue::array({"shortcutMenu"}));
    HTSystemGestureLogger::sharedInstance()->reloadFromDefaults();
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    ASSERT_NE(view, nullptr);
    const int finger = startPeek(view);
    auto menu = icons->presentedShortcutMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->presentState(), HTApplicationShortcutMenu::Peeking);
    EXPECT_FALSE(menu->contentView()->isHidden());
    HTRenderScreenToTestImage("home-shortcut-menu-peek", PWScreen::mainScreen()->scale());

    hand.pressTouchWithForce(finger, kDeepForce);
    runUntilIdle();
    EXPECT_EQ(menu->presentState(), HTApplicationShortcutMenu::Presenting);
    const auto& haptics = PWHapticFeedbackEngine::sharedInstance()->actuatedFeedbacks();
    EXPECT_EQ(std::ranges::count(haptics, 1), 1);
    advance(2.0);
    runUntilIdle();
    ASSERT_TRUE(menu->isPresented());
    EXPECT_DOUBLE_EQ(menu->blurFraction(), 1);
    const auto assertions = HTAppStatusBarSettingsAssertion::validAssertions();
    EXPECT_TRUE(std::ranges::any_of(assertions, [](const auto& assertion) {
        return assertion->level() == 2 && assertion->statusBarHidden() && assertion->reason() == "animated shortcut menu presentation";
    }));
    EXPECT_EQ(menu->contentView()->itemViews().size(), 3u);
    HTRenderScreenToTestImage("home-shortcut-menu-presented", PWScreen::mainScreen()->scale());

    const FNRect row = menu->frameOfItemAtIndex(1);
    const FNPoint inWindow = menu->convertPointToView({row.midX(), row.midY()}, nullptr);
    const FNRect window = menu->window()->frame();
    hand.moveTouchToPoint(finger, {window.minX() + inWindow.x, window.minY() + inWindow.y});
    runUntilIdle();
    EXPECT_TRUE(menu->contentView()->itemViews()[1]->highlighted());
    hand.liftTouch(finger);
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    EXPECT_EQ(counted("com.varnel.hearth.quickaction.selected.com.varnel.notes"), 1);
    EXPECT_TRUE(std::ranges::none_of(HTAppStatusBarSettingsAssertion::validAssertions(),
                                     [](const auto& assertion) { return assertion->level() == 2; }));
    EXPECT_NE(gestureLog().find("Set present state: 2 -> 3"), std::string::npos);
}

// While the menu grows the rows show through a mask sliding in from the side away from the icon,
// its soft edge first; once presented the mask covers the whole menu.
TEST_F(HTHomeScreenShortcutMenuTest, RowsAreRevealedByASlidingMask)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    ASSERT_NE(view, nullptr);
    const int finger = startPeek(view);
    auto menu = icons->presentedShortcutMenu();
    ASSERT_NE(menu, nullptr);
    hand.pressTouchWithForce(finger, kDeepForce);
    runUntilIdle();
    advance(0.05);
    runUntilIdle();
    const auto content = menu->contentView();
    const auto masked = content->itemViews().front()->superview()->superview();
    ASSERT_NE(masked, nullptr);
    const auto mask = std::dynamic_pointer_cast<PWImageView>(masked->maskView());
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->image(), nullptr) << "the mask picture ships with the shell";
    const long position = content->menuPosition();
    ASSERT_NE(position, 0);
    const bool fromLeft = position == 9 || position == 12;
    ASSERT_EQ(menu->presentState(), HTApplicationShortcutMenu::Presenting);
    const double offset = mask->frame().origin.x;
    EXPECT_TRUE(fromLeft ? offset < 0 : offset > 0) << "position " << position << ", mask at " << offset;
    double black = 1;
    ASSERT_NE(mask->backgroundColor(), nullptr);
    mask->backgroundColor()->getWhiteAlpha(nullptr, &black);
    EXPECT_LT(black, 0.5) << "the picture's soft edge shows, not a plain cover";
    HTRenderScreenToTestImage("home-shortcut-menu-mask-sliding", PWScreen::mainScreen()->scale());

    advance(2.0);
    runUntilIdle();
    ASSERT_TRUE(menu->isPresented());
    EXPECT_DOUBLE_EQ(mask->frame().origin.x, 0);
    EXPECT_EQ(mask->frame().size, content->bounds().size);
    EXPECT_DOUBLE_EQ(mask->alpha(), 1);
    hand.liftTouch(finger);
    runUntilIdle();
}

// Contact items show the card's picture, its initials, or a silhouette, as drawn (never tinted).
TEST_F(HTHomeScreenShortcutMenuTest, ContactRowsShowMonograms)
{
    GXContext painter({40, 40}, 1);
    painter.fill(GXColor{1, 0, 0, 1});
    auto pictured = std::make_shared<HTSApplicationShortcutItem>("call", "Call Ada");
    pictured->setIcon(std::make_shared<HTSApplicationShortcutContactIcon>("Ada", "Lovelace", painter.takeImage()->pngData()));
    auto named = std::make_shared<HTSApplicationShortcutItem>("mail", "Mail Grace");
    named->setIcon(std::make_shared<HTSApplicationShortcutContactIcon>("Grace", "Hopper", std::nullopt));
    auto nameless = std::make_shared<HTSApplicationShortcutItem>("note", "Someone");
    nameless->setIcon(std::make_shared<HTSApplicationShortcutContactIcon>("", "", std::nullopt));
    app(kMenuNotes)->setDynamicShortcutItems(HTApplicationShortcutItems{pictured, named, nameless});
    auto view = iconViewFor(kMenuNotes);
    ASSERT_NE(view, nullptr);
    auto menu = pressFirmly(view);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isPresented());
    HTRenderScreenToTestImage("home-shortcut-menu-monograms", PWScreen::mainScreen()->scale());

    std::map<std::string, std::shared_ptr<GXImage>> monograms;
    for (const auto& row : menu->contentView()->itemViews()) {
        ASSERT_NE(row->iconView(), nullptr) << row->shortcutItem()->localizedTitle();
        ASSERT_NE(row->iconView()->image(), nullptr);
        monograms[row->shortcutItem()->type()] = row->iconView()->image()->bitmap();
    }
    ASSERT_EQ(monograms.size(), 3u);
    const auto middle = [](const GXImage& image) { return image.pixelAt(image.pixelWidth() / 2, image.pixelHeight() / 2); };
    const GXColor picture = middle(*monograms["call"]);
    EXPECT_GT(picture.red, 0.9) << "the card's picture, not tinted black";
    EXPECT_LT(picture.green, 0.1);
    // Initials and silhouette are drawn light on a faint disc; the corners stay clear.
    for (const char* type : {"mail", "note"}) {
        const GXImage& monogram = *monograms[type];
        EXPECT_GT(HTLightestLightnessInRect(monogram, {{0, 0}, {35, 35}}), 0.8)
            << type;
        EXPECT_DOUBLE_EQ(monogram.pixelAt(0, 0).alpha, 0) << type;
    }
    EXPECT_NE(monograms["mail"]->pngData(), monograms["note"]->pngData()) << "a silhouette where there are no initials";
}

// Rows of system icons show the type's drawn symbol (tinted black, each its own); a type past the
// last shows no picture.
TEST_F(HTHomeScreenShortcutMenuTest, SystemIconRowsShowTheirSymbols)
{
    HTApplicationShortcutItems items;
    for (const long type : {0L, 5L, 28L, 29L}) {
        auto item = std::make_shared<HTSApplicationShortcutItem>(FNFormat("type%ld", type), FNFormat("Symbol %ld", type));
        item->setIcon(std::make_shared<HTSApplicationShortcutSystemIcon>(type));
        items.push_back(item);
    }
    app(kMenuNotes)->setDynamicShortcutItems(items);
    auto menu = pressFirmly(iconViewFor(kMenuNotes));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isPresented());
    HTRenderScreenToTestImage("home-shortcut-menu-system-icons", PWScreen::mainScreen()->scale());

    std::set<FNData> drawn;
    for (const auto& row : menu->contentView()->itemViews()) {
        const std::string& type = row->shortcutItem()->type();
        if (type == "type29") {
            EXPECT_EQ(row->iconView(), nullptr) << "no symbol past the last type";
            continue;
        }
        ASSERT_NE(row->iconView(), nullptr) << type;
        const auto image = row->iconView()->image();
        ASSERT_TRUE(image && image->bitmap()) << type;
        EXPECT_EQ(image->size(), (FNSize{30, 30})) << type;
        EXPECT_LT(HTDarkestLightnessInRect(*HTImageOverColor(image->bitmap(), {1, 1, 1, 1}), {{0, 0}, {30, 30}}), 0.05)
            << type << " is drawn in black";
        EXPECT_TRUE(drawn.insert(image->bitmap()->pngData()).second) << type;
        // Drawn where the row shows it, not only held.
        const FNRect shown = row->iconView()->convertRectToView(row->iconView()->bounds(), row.get());
        EXPECT_GT(shown.width(), 20) << type;
        EXPECT_TRUE(shown.minX() >= 0 && shown.minY() >= 0 && shown.maxX() <= row->bounds().width() &&
                    shown.maxY() <= row->bounds().height())
            << type;
    }
    EXPECT_EQ(drawn.size(), 3u);
}

// The copy of the icon over the presented menu is the pressed icon's image alone; a tap on it
// launches the application and takes the menu down.
TEST_F(HTHomeScreenShortcutMenuTest, TappingTheProxyIconLaunches)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    ASSERT_NE(view, nullptr);
    auto menu = pressFirmly(view);
    ASSERT_TRUE(menu && menu->isPresented());
    const auto proxy = menu->proxyIconView();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->icon(), view->icon());
    EXPECT_FALSE(proxy->isHighlighted()) << "the press highlight went as the menu presented";
    EXPECT_EQ(proxy->_labelImage(), nullptr) << "the image alone";

    const int finger = hand.touchDownAtPoint(screenPointOf(proxy));
    runUntilIdle();
    EXPECT_TRUE(proxy->isHighlighted());
    liftSoonLaunchesNotes(finger);
}

// A finger held on the proxy icon starts editing the home screen, the menu gone.
TEST_F(HTHomeScreenShortcutMenuTest, HoldingTheProxyIconStartsEditing)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto menu = pressFirmly(iconViewFor(kMenuNotes));
    ASSERT_TRUE(menu && menu->isPresented());
    const int finger = hand.touchDownAtPoint(screenPointOf(menu->proxyIconView()));
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(icons->isEditing());
    advance(0.4);
    runUntilIdle();
    advance(0.5); // the menu's dismissal
    runUntilIdle();
    EXPECT_TRUE(icons->isEditing());
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    hand.liftTouch(finger);
    runUntilIdle();
    EXPECT_TRUE(HTWorkspaceForegroundApplications().empty()) << "held that long, the lift launches nothing";
}

// The status bar fades out over 0.2 s as the menu presents, and fades back as it goes.
TEST_F(HTHomeScreenShortcutMenuTest, TheStatusBarFadesWithTheMenu)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    const auto bar = PWStatusBarWindow::sharedStatusBarWindow()->statusBar();
    ASSERT_NE(bar, nullptr);
    const auto shown = [&] { return bar->layer()->presentationOpacity(); };
    ASSERT_DOUBLE_EQ(shown(), 1);
    const int finger = startPeek(iconViewFor(kMenuNotes));
    auto menu = icons->presentedShortcutMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_DOUBLE_EQ(shown(), 1) << "peeking leaves the bar";
    hand.pressTouchWithForce(finger, kDeepForce);
    runUntilIdle();
    advance(0.1);
    EXPECT_GT(shown(), 0.05);
    EXPECT_LT(shown(), 0.95);
    advance(2.0);
    runUntilIdle();
    ASSERT_TRUE(menu->isPresented());
    EXPECT_DOUBLE_EQ(shown(), 0);
    hand.liftTouch(finger);
    runUntilIdle();

    // A tap beside the menu, in the screen's corner farthest from it, takes it down.
    const FNRect content = menu->contentView()->convertRectToView(menu->contentView()->bounds(), nullptr);
    const FNRect window = menu->window()->frame();
    const FNPoint beside{window.minX() + (content.midX() < window.width() / 2 ? window.width() - 20 : 20),
                         window.minY() + (content.midY() < window.height() / 2 ? window.height() - 60 : 60)};
    const int tap = hand.touchDownAtPoint(beside);
    runUntilIdle();
    hand.liftTouch(tap);
    runUntilIdle();
    EXPECT_EQ(menu->presentState(), HTApplicationShortcutMenu::Dismissing);
    advance(0.1);
    EXPECT_GT(shown(), 0.05);
    EXPECT_LT(shown(), 0.95);
    advance(0.5);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(shown(), 1);
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
}

// A finger resting on an icon readies the menu's firm tap and refusal haptics until it lifts.
TEST_F(HTHomeScreenShortcutMenuTest, AFingerOnAnIconReadiesTheMenuHaptics)
{
    auto view = iconViewFor(kMenuNotes);
    ASSERT_NE(view, nullptr);
    auto haptics = PWHapticFeedbackEngine::sharedInstance();
    const auto prepared = [&haptics](int kind) { return std::ranges::count(haptics->preparedFeedbacks(), kind); };
    ASSERT_EQ(prepared(1), 0);
    const int finger = hand.touchDownAtPoint(screenPointOf(view));
    runUntilIdle();
    EXPECT_EQ(prepared(1), 1);
    EXPECT_EQ(prepared(2), 1);
    hand.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(prepared(1), 0);
    EXPECT_EQ(prepared(2), 0);
    runTransitions();
}

// A tap-and-lift within a quarter second launches the application instead of presenting.
TEST_F(HTHomeScreenShortcutMenuTest, QuickLiftLaunches)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    const int finger = startPeek(view, 0.12);
    ASSERT_NE(icons->presentedShortcutMenu(), nullptr);
    liftSoonLaunchesNotes(finger);
}

// A finger held still while peeking turns into editing after 15 ticks of 0.05 s.
TEST_F(HTHomeScreenShortcutMenuTest, StillPressStartsEditing)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto view = iconViewFor(kMenuNotes);
    const int finger = startPeek(view, 0.15, kFirmForce);
    ASSERT_NE(icons->presentedShortcutMenu(), nullptr);
    hand.pressTouchWithForce(finger, kFirmForce + 0.05);
    runUntilIdle();
    advance(0.05 * 13);
    runUntilIdle();
    EXPECT_FALSE(icons->isEditing());
    EXPECT_EQ(icons->presentedShortcutMenu()->presentState(), HTApplicationShortcutMenu::Peeking);
    advance(0.06);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu()->presentState(), HTApplicationShortcutMenu::Dismissing) << "the 15th tick";
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(icons->isEditing());
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    hand.liftTouch(finger);
    runUntilIdle();
}

// An application without items gives the refusal haptic and the peek goes away.
TEST_F(HTHomeScreenShortcutMenuTest, NoRowsRefusesAndDismisses)
{
    auto view = iconViewFor(kMenuNotes);
    const int finger = startPeek(view);
    hand.pressTouchWithForce(finger, kDeepForce);
    runUntilIdle();
    advance(1.0);
    runUntilIdle();
    const auto& haptics = PWHapticFeedbackEngine::sharedInstance()->actuatedFeedbacks();
    EXPECT_EQ(std::ranges::count(haptics, 2), 1);
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    hand.liftTouch(finger);
    runUntilIdle();
}

// With the slow-down factor 4 the presentation is a plain eased second; the blur over the home
// screen reaches radius 15. Five items with a title (one without is skipped) show as four rows.
TEST_F(HTHomeScreenShortcutMenuTest, SlowedPresentationAndFourRows)
{
    HTApplicationShortcutItems items;
    for (const char* title : {"One", "", "Two", "Three", "Four", "Five"})
        items.push_back(std::make_shared<HTSApplicationShortcutItem>(std::string("type ") + title, title));
    // A picture of the application's own bundle as a template icon.
    items[0]->setIcon(std::make_shared<HTSApplicationShortcutTemplateIcon>("Icon-20@2x"));
    app(kMenuNotes)->setDynamicShortcutItems(items);
    GWUIAnimationFactory::setGlobalSlowDownFactor(4);
    auto view = iconViewFor(kMenuNotes);
    const int finger = startPeek(view);
    hand.pressTouchWithForce(finger, kDeepForce);
    runUntilIdle();
    auto menu = icons->presentedShortcutMenu();
    ASSERT_NE(menu, nullptr);
    advance(0.95);
    runUntilIdle();
    EXPECT_EQ(menu->presentState(), HTApplicationShortcutMenu::Presenting);
    advance(0.1);
    runUntilIdle();
    EXPECT_TRUE(menu->isPresented());
    GWUIAnimationFactory::setGlobalSlowDownFactor(1);
    std::vector<std::string> titles;
    for (const auto& item : menu->shortcutItems())
        titles.push_back(item->localizedTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two", "Three", "Four"}));
    ASSERT_EQ(menu->contentView()->itemViews().size(), 4u);
    const auto& first = menu->contentView()->itemViews()[0];
    EXPECT_EQ(first->shortcutItem()->localizedTitle(), "One");
    EXPECT_DOUBLE_EQ(first->iconMaxHeight(), 35);
    ASSERT_NE(first->iconView(), nullptr);
    first->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(first->iconView()->frame().height(), 35) << "its 40-point picture is held to 35";
    const auto& siblings = menu->superview()->subviews();
    const auto blur = std::ranges::find_if(siblings, [](const auto& sibling) {
        return std::dynamic_pointer_cast<_PWBackdropView>(sibling) != nullptr;
    });
    ASSERT_NE(blur, siblings.end());
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<_PWBackdropView>(*blur)->effectiveBlurRadius(), 15);
    hand.liftTouch(finger);
    runUntilIdle();
}

// Published items wait 10 s to be written; powering the phone down writes them as it shuts down,
// at the latest 4 s after the user asked, so a relaunch finds them.
TEST_F(HTHomeScreenShortcutMenuTest, PowerDownWritesPublishedItemsAtOnce)
{
    const std::string path = "/home/Library/Hearth/ApplicationShortcuts/com.varnel.notes.plist";
    publishItems(kMenuNotes, kMenuHeadlines);
    advance(1.0);
    runUntilIdle();
    EXPECT_FALSE(device_.exists(path)) << "the write is still put off";
    hearth()->powerDown();
    advance(4.1);
    ASSERT_TRUE(device_.exists(path)) << "written by the shut-down, 5.1 s after the change";
    const std::string contents = device_.read(path);
    auto plist = FNPropertyListSerialization::propertyListWithData(
        std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
    ASSERT_TRUE(plist && plist->asArray());
    std::vector<std::string> titles;
    for (const auto& item : HTSApplicationShortcutItem::itemsWithEncodings(*plist))
        titles.push_back(item->localizedTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"New Note", "Sync Quietly", "Open Elsewhere"}));
}

// The photo album's items are named by keys of its own strings table, which the rows look up; a
// key the table lacks shows as it is.
class HTHomeScreenPhotoAlbumShortcutMenuTest : public HTHomeScreenShortcutMenuTest {
protected:
    void SetUp() override
    {
        const std::string path = "/Applications/Notes.app/Info.plist";
        auto info = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(info && info->isDictionary());
        info->set("FCBundleIdentifier", kPhotoAlbum);
        writePlist(path, *info);
        // In Notes' place on the first page.
        const std::string layout = "/System/Library/Hearth.app/DefaultIconState.plist";
        auto state = FNPropertyListSerialization::propertyListWithContentsOfFile(layout);
        ASSERT_TRUE(state && state->isDictionary());
        FNValue lists = (*state)["iconLists"];
        ASSERT_TRUE(lists.isArray());
        for (FNValue& page : lists.mutableArray())
            if (page.isArray())
                for (FNValue& entry : page.mutableArray())
                    if (entry.asString() == std::optional<std::string_view>("com.varnel.notes"))
                        entry = FNValue(kPhotoAlbum);
        state->set("iconLists", lists);
        writePlist(layout, *state);
        writePlist("/Applications/Notes.app/en.lproj/InfoPlist.strings",
                   FNValue::dictionary({{"ALBUM_RECENT", "Recently Added"}}));
        HTHomeScreenShortcutMenuTest::SetUp();
    }
    static constexpr const char* kPhotoAlbum = "com.varnel.photoalbum";
};

TEST_F(HTHomeScreenPhotoAlbumShortcutMenuTest, TitlesComeFromTheAlbumsStringsTable)
{
    app(kPhotoAlbum)->setDynamicShortcutItems(
        HTApplicationShortcutItems{std::make_shared<HTSApplicationShortcutItem>("recent", "ALBUM_RECENT"),
                                   std::make_shared<HTSApplicationShortcutItem>("plain", "Favourites")});
    auto menu = pressFirmly(iconViewFor(kPhotoAlbum));
    ASSERT_TRUE(menu && menu->isPresented());
    const auto& rows = menu->contentView()->itemViews();
    ASSERT_EQ(rows.size(), 2u);
    std::set<std::string> titles;
    for (const auto& row : rows)
        titles.insert(row->titleLabel()->text().value_or(""));
    EXPECT_EQ(titles, (std::set<std::string>{"Recently Added", "Favourites"}));
}

// Notes declares two items in its Info.plist (a third without a title is left out) and publishes
// three at run time: the menu lists the declared ones first, then as many published ones as fit in
// four rows, and the first row chooses the first declared item.
class HTHomeScreenStaticShortcutItemsTest : public HTHomeScreenShortcutMenuTest {
protected:
    void SetUp() override
    {
        const std::string path = "/Applications/Notes.app/Info.plist";
        auto info = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(info && info->isDictionary());
        info->set("HTApplicationShortcutItems",
                  FNValue::array({FNValue::dictionary({{"HTApplicationShortcutItemType", "compose"},
                                                       {"HTApplicationShortcutItemTitle", "Compose"},
                                                       {"HTApplicationShortcutItemSubtitle", "A blank page"}}),
                                  FNValue::dictionary({{"HTApplicationShortcutItemType", "untitled"}}),
                                  FNValue::dictionary({{"HTApplicationShortcutItemType", "search"},
                                                       {"HTApplicationShortcutItemTitle", "Search Notes"}})}));
        writePlist(path, *info);
        HTHomeScreenShortcutMenuTest::SetUp();
    }
};

TEST_F(HTHomeScreenStaticShortcutItemsTest, DeclaredItemsComeBeforePublishedOnes)
{
    publishItems(kMenuNotes, kMenuHeadlines);
    auto menu = pressFirmly(iconViewFor(kMenuNotes));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isPresented());
    EXPECT_TRUE(log_.contains("a shortcut item of the Info.plist without a type or a title is left out"));
    std::vector<std::string> types;
    for (const auto& item : menu->shortcutItems())
        types.push_back(item->type());
    EXPECT_EQ(types, (std::vector<std::string>{"compose", "search", "new", "sync"}));
    ASSERT_EQ(menu->contentView()->itemViews().size(), 4u);
    std::vector<std::string> rows;
    for (const auto& row : menu->contentView()->itemViews())
        rows.push_back(row->shortcutItem()->type());
    EXPECT_EQ(rows, types) << "the rows show the items in the menu's order";
    EXPECT_EQ(menu->shortcutItems()[0]->localizedSubtitle(), "A blank page");
    HTRenderScreenToTestImage("home-shortcut-menu-static-items", PWScreen::mainScreen()->scale());

    tapItem(menu, 0);
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    EXPECT_EQ(counted("com.varnel.hearth.quickaction.selected.com.varnel.notes"), 0);
    runTransitions();
    const auto front = HTWorkspaceForegroundApplications();
    EXPECT_TRUE(std::ranges::any_of(front, [](const auto& application) { return application->bundleIdentifier() == kMenuNotes; }))
        << "a declared item opens its application in front";
}

// The demo tablet, whose screen feels no force.
class HTTabletShortcutMenuTest : public HTHomeScreenInHandTest {
protected:
    HTTabletShortcutMenuTest() : HTHomeScreenInHandTest("demo-tablet") {}
};

// On the tablet a firm press opens no menu: its icons carry no peek.
TEST_F(HTTabletShortcutMenuTest, AFirmPressOpensNoMenu)
{
    auto icon = icons->model()->applicationIconForBundleIdentifier(kMenuNotes);
    ASSERT_NE(icon, nullptr);
    auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    ASSERT_NE(view, nullptr);
    PWTouchInjector hand;
    const int finger = hand.touchDownAtPoint(screenPointOf(view));
    runUntilIdle();
    advance(0.15);
    runUntilIdle();
    hand.pressTouchWithForce(finger, PWTouch::maximumPossibleForce());
    runUntilIdle();
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    hand.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(icons->presentedShortcutMenu(), nullptr);
    runTransitions();
}

} // namespace
