#include "HTCCPanelTestCase.h"

#include "bluetooth/BTLinkManager.h"
#include "controlcenter/HTCCButtonLikeSectionSplitView.h"
#include "controlcenter/HTCCButtonLikeSectionView.h"
#include "controlcenter/HTCCCastshareSectionController.h"
#include "controlcenter/HTCCSettingsSectionController.h"
#include "core/HTDefaults.h"
#include "foundation/FNNumber.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "mediaui/MYAudioVideoRoutingPopoverController.h"
#include "mediaui/MYRoutingSheet.h"
#include "mediaui/MYRoutingViewController.h"
#include "routepicker/MYRoutingController.h"
#include "sharelink/SFFlingerDiscoveryController.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWAlertController.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWNavigationController.h"
#include "toolkit/PWTouchInjector.h"

#include "hearthui/HTUIControlCenterButton.h"
#include "toolkit/PWImageView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<MYRoute> kLivingRoomPicked{{"Handset", true}, {"Living Room", false}};
// A receiver that shows the screen too.
const std::vector<MYRoute> kTelevisionAvailable{{"Handset", true}, {"Den Television", false, true}};

// The streaming and sharing section of a demo device's panel, which a finger opens and taps.
class HTCCCastshareTest : public HTCCPanelTestCase {
protected:
    explicit HTCCCastshareTest(const std::string& device = "demo-phone") : HTCCPanelTestCase(device) {}
    static std::shared_ptr<HTCCCastshareSectionController> section()
    {
        return std::dynamic_pointer_cast<HTCCCastshareSectionController>(contentView()->skycastSection());
    }
    static std::shared_ptr<HTCCButtonLikeSectionSplitView> split() { return section()->splitView(); }
    static std::shared_ptr<HTCCButtonLikeSectionView> flinger() { return section()->flingerSection(); }
    static std::shared_ptr<HTCCButtonLikeSectionView> skycast() { return section()->skycastSection(); }
    static std::string text(const std::shared_ptr<HTCCButtonLikeSectionView>& half)
    {
        return half->label()->text().value_or("");
    }
    static bool shown(const std::shared_ptr<HTCCButtonLikeSectionView>& half)
    {
        return !half->isHidden() && half->superview() && section()->view()->superview();
    }
    void settle()
    {
        runUntilIdle();
        advance(0.5);
        runUntilIdle();
        controls()->_controlCenterWindow()->layoutBelowIfNeeded();
    }
    // File sharing discovers over Bluetooth: a finger turns the radio on in the panel's settings row.
    void turnBluetoothOnInPanel()
    {
        auto row = std::dynamic_pointer_cast<HTCCSettingsSectionController>(contentView()->settingsSection());
        tapView(buttonIn(row, "bluetooth"));
        ASSERT_TRUE(BTLinkManager::sharedInstance()->enabled());
        settle();
    }
    void closePanel()
    {
        controls()->dismissAnimated(true);
        advance(0.5);
        runUntilIdle();
    }
};

class HTCCCastshareTabletTest : public HTCCCastshareTest {
protected:
    HTCCCastshareTabletTest() : HTCCCastshareTest("demo-tablet") {}
};

// A shell booted with the interface laid out right to left.
class HTCCCastshareRightToLeftTest : public HTCCCastshareTest {
protected:
    void SetUp() override
    {
        FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
        HTCCCastshareTest::SetUp();
    }
    void TearDown() override
    {
        HTCCCastshareTest::TearDown();
        FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection");
    }
};

// A device without the file-sharing framework, in the panel's demo mode.
class HTCCCastshareWithoutSharingTest : public HTCCCastshareTest {
protected:
    void SetUp() override
    {
        SFFlingerDiscoveryController::setFrameworkAvailable(false);
        HTCCCastshareTest::SetUp();
    }
};

} // namespace

// Nothing to stream to and sharing off: the section takes no place in the panel.
TEST_F(HTCCCastshareTest, NothingAvailableLeavesTheSectionOut)
{
    openPanel();
    ASSERT_TRUE(section());
    EXPECT_FALSE(section()->enabledForOrientation(1));
    EXPECT_FALSE(section()->skycastEnabled());
    EXPECT_FALSE(section()->flingerEnabled());
    EXPECT_EQ(section()->skycastController()->name(), "Hearth Control Center");
}

