#include "HTStatusBarTestSupport.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "statusbar/HTAppStatusBarTransitionInfo.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "support/HTTestImages.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYTelephonyCenter.h"
#include "toolkit/PWColor.h"

namespace {

// Each test makes its own bars, so overrides from one bar cannot show up in another.
class HTFakeStatusBarViewTest : public HTStatusBarTestCase {
protected:
    static std::shared_ptr<HTFakeStatusBarView> bar()
    {
        auto made = std::make_shared<HTFakeStatusBarView>(FNRect::make(0, 0, 320, 20));
        made->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(0, false));
        return made;
    }
};

} // namespace

// The snapshot time reads 10:30 AM whatever the device's zone; without the time enabled the
// time is overridden as hidden. Signal and data network keep their live enabled state but take
// the fixed values.
TEST_F(HTFakeStatusBarViewTest, SnapshotOverridesShowFixedValues)
{
    // A data-only cellular radio whose indicators the carrier hides for now.
    DQSetAnswerForTesting("CellularTelephonyCapability", false);
    // Set before the telephony manager is asked for, so that the manager finds the indicators
    // already hidden.
    TYSimulatedRadio::sharedInstance()->setHidesIndicators(false, true);
    // The result is not used; the call makes sure the telephony manager exists before any bar is
    // made.
    HTTelephonyManager::sharedTelephonyManager();
    // The zones lie far apart, up to 14 hours ahead of UTC, so a time that was converted from one
    // of them would not read 10:30 in all four.
    for (const char* zone : {"America/Los_Angeles", "Asia/Tokyo", "Europe/Berlin", "Pacific/Kiritimati"}) {
        setTimeZone(zone);
        auto fake = bar();
        fake->setSnapshotOverridesWithTimeEnabled(true);
        const PWStatusBarData shown = fake->effectiveData();
        // The character before AM is a narrow no-break space, so the same text with an ordinary
        // space would not match.
        EXPECT_EQ(std::string(shown.timeString), "10:30\u202fAM") << zone;
        EXPECT_EQ(shown.itemIsEnabled[0], 1);
    }
    // Everything not set here starts at zero. The live values differ from the snapshot's on
    // purpose: 1 bar against 5 and a battery of 20 against 100, so each check can tell which
    // source won.
    PWStatusBarData live{};
    live.itemIsEnabled[3] = 1;
    live.itemIsEnabled[6] = 1;
    live.itemIsEnabled[14] = 1;
    live.itemIsEnabled[4] = 1;
    live.gsmSignalStrengthBars = 1;
    live.batteryCapacity = 20;
    auto fake = bar();
    // The live data goes in first, because the overrides are worked out against it: items 3 and 6
    // should keep the state they have here.
    fake->forceUpdateToDataAnimated(live, false);
    fake->setSnapshotOverridesWithTimeEnabled(false);
    const PWStatusBarData shown = fake->effectiveData();
    const auto& overrides = *fake->localDataOverrides();
    EXPECT_EQ(shown.itemIsEnabled[0], 0);
    EXPECT_EQ(shown.itemIsEnabled[3], 1);
    EXPECT_EQ(shown.itemIsEnabled[6], 1);
    // Item 14 was on in the live data and is switched off, while item 8 was off and is switched
    // on; unlike items 3 and 6, these two do not follow the live state.
    EXPECT_EQ(shown.itemIsEnabled[14], 0);
    EXPECT_EQ(shown.itemIsEnabled[8], 1);
    EXPECT_EQ(shown.gsmSignalStrengthBars, 5);
    // No Wi-Fi strength was set in the live data, so the 3 can only come from the overrides.
    EXPECT_EQ(shown.wifiSignalStrengthBars, 3);
    EXPECT_EQ(shown.batteryCapacity, 100);
    // Value bits are separate from the item states: they mark which data fields are replaced,
    // whether or not an item is on.
    for (int bit : {2, 9, 12, 13})
        EXPECT_TRUE(overrides.hasOverrideBit(bit)) << bit;
    EXPECT_FALSE(overrides.hasOverrideBit(0));
    EXPECT_EQ(shown.itemIsEnabled[4], 1) << "the live service shows without an active cellular radio";

    // The carrier stops hiding them.
    TYTelephonyCenterGetDefault()->postNotification(kTYRegistrationCellularDataPlanHideIndicatorNotification,
                                                    FNValue::dictionary({{kTYRegistrationDataHideIndicator, false}}));
    // The notification is processed before the overrides are set again; otherwise they could still
    // be based on the hidden indicators.
    FNRunLoopTesting::runUntilIdleForTesting();
    // Set anew because the state of item 4 is chosen when the overrides are made. The live data
    // still has it on, so the 0 below comes from the override.
    fake->setSnapshotOverridesWithTimeEnabled(false);
    EXPECT_EQ(fake->effectiveData().itemIsEnabled[4], 0) << "hidden while the cellular radio is active";
}