// File sharing alone is one full-width half with a one-line text; routes bring the Skycast half
// in beside it, the texts turn to two lines, and a picked route shows its name, selected.
TEST_F(HTCCCastshareTest, SharingAloneThenRoutesSplitTheSection)
{
    openPanel();
    ASSERT_FALSE(section()->enabledForOrientation(1));
    turnBluetoothOnInPanel();
    ASSERT_TRUE(section()->enabledForOrientation(1));
    EXPECT_TRUE(section()->view()->superview()) << "the panel takes the section in";
    EXPECT_TRUE(shown(flinger()));
    EXPECT_FALSE(shown(skycast()));
    EXPECT_EQ(flinger()->frame(), split()->bounds()) << "one half takes the whole width";
    EXPECT_EQ(text(flinger()), "Flinger: Contacts Only");
    EXPECT_EQ(flinger()->label()->numberOfLines(), 1);
    EXPECT_EQ(flinger()->roundCorners(), HTCCButtonLikeSectionView::kAllCorners);
    EXPECT_TRUE(flinger()->isSelected());
    EXPECT_FALSE(flinger()->button()->glyphName()) << "the glyph is the bundle's picture, not drawn from its name";
    EXPECT_TRUE(std::dynamic_pointer_cast<PWImageView>(flinger()->button()->glyphView()));
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-castshare-sharing-alone", 2));

    MYRoutingController::setDeviceRoutes(kLivingRoomPicked, 1);
    settle();
    EXPECT_TRUE(shown(skycast()));
    EXPECT_EQ(text(flinger()), "Flinger:\nContacts Only");
    EXPECT_EQ(text(skycast()), "Living Room");
    EXPECT_TRUE(skycast()->isSelected());
    const FNRect bounds = split()->bounds();
    const double s = split()->separatorWidth();
    const double h = std::floor((bounds.size.width - s) / 2 * 2) / 2;
    EXPECT_EQ(flinger()->frame(), FNRect::make(0, 0, h, bounds.size.height));
    EXPECT_EQ(skycast()->frame(), FNRect::make(h + s, 0, h, bounds.size.height));
    for (const auto& half : {flinger(), skycast()})
        EXPECT_EQ(half->label()->numberOfLines(), 2);
    EXPECT_EQ(flinger()->roundCorners(), 5u);
    EXPECT_EQ(skycast()->roundCorners(), 10u);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-castshare-split", 2));

    // The handset picked: the localized name, not selected.
    MYRoutingController::setDeviceRoutes(kLivingRoomPicked, 0);
    runUntilIdle();
    EXPECT_EQ(text(skycast()), "Skycast");
    EXPECT_FALSE(skycast()->isSelected());
}

// The section keeps its place 480 s after a dismissal with routes, even when they vanish; route
// discovery stops 5 s after a dismissal, and keeps running when the panel opens again sooner.
TEST_F(HTCCCastshareTest, DismissalKeepsThePlaceAndStopsDiscoveryLater)
{
    MYRoutingController::setDeviceRoutes(kLivingRoomPicked, 1);
    openPanel();
    const auto routing = section()->skycastController();
    EXPECT_EQ(routing->discoveryMode(), 1);
    closePanel();
    advance(3);
    runUntilIdle();
    EXPECT_EQ(routing->discoveryMode(), 1);
    openPanel();
    advance(10);
    runUntilIdle();
    EXPECT_EQ(routing->discoveryMode(), 1) << "reopened within 5 s: discovery kept";
    closePanel();
    advance(5);
    runUntilIdle();
    EXPECT_EQ(routing->discoveryMode(), 0);

    MYRoutingController::setDeviceRoutes({{"Handset", true}}, 0);
    runUntilIdle();
    EXPECT_FALSE(section()->skycastEnabled());
    EXPECT_TRUE(section()->enabledForOrientation(1)) << "the place is kept";
    advance(HTCCCastshareSectionController::kResetInterval - 10);
    runUntilIdle();
    EXPECT_TRUE(section()->enabledForOrientation(1));
    advance(10);
    runUntilIdle();
    EXPECT_FALSE(section()->enabledForOrientation(1));
}