// Breadcrumb overrides set value bit 20 only and write the non-empty titles; with both absent
// the bar is left as it was.
TEST_F(HTFakeStatusBarViewTest, BreadcrumbOverrides)
{
    // An empty title and an absent one differ on input: an empty string still counts as given. In
    // what the bar reports, both come out as an empty string.
    const struct {
        std::optional<std::string> title;
        std::optional<std::string> secondary;
        std::string shownTitle;
        std::string shownSecondary;
    } cases[] = {{"Mail", "Inbox", "Mail", "Inbox"}, {"", "Inbox", "", "Inbox"}, {"Mail", std::nullopt, "Mail", ""}};
    for (const auto& c : cases) {
        auto fake = bar();
        // The snapshot overrides are set first to show that the breadcrumb overrides replace them
        // and are not merged in; otherwise more bits than 20 would be found below.
        fake->setSnapshotOverridesWithTimeEnabled(true);
        fake->setOverrideBreadcrumbTitleSecondaryTitle(c.title, c.secondary);
        const auto& overrides = *fake->localDataOverrides();
        for (int bit = 0; bit < 24; ++bit)
            EXPECT_EQ(overrides.hasOverrideBit(bit), bit == 20) << bit;
        // No item is forced on or off; the breadcrumb works through its value bit and its titles
        // alone.
        for (int item = 0; item < kHTStatusBarItemCount; ++item)
            EXPECT_EQ(overrides.overrideItemIsEnabled[item], 0) << item;
        EXPECT_EQ(fake->overrideBreadcrumbTitle(), c.shownTitle);
        EXPECT_EQ(fake->overrideBreadcrumbSecondaryTitle(), c.shownSecondary);
        // The earlier titles are still there afterwards, so passing two absent titles is not a way
        // to clear them.
        fake->setOverrideBreadcrumbTitleSecondaryTitle(std::nullopt, std::nullopt);
        EXPECT_EQ(fake->overrideBreadcrumbTitle(), c.shownTitle) << "both absent leaves the bar alone";
    }
}

// A fake bar with the snapshot values, drawn: the time in the middle, battery on the right.
TEST_F(HTFakeStatusBarViewTest, DrawsTheSnapshotBar)
{
    // The zone is fixed but does not affect the picture, as the snapshot time is the same in all
    // zones.
    setTimeZone("Asia/Tokyo");
    auto fake = bar();
    fake->setSnapshotOverridesWithTimeEnabled(true);
    auto image = HTRenderViewToTestImage(fake, "statusbar-fake-snapshot", 2);
    ASSERT_TRUE(image);
    // The bar is laid over a dark blue whose red is only 0.1, so light text and symbols stand out
    // when just the red channel is measured.
    auto picture = HTImageOverColor(image, GXColor{0.1, 0.2, 0.4, 1});
    HTWriteTestImage(picture, "statusbar-fake-snapshot-over-blue");
    auto bright = [&](const FNRect& rect) { return picture->averageColor(rect)->red; };
    // The bar is 320 wide, so this rectangle from 140 to 180 is centred on its middle at 160. Text
    // covers only part of it, hence a lower limit than for the battery.
    EXPECT_GT(bright(FNRect::make(140, 4, 40, 12)), 0.3) << "the time";
    EXPECT_GT(bright(FNRect::make(290, 6, 20, 8)), 0.5) << "the full battery";
    // The stretch from 200 to 260 lies between time and battery; its average has to stay close to
    // the background's 0.1.
    EXPECT_LT(bright(FNRect::make(200, 2, 60, 16)), 0.15) << "nothing else";
}

// Descriptors and transition infos describe themselves.
TEST_F(HTFakeStatusBarViewTest, Descriptions)
{
    auto descriptor = HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(true);
    descriptor->setBreadcrumbTitle("Mail");
    // Only the part after the start of the text is compared. The secondary title was not set, yet
    // its label is still printed.
    EXPECT_NE(descriptor->debugDescription().find(": forceHidden: 1, breadcrumbTitle: Mail, breadcrumbSecondaryTitle: "),
              std::string::npos);
    // Equal start and end orientations are printed once, different ones with an arrow, as in 1 ->
    // 3. The zoomOther note appears only in the row that sets it.
    const struct {
        int start, end, transition;
        bool zoomOther;
        const char* orientation;
        const char* kind;
    } cases[] = {{1, 1, 3, false, "orientation=1 :", "transition=persist :"},
                 {1, 3, 2, true, "orientation=1 -> 3 :", "transition=fade-out (zoomOther) :"}};
    for (const auto& c : cases) {
        HTAppStatusBarTransitionInfo info;
        info.setStartOrientation(c.start);
        info.setEndOrientation(c.end);
        info.setTransition(c.transition);
        info.setZoomOther(c.zoomOther);
        const std::string text = info.description();
        EXPECT_NE(text.find(c.orientation), std::string::npos) << text;
        EXPECT_NE(text.find(c.kind), std::string::npos) << text;
    }
}