// On a phone a finger on Skycast opens the route sheet and counts a usage event; a second tap
// meanwhile is ignored; a choice picks the route and closes the sheet.
TEST_F(HTCCCastshareTest, SkycastTapShowsTheRouteSheet)
{
    MYRoutingController::setDeviceRoutes(kLivingRoomPicked, 1);
    openPanel();
    HTCCUsageEvents usage;
    tapView(skycast());
    const auto sheet = section()->skycastModalSheet();
    ASSERT_TRUE(sheet && sheet->isShown());
    EXPECT_TRUE(skycast()->isShowingMenu());
    EXPECT_TRUE(skycast()->isHighlighted());
    EXPECT_EQ(usage.events, (std::vector<std::string>{"skycast on"}));
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-castshare-route-sheet", 2));
    section()->_skycastTapped(skycast());
    EXPECT_EQ(section()->skycastModalSheet(), sheet) << "the second tap changes nothing";

    HTTapAlertButtonTitled(sheet->alertController()->alertView(), "Handset");
    settle();
    EXPECT_FALSE(section()->skycastModalSheet());
    EXPECT_FALSE(skycast()->isShowingMenu());
    EXPECT_EQ(text(skycast()), "Skycast");
}

// A finger on Flinger opens the chooser in a popover above the half; "Everyone" sets the mode,
// whose one-line text the half shows; a touch outside closes it unchanged; a panel closed with the
// chooser open closes it and clears the highlight.
TEST_F(HTCCCastshareTest, FlingerChooserSetsWhoMaySend)
{
    openPanel();
    turnBluetoothOnInPanel();
    tapView(flinger());
    const auto discovery = section()->flingerDiscoveryController();
    ASSERT_TRUE(discovery->isPresentingDiscoverableModeAlertController());
    EXPECT_TRUE(flinger()->isShowingMenu());
    const auto chooser = discovery->discoverableModeAlertController();
    ASSERT_TRUE(chooser->popover() && chooser->popover()->isPopoverVisible());
    EXPECT_FALSE(chooser->alertView() && chooser->alertView()->isVisible()) << "a popover, not a sheet over the screen";
    const auto window = controls()->_controlCenterWindow();
    const FNRect half = window->convertRectFromView(flinger()->bounds(), flinger().get());
    const FNRect panel = chooser->popover()->popoverView()->frame();
    EXPECT_LE(panel.maxY(), half.minY()) << "the popover stands above the half";
    EXPECT_LE(panel.minX(), half.midX());
    EXPECT_GE(panel.maxX(), half.midX());
    EXPECT_FALSE(HTButtonTitledUnderView(chooser->popover()->popoverView(), "Cancel")) << "a touch outside cancels";
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-castshare-flinger-chooser", 2));
    tapView(HTButtonTitledUnderView(chooser->popover()->popoverView(), "Everyone"));
    settle();
    EXPECT_EQ(discovery->discoverableMode(), SFFlingerDiscoveryController::kModeEveryone);
    EXPECT_EQ(text(flinger()), "Flinger: Everyone");
    EXPECT_FALSE(flinger()->isShowingMenu());
    EXPECT_FALSE(discovery->isPresentingDiscoverableModeAlertController());

    tapView(flinger());
    ASSERT_TRUE(discovery->isPresentingDiscoverableModeAlertController());
    HTTapAndWaitAtPoint({window->bounds().midX(), window->bounds().minY() + 5});
    EXPECT_FALSE(discovery->isPresentingDiscoverableModeAlertController());
    EXPECT_FALSE(flinger()->isShowingMenu());
    EXPECT_EQ(discovery->discoverableMode(), SFFlingerDiscoveryController::kModeEveryone);

    tapView(flinger());
    ASSERT_TRUE(discovery->isPresentingDiscoverableModeAlertController());
    closePanel();
    EXPECT_FALSE(discovery->isPresentingDiscoverableModeAlertController());
    EXPECT_FALSE(flinger()->isShowingMenu());
}

// Without the file-sharing framework there is no Flinger half; demo mode keeps Skycast available.
TEST_F(HTCCCastshareWithoutSharingTest, DemoModeShowsSkycastAlone)
{
    HTDefaults::localDefaults()->controlCenterDefaults()->setIsControlCenterDemo(true);
    openPanel();
    EXPECT_FALSE(flinger());
    EXPECT_FALSE(section()->flingerEnabled());
    EXPECT_TRUE(section()->skycastEnabled());
    EXPECT_TRUE(shown(skycast()));
    EXPECT_EQ(skycast()->frame(), split()->bounds());
    EXPECT_EQ(text(skycast()), "Skycast");
}

// On a tablet the halves are inset buttons; Skycast's routes open in a popover above the half,
// which a touch outside closes, clearing the highlight.
TEST_F(HTCCCastshareTabletTest, SkycastPopoverOnTheTablet)
{
    ASSERT_TRUE(BTLinkManager::sharedInstance()->setEnabled(true));
    MYRoutingController::setDeviceRoutes(kLivingRoomPicked, 1);
    openPanel();
    ASSERT_TRUE(shown(flinger()) && shown(skycast()));
    EXPECT_EQ(flinger()->frame().origin.x, 17);
    EXPECT_TRUE(flinger()->_shouldUseButtonAppearance());
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-tablet-castshare", 2));

    tapView(skycast());
    const auto popover = section()->skycastPopoverController();
    ASSERT_TRUE(popover && popover->isPopoverVisible());
    const auto window = controls()->_controlCenterWindow();
    const FNRect half = window->convertRectFromView(skycast()->bounds(), skycast().get());
    EXPECT_LE(popover->popoverView()->frame().maxY(), half.minY()) << "the popover stands above the half";
    EXPECT_TRUE(skycast()->isShowingMenu());
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-tablet-castshare-popover", 2));
    HTTapAndWaitAtPoint({window->bounds().midX(), window->bounds().minY() + 5});
    EXPECT_FALSE(section()->skycastPopoverController());
    EXPECT_FALSE(skycast()->isShowingMenu());
}

// With a receiver that shows the screen, the phone's finger on Skycast brings the route list over
// the whole panel in a navigation bar with Done; a row picks its route; Done closes the list.
TEST_F(HTCCCastshareTest, SkycastListWithAScreenReceiver)
{
    MYRoutingController::setDeviceRoutes(kTelevisionAvailable, 0);
    openPanel();
    tapView(skycast());
    settle();
    const auto list = section()->skycastViewController();
    ASSERT_TRUE(list);
    EXPECT_FALSE(section()->skycastModalSheet());
    EXPECT_TRUE(list->allowMirroring());
    EXPECT_EQ(list->itemType(), 2);
    auto navigation = std::dynamic_pointer_cast<PWNavigationController>(list->parentViewController());
    ASSERT_TRUE(navigation && navigation->presentingViewController());
    const auto window = controls()->_controlCenterWindow();
    EXPECT_EQ(window->convertRectFromView(navigation->view()->bounds(), navigation->view().get()), window->bounds());
    ASSERT_TRUE(navigation->navigationBar()->rightButton());
    EXPECT_EQ(navigation->navigationBar()->rightButton()->titleForState(0), "Done");
    ASSERT_EQ(list->routeRows().size(), 2u);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-castshare-route-list", 2));

    tapView(list->routeRows()[1]);
    settle();
    EXPECT_EQ(text(skycast()), "Den Television");
    EXPECT_TRUE(skycast()->isSelected());
    EXPECT_EQ(section()->skycastViewController(), list) << "a pick keeps the list up";

    tapView(navigation->navigationBar()->rightButton());
    settle();
    EXPECT_FALSE(section()->skycastViewController());
    EXPECT_FALSE(navigation->presentingViewController());
    EXPECT_FALSE(navigation->view()->window());
    EXPECT_FALSE(skycast()->isShowingMenu());
}

// Routes going away while a picker is open close it; so does closing the panel.
TEST_F(HTCCCastshareTest, PickersCloseWithTheirRoutesAndThePanel)
{
    MYRoutingController::setDeviceRoutes(kLivingRoomPicked, 0);
    openPanel();
    tapView(skycast());
    const auto sheet = section()->skycastModalSheet();
    ASSERT_TRUE(sheet && sheet->isShown());
    MYRoutingController::setDeviceRoutes({{"Handset", true}}, 0);
    runUntilIdle();
    EXPECT_FALSE(section()->skycastModalSheet());
    EXPECT_FALSE(sheet->isShown());
    EXPECT_FALSE(skycast()->isShowingMenu());

    // The panel grows for the section again when it is next opened.
    closePanel();
    MYRoutingController::setDeviceRoutes(kTelevisionAvailable, 0);
    openPanel();
    tapView(skycast());
    auto list = section()->skycastViewController();
    ASSERT_TRUE(list);
    auto navigation = list->parentViewController();
    closePanel();
    EXPECT_FALSE(section()->skycastViewController());
    EXPECT_FALSE(navigation->presentingViewController());
    EXPECT_FALSE(skycast()->isShowingMenu());
}

// The debug switches: Wi-Fi on brings Skycast, airplane mode on takes Flinger away.
TEST_F(HTCCCastshareTest, DebugTogglesSetTheHalves)
{
    ASSERT_TRUE(BTLinkManager::sharedInstance()->setEnabled(true));
    openPanel();
    ASSERT_TRUE(section()->flingerEnabled());
    auto center = FNNotificationCenter::defaultCenter();
    const struct {
        const char* name;
        bool value;
        bool skycast;
        bool flinger;
    } cases[] = {
        {"HTCCDebugToggleWifi", true, true, true},
        {"HTCCDebugToggleAirplaneMode", true, true, false},
        {"HTCCDebugToggleWifi", false, false, false},
        {"HTCCDebugToggleAirplaneMode", false, false, true},
    };
    for (const auto& step : cases) {
        center->postNotificationName(step.name, FNNumber::numberWithBool(step.value));
        settle();
        SCOPED_TRACE(std::string(step.name) + (step.value ? " on" : " off"));
        EXPECT_EQ(section()->skycastEnabled(), step.skycast);
        EXPECT_EQ(section()->flingerEnabled(), step.flinger);
        EXPECT_EQ(shown(skycast()), step.skycast);
        EXPECT_EQ(shown(flinger()), step.flinger);
    }
}

// Right to left the Skycast half is on the left and each label stands left of its glyph.
TEST_F(HTCCCastshareRightToLeftTest, RightToLeftSwapsTheHalves)
{
    ASSERT_TRUE(BTLinkManager::sharedInstance()->setEnabled(true));
    MYRoutingController::setDeviceRoutes(kLivingRoomPicked, 1);
    openPanel();
    EXPECT_EQ(split()->leftSection(), skycast());
    EXPECT_EQ(split()->rightSection(), flinger());
    EXPECT_LT(skycast()->frame().origin.x, flinger()->frame().origin.x);
    for (const auto& half : {skycast(), flinger()})
        EXPECT_LT(half->label()->frame().maxX(), half->button()->frame().minX());
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-castshare-right-to-left", 2));
}

// The section is 47 points high in portrait at the large text size, scaled with the footnote size
// and rounded to pixels at other sizes, 86 in landscape; a text-size change gives both halves the
// new font.
TEST_F(HTCCCastshareTest, HeightAndFontsFollowTheTextSize)
{
    ASSERT_TRUE(BTLinkManager::sharedInstance()->setEnabled(true));
    MYRoutingController::setDeviceRoutes(kLivingRoomPicked, 1);
    openPanel();
    const struct {
        const char* category;
        double height;
        double pointSize;
    } cases[] = {
        {PWContentSizeCategoryLarge, 47, 13},
        {PWContentSizeCategoryExtraSmall, 43.5, 12},            // 47 * 12 / 13 = 43.38
        {PWContentSizeCategoryExtraExtraExtraLarge, 68.5, 19},  // 47 * 19 / 13 = 68.69
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.category);
        FNUserDefaults::globalDomain()->setObjectForKey(FNValue(std::string(step.category)), kPWPreferredContentSizeCategoryKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(PWContentSizeCategoryDidChangeNotification);
        runUntilIdle();
        EXPECT_DOUBLE_EQ(section()->contentSizeForOrientation(1).height, step.height);
        EXPECT_DOUBLE_EQ(section()->contentSizeForOrientation(3).height, 86);
        for (const auto& half : {skycast(), flinger()})
            EXPECT_DOUBLE_EQ(half->font()->pointSize(), step.pointSize);
    }
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWPreferredContentSizeCategoryKey);
}

// Pickers told of new routes one after another, the first's delegate letting go of the second: the
// second, gone, is told nothing, and the routes are still the device's.
TEST(MYRoutingControllerTest, APickerLetGoOfWhileTheOthersAreToldHearsNothing)
{
    struct Delegate : MYRoutingControllerDelegate {
        std::function<void()> onChange;
        int told = 0;
        void routingControllerAvailableRoutesDidChange(const std::shared_ptr<MYRoutingController>&) override
        {
            ++told;
            if (onChange)
                onChange();
        }
    };
    auto first = std::make_shared<MYRoutingController>("first");
    auto second = std::make_shared<MYRoutingController>("second");
    auto firstDelegate = std::make_shared<Delegate>();
    auto secondDelegate = std::make_shared<Delegate>();
    first->setDelegate(firstDelegate);
    second->setDelegate(secondDelegate);
    firstDelegate->onChange = [&second] { second.reset(); };
    MYRoutingController::setDeviceRoutes({{"Handset", true}, {"Living Room", false}}, 1);
    EXPECT_EQ(firstDelegate->told, 1);
    EXPECT_EQ(secondDelegate->told, 0);
    EXPECT_EQ(first->pickedRoute()->routeName, "Living Room");
    MYRoutingController::setDeviceRoutes({{"Handset", true}}, 0);
}
