#include "car/HTAurigaIconController.h"
#include "car/HTAurigaIconModelApplicationDataSource.h"
#include "car/HTAurigaIconViews.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "caraccessory/AQExternalDevice.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "homescreen/icons/HTIconImageView.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "car/HTAurigaFolderController.h"
#include "car/HTAurigaIconContentView.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWStatusBar.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWImage.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/root/HTIconContentView.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTemporaryDevice.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWPressInjector.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "testsupport/TSParamName.h"
#include "toolkit/PWTouchInjector.h"

#include "statusbar/HTMainStatusBarStateProvider.h"
#include "car/HTAurigaStatusBarStateProvider.h"
#include "telephonyui/TJStatusBarManager.h"
#include "car/HTAurigaStatusBarViewController.h"

#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kHTAurigaHomeMusic = "com.varnel.Music";
constexpr const char* kHTAurigaHomeMaps = "com.varnel.Maps";
constexpr const char* kHTAurigaHomeTrails = "com.example.trailmap";

// The demo phone, unlocked, with nine applications that play audio in the car (Maps also runs
// full screen there) and the demo car's accessory; the car's display is plugged in by the test.
class HTAurigaHomeScreenTest : public HTShellTestCase {
protected:
    void bootPhone(const std::optional<std::vector<std::string>>& customOrder = std::nullopt, FNValue carIcon = FNValue())
    {
        FNValue description = HTDeviceDescriptionWithDemoCarAccessory();
        if (!carIcon.isNull()) {
            FNValue accessory = description["CarAccessory"];
            for (const auto& [key, value] : *carIcon.asDictionary())
                accessory.set(key, value);
            description.set("CarAccessory", accessory);
        }
        HTDescribeDevice(description);
        for (const char* name : {"Calculator", "Calendar", "Clock", "Headlines", "Music", "Notes", "Puzzler", "Trails"})
            writePlist(std::string("/Applications/") + name + ".app/Entitlements.plist",
                       FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
        writePlist("/Applications/Maps.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
        if (customOrder) {
            FNValue::Array order;
            for (const auto& identifier : *customOrder)
                order.push_back(FNValue(identifier));
            writePlist("/home/Library/Hearth/CarDisplayIconState.plist",
                       FNValue::dictionary({{"iconOrder", FNValue(order)}}));
        }
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
    void plugIn()
    {
        HTPlugInCarDisplay();
        runTransitions();
    }
    static std::shared_ptr<HTAurigaScreenController> car()
    {
        auto manager = HTAurigaScreenManager::sharedInstance();
        return manager ? manager->currentScreenController() : nullptr;
    }
    static std::shared_ptr<HTAurigaIconController> home() { return car() ? car()->iconController() : nullptr; }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    // The leaf identifiers of each page of the car home screen.
    static std::vector<std::vector<std::string>> pages()
    {
        std::vector<std::vector<std::string>> result;
        for (const auto& list : home()->rootFolder()->lists()) {
            std::vector<std::string> page;
            for (const auto& icon : list->icons())
                page.push_back(icon->leafIdentifier().value_or("?"));
            result.push_back(page);
        }
        return result;
    }
    // A finger taps the icon where the car screen shows it.
    void tapIcon(const std::string& identifier)
    {
        auto icon = home()->leafIconForIdentifier(identifier);
        ASSERT_TRUE(icon) << identifier;
        auto path = home()->rootFolder()->indexPathForIcon(icon);
        ASSERT_TRUE(path);
        home()->rootFolderView()->setCurrentPageIndexAnimated(long(path->indexAtPosition(0)), false);
        car()->iconWindow()->layoutIfNeeded();
        auto view = home()->iconViewMap()->mappedIconViewForIcon(icon);
        ASSERT_TRUE(view) << identifier << " has no view on the car screen";
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        PWTouchInjector(PWScreen::_carScreen()).tapAtPoint(FNPoint{frame.midX(), frame.midY()});
    }
};

} // namespace

// The car home screen lists the car's applications in the custom order, 8 a page, and the two
// launcher icons; the order file is read again when the order changes.
TEST_F(HTAurigaHomeScreenTest, CustomOrderEightAPage)
{
    bootPhone(std::vector<std::string>{kHTAurigaHomeTrails, kHTAurigaHomeMusic, "com.varnel.Phone", kHTAurigaHomeMaps});
    plugIn();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    ASSERT_TRUE(home());
    ASSERT_TRUE(home()->isLoaded());
    EXPECT_EQ(car()->iconWindow()->rootViewController(), home());

    const auto shown = pages();
    ASSERT_EQ(shown.size(), 2u) << "nine applications and two launcher icons";
    std::size_t total = 0;
    for (const auto& page : shown) {
        EXPECT_LE(page.size(), 8u);
        total += page.size();
    }
    EXPECT_EQ(shown[0].size(), 8u);
    EXPECT_EQ(total, 11u);
    // The stored order first; the phone application, which cannot run in the car, is not there.
    ASSERT_GE(shown[0].size(), 3u);
    EXPECT_EQ(shown[0][0], kHTAurigaHomeTrails);
    EXPECT_EQ(shown[0][1], kHTAurigaHomeMusic);
    EXPECT_EQ(shown[0][2], kHTAurigaHomeMaps);
    EXPECT_FALSE(home()->leafIconForIdentifier("com.varnel.Phone"));
    EXPECT_FALSE(home()->leafIconForIdentifier("com.varnel.Messages"));
    EXPECT_TRUE(home()->leafIconForIdentifier(kHTAurigaNowPlayingIconIdentifier));
    EXPECT_TRUE(home()->leafIconForIdentifier(kHTAurigaOEMIconIdentifier)) << "the demo car shows its own icon";
    EXPECT_EQ(home()->rootFolderView()->iconListViewCount(), 2u);

    ASSERT_TRUE(HTAurigaIconModelApplicationDataSource::setCustomIconOrder(
        std::vector<std::string>{kHTAurigaHomeMaps, kHTAurigaHomeTrails}));
    runUntilIdle();
    EXPECT_EQ(pages()[0][0], kHTAurigaHomeMaps);
    EXPECT_EQ(pages()[0][1], kHTAurigaHomeTrails);

    // No order: the file goes and the default car layout (by name here) comes back.
    ASSERT_TRUE(HTAurigaIconModelApplicationDataSource::setCustomIconOrder(std::nullopt));
    runUntilIdle();
    EXPECT_FALSE(FNFileManager::defaultManager()->fileExistsAtPath("/home/Library/Hearth/CarDisplayIconState.plist"));
    EXPECT_EQ(pages()[0][0], "com.varnel.calculator");
}

// A damaged order file is logged and left alone; the car home screen shows the default layout.
TEST_F(HTAurigaHomeScreenTest, DamagedOrderFileIsLeftAlone)
{
    HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
    const std::string path = "/home/Library/Hearth/CarDisplayIconState.plist";
    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath("/home/Library/Hearth", true));
    const std::string garbage = "<plist><dict><key>iconOrder";
    ASSERT_TRUE(FNDataWriteToFile(FNData(garbage.begin(), garbage.end()), path));
    FNLogCapture log;
    bootPhone();
    plugIn();
    ASSERT_TRUE(home());
    EXPECT_TRUE(log.contains("cannot be read"));
    EXPECT_EQ(pages()[0][0], "com.varnel.calculator");
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(path));
}

namespace {

struct HTAurigaStoredOrderCase {
    const char* name;
    FNValue stored;
    std::vector<std::string> firstIcons;
};

class HTAurigaStoredOrderTest : public HTAurigaHomeScreenTest, public testing::WithParamInterface<HTAurigaStoredOrderCase> {};

} // namespace

// A stored order that holds no list reads as none and is kept; a list's non-identifiers are skipped.
TEST_P(HTAurigaStoredOrderTest, ReadsOnlyIdentifierLists)
{
    const std::string path = "/home/Library/Hearth/CarDisplayIconState.plist";
    HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
    writePlist(path, GetParam().stored);
    bootPhone();
    plugIn();
    ASSERT_TRUE(home());
    const auto shown = pages();
    const auto& expected = GetParam().firstIcons;
    ASSERT_FALSE(shown.empty());
    ASSERT_GE(shown[0].size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(shown[0].begin(), shown[0].begin() + long(expected.size())), expected);
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(path));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HTAurigaStoredOrderTest,
    testing::Values(HTAurigaStoredOrderCase{"String", FNValue::dictionary({{"iconOrder", "x"}}), {"com.varnel.calculator"}},
                    HTAurigaStoredOrderCase{"NoOrderKey", FNValue::dictionary({{"order", FNValue::array({kHTAurigaHomeMaps})}}),
                                            {"com.varnel.calculator"}},
                    HTAurigaStoredOrderCase{"ListRoot", FNValue::array({kHTAurigaHomeMaps}), {"com.varnel.calculator"}},
                    HTAurigaStoredOrderCase{"MixedList",
                                            FNValue::dictionary({{"iconOrder", FNValue::array({7, kHTAurigaHomeMaps, true, kHTAurigaHomeTrails})}}),
                                            {kHTAurigaHomeMaps, kHTAurigaHomeTrails}}),
    [](const testing::TestParamInfo<HTAurigaStoredOrderCase>& info) { return std::string(info.param.name); });

// Without a stored order every car application is still there, with the now-playing and the car's
// own launcher icons; the car's own icon hands the screen to the car.
TEST_F(HTAurigaHomeScreenTest, LauncherIcons)
{
    bootPhone();
    plugIn();
    ASSERT_TRUE(home());
    std::size_t total = 0;
    for (const auto& page : pages())
        total += page.size();
    EXPECT_EQ(total, 11u);
    auto nowPlaying = home()->leafIconForIdentifier(kHTAurigaNowPlayingIconIdentifier);
    ASSERT_TRUE(nowPlaying);
    EXPECT_EQ(nowPlaying->displayName(), "Now Playing");
    // Without a label from the car, its own icon is named from the car table.
    EXPECT_EQ(home()->leafIconForIdentifier(kHTAurigaOEMIconIdentifier)->displayName(), "Car");
    EXPECT_TRUE(nowPlaying->badgeNumberOrString().isNull());
    EXPECT_FALSE(nowPlaying->isUninstallSupported());

    const std::size_t carUIRequests = AQExternalDevice::connectedCarDevice()->recorder().callsNamed("requestCarUI").size();
    tapIcon(kHTAurigaOEMIconIdentifier);
    runTransitions();
    EXPECT_EQ(AQExternalDevice::connectedCarDevice()->recorder().callsNamed("requestCarUI").size(), carUIRequests + 1);
}

namespace {

struct HTAurigaHomeScreenShell : HTAurigaHomeScreenTest {
    void TestBody() override {}
    using HTAurigaHomeScreenTest::bootPhone;
    using HTAurigaHomeScreenTest::car;
    using HTAurigaHomeScreenTest::home;
    using HTAurigaHomeScreenTest::plugIn;
    using HTAurigaHomeScreenTest::runTransitions;
    using HTAurigaHomeScreenTest::tapIcon;
};

} // namespace

// Handing the screen to the car from its own icon leaves nothing of the car session behind once
// the shell ends.
TEST(HTAurigaHomeScreenTeardownTest, CarIconTapLeavesNoSessionBehind)
{
    std::vector<std::pair<const char*, std::weak_ptr<void>>> made;
    {
        HTAurigaHomeScreenShell shell;
        shell.bootPhone();
        shell.plugIn();
        ASSERT_TRUE(shell.home());
        shell.tapIcon(kHTAurigaOEMIconIdentifier);
        shell.runTransitions();
        ASSERT_FALSE(AQExternalDevice::connectedCarDevice()->phoneOwnsScreen());
        auto car = shell.car();
        ASSERT_TRUE(car);
        made = {{"screen controller", car},
                {"icon controller", car->iconController()},
                {"icon window", car->iconWindow()},
                {"session configuration", car->sessionConfiguration()},
                {"accessory", car->sessionConfiguration()->device()},
                {"car screen", car->sessionConfiguration()->screen()}};
    }
    FNTemporaryDevice scratch;
    FNProcessState::resetForTesting();
    FNProcessState::releaseRetired();
    for (const auto& [name, object] : made)
        EXPECT_TRUE(object.expired()) << "the car's " << name << " outlived the shell";
}

// A finger on a car icon launches its application from the car; the car home screen, drawn.
TEST_F(HTAurigaHomeScreenTest, TapLaunchesTheApplication)
{
    bootPhone(std::vector<std::string>{kHTAurigaHomeMaps, kHTAurigaHomeMusic});
    plugIn();
    ASSERT_TRUE(home());
    car()->iconWindow()->layoutIfNeeded();
    // The whole car screen: the status bar strip beside the first page of icons.
    auto image = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-home-screen");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), int(800 * PWScreen::_carScreen()->scale()));
    // The labels keep their own white on the black screen: a band through the first row's names.
    EXPECT_GT(HTLightestLightnessInRect(*image, {{100, 160}, {600, 16}}), 0.8);

    tapIcon(kHTAurigaHomeMaps);
    runTransitions();
    EXPECT_TRUE(app(kHTAurigaHomeMaps)->isRunning());
    EXPECT_FALSE(app(kHTAurigaHomeMusic)->isRunning());
}

// An application still being terminated launches 1.0 s after the tap; a tap on another icon
// meanwhile replaces that launch.
TEST_F(HTAurigaHomeScreenTest, TerminatingApplicationLaunchesOneSecondLater)
{
    bootPhone(std::vector<std::string>{kHTAurigaHomeMaps, kHTAurigaHomeMusic, kHTAurigaHomeTrails});
    plugIn();
    ASSERT_TRUE(home());
    app(kHTAurigaHomeMaps)->_terminationAssertionAdded();
    tapIcon(kHTAurigaHomeMaps);
    EXPECT_EQ(home()->launchingIcon(), home()->leafIconForIdentifier(kHTAurigaHomeMaps));
    advance(0.9);
    runUntilIdle();
    EXPECT_FALSE(app(kHTAurigaHomeMaps)->isRunning());
    app(kHTAurigaHomeMaps)->_terminationAssertionRemoved();
    advance(0.1);
    runTransitions();
    EXPECT_TRUE(app(kHTAurigaHomeMaps)->isRunning());
    // Maps now fills the car screen: the car's home key brings the icons back.
    HTPressCarButton(0x223);
    runTransitions();

    app(kHTAurigaHomeTrails)->_terminationAssertionAdded();
    tapIcon(kHTAurigaHomeTrails);
    advance(0.5);
    tapIcon(kHTAurigaHomeMusic);
    EXPECT_FALSE(home()->launchingIcon());
    app(kHTAurigaHomeTrails)->_terminationAssertionRemoved();
    advance(1.0);
    runTransitions();
    EXPECT_FALSE(app(kHTAurigaHomeTrails)->isRunning());
    EXPECT_TRUE(app(kHTAurigaHomeMusic)->isRunning());
}

// Two quick taps while the workspace is busy leave only the second launch queued.
TEST_F(HTAurigaHomeScreenTest, SecondTapReplacesTheQueuedLaunch)
{
    bootPhone(std::vector<std::string>{kHTAurigaHomeMaps, kHTAurigaHomeTrails});
    plugIn();
    ASSERT_TRUE(home());
    auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("test");
    tapIcon(kHTAurigaHomeTrails);
    tapIcon(kHTAurigaHomeMaps);
    lock->relinquish();
    runTransitions();
    EXPECT_TRUE(app(kHTAurigaHomeMaps)->isRunning());
    EXPECT_FALSE(app(kHTAurigaHomeTrails)->isRunning());
}

// The car's back button on its home screen goes to the car's own interface.
TEST_F(HTAurigaHomeScreenTest, BackPressGoesToTheCar)
{
    bootPhone();
    plugIn();
    ASSERT_TRUE(home());
    auto device = AQExternalDevice::connectedCarDevice();
    const std::size_t before = device->recorder().callsNamed("requestCarUIForURL").size();
    // The car status bar is in front; the press goes on to the window with the car's focus.
    ASSERT_TRUE(PWPressInjector(PWScreen::_carScreen()).pressButton(kHTAurigaBackPressType));
    runUntilIdle();
    const auto calls = device->recorder().callsNamed("requestCarUIForURL");
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().arguments[0], FNValue("oem:back"));
}

namespace {

// What the car offers for its own icon (each image's pixel side against the expected one, and
// whether it is a finished picture), what its icon then shows in the middle, and which offer's
// white glyph shows there.
struct HTAurigaVehicleIconCase {
    const char* name;
    std::vector<std::pair<int, bool>> offered;
    GXColor centre;
    std::optional<int> glyph;
};

class HTAurigaVehicleIconTest : public HTAurigaHomeScreenTest, public testing::WithParamInterface<HTAurigaVehicleIconCase> {};

constexpr GXColor kHTAurigaTestGraphite{0x36 / 255.0, 0x3E / 255.0, 0x47 / 255.0, 1};
constexpr GXColor kHTAurigaTestWhite{1, 1, 1, 1};
constexpr GXColor kHTAurigaTestRed{1, 0, 0, 1};

bool HTAurigaTestColorsNear(const GXColor& a, const GXColor& b)
{
    return std::abs(a.red - b.red) < 0.1 && std::abs(a.green - b.green) < 0.1 && std::abs(a.blue - b.blue) < 0.1 &&
           std::abs(a.alpha - b.alpha) < 0.1;
}

} // namespace

// The car's own icon takes the car's label and, of the images it offers, the one closest to the
// car format's size, growing toward it: a plain glyph goes white over the graphite canvas, no
// larger than 52 points; a finished picture fills the icon; without one the canvas alone shows.
// Every way the icon is the car format's size and cut to the icon shape, its corners clear.
TEST_P(HTAurigaVehicleIconTest, VehicleIconFromTheCar)
{
    const auto& c = GetParam();
    const double scale = PWScreen::_carScreen() ? PWScreen::_carScreen()->scale() : 1;
    const int expected = int(HTIconImageVisibleBoundsForFormat(kHTIconImageFormatCarDisplay).size.width * scale);
    ASSERT_GT(expected, 40);
    FNValue::Array offers;
    for (const auto& [side, prerendered] : c.offered) {
        auto context = std::make_shared<GXContext>(FNSize{double(expected + side), double(expected + side)}, 1.0);
        context->fill(prerendered ? kHTAurigaTestRed : GXColor{0.1, 0.2, 0.3, 1});
        offers.push_back(FNValue::dictionary({{"Prerendered", prerendered}, {"PixelWidth", expected + side},
                                              {"PixelHeight", expected + side}, {"ImageData", FNValue(context->takeImage()->pngData())}}));
    }
    offers.push_back(FNValue("not an image"));
    bootPhone(std::nullopt, FNValue::dictionary({{"OEMIconLabel", "Roadster"}, {"OEMIcons", FNValue(offers)}}));
    plugIn();
    ASSERT_TRUE(home());
    auto vehicle = home()->leafIconForIdentifier(kHTAurigaOEMIconIdentifier);
    ASSERT_TRUE(vehicle);
    EXPECT_EQ(vehicle->displayName(), "Roadster");
    ASSERT_EQ(AQExternalDevice::connectedCarDevice()->OEMIcons().size(), c.offered.size()) << "the entry that is no image is left out";
    auto bitmap = PWImageDisplayBitmap(home()->iconImageWithFormat(vehicle, kHTIconImageFormatCarDisplay));
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->pixelWidth(), expected);
    ASSERT_EQ(bitmap->pixelHeight(), expected);
    EXPECT_LT(bitmap->pixelAt(0, 0).alpha, 0.1) << "cut to the icon shape";
    const int middle = expected / 2;
    EXPECT_TRUE(HTAurigaTestColorsNear(bitmap->pixelAt(middle, middle), c.centre));
    if (c.glyph) {
        // The glyph at its own size, no larger than 52 points.
        const int half = int(std::min((expected + *c.glyph) / scale, 52.0) * scale / 2);
        EXPECT_TRUE(HTAurigaTestColorsNear(bitmap->pixelAt(middle + half - 2, middle), kHTAurigaTestWhite)) << "inside the glyph";
        EXPECT_FALSE(HTAurigaTestColorsNear(bitmap->pixelAt(middle + half + 2, middle), kHTAurigaTestWhite)) << "past the glyph";
    }
    HTWriteTestImage(bitmap, std::string("car-vehicle-icon-") + TSParamNameFromText(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Offers, HTAurigaVehicleIconTest,
    testing::Values(HTAurigaVehicleIconCase{"larger glyph capped", {{-40, false}, {-20, false}, {60, false}}, kHTAurigaTestWhite, 60},
                    HTAurigaVehicleIconCase{"smaller glyph at its size", {{-40, false}, {-30, false}}, kHTAurigaTestWhite, -30},
                    HTAurigaVehicleIconCase{"finished picture", {{-20, false}, {-30, true}}, kHTAurigaTestRed, std::nullopt},
                    HTAurigaVehicleIconCase{"nothing offered", {}, kHTAurigaTestGraphite, std::nullopt}),
    TSParamName());

// The now-playing launcher icon is its canvas, red with a white note, at the car format's size in
// the icon shape.
TEST_F(HTAurigaHomeScreenTest, NowPlayingIconIsItsCanvas)
{
    bootPhone();
    plugIn();
    ASSERT_TRUE(home());
    auto icon = home()->leafIconForIdentifier(kHTAurigaNowPlayingIconIdentifier);
    ASSERT_TRUE(icon);
    auto bitmap = PWImageDisplayBitmap(home()->iconImageWithFormat(icon, kHTIconImageFormatCarDisplay));
    ASSERT_TRUE(bitmap);
    EXPECT_LT(bitmap->pixelAt(0, 0).alpha, 0.1);
    const GXColor corner = bitmap->pixelAt(bitmap->pixelWidth() / 6, bitmap->pixelHeight() / 6);
    EXPECT_GT(corner.red, 0.8);
    EXPECT_LT(corner.green, 0.5);
    EXPECT_GT(bitmap->pixelAt(bitmap->pixelWidth() * 22 / 60, bitmap->pixelHeight() * 42 / 60).green, 0.9) << "the note";
    auto screen = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-launcher-icons");
    ASSERT_TRUE(screen);
}

// Which of the car's own icon images is used for the expected size.
TEST(HTAurigaIconControllerOEMImage, BestCandidateTable)
{
    auto plain = [](double side) { return HTAurigaOEMIconCandidate{false, FNSize{side, side}}; };
    auto prerendered = [](double side) { return HTAurigaOEMIconCandidate{true, FNSize{side, side}}; };
    struct Case {
        const char* name;
        std::vector<HTAurigaOEMIconCandidate> candidates;
        std::optional<std::size_t> expected;
    };
    const FNSize expected{120, 120};
    for (const Case& c : {
             Case{"80, 120, 180 for 120 pick 120", {plain(80), plain(120), plain(180)}, 1},
             Case{"180, 120, 80 for 120 pick 120", {plain(180), plain(120), plain(80)}, 1},
             Case{"80 and 100 grow to 100", {plain(80), plain(100)}, 1},
             Case{"only larger ones shrink toward 120", {plain(300), plain(180)}, 1},
             Case{"a prerendered one wins over any other", {plain(120), prerendered(80), plain(120)}, 1},
             Case{"none", {}, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HTAurigaIconController::bestOEMIconIndex(c.candidates, expected), c.expected);
    }
}

// Car icon views lay out with the car's metrics while the phone's keep the home screen's: 24
// points wider and 21 taller, the image inside the padding and the label 4 points under it. The
// Calendar's car image shows its day, and the car status bar's time stands above its battery

// The car's status-bar record: only the time, signal, data network and battery items stay on
// (the battery only over a wireless link), and the time carries no day-half marker; with the
// optimal-cell default the car shows full signal on the fastest network.
TEST_F(HTAurigaHomeScreenTest, CarStatusBarRecord)
{
    bootPhone();
    for (const bool optimal : {false, true}) {
        SCOPED_TRACE(optimal ? "optimal cell data" : "the phone's cell data");
        HTDefaults::localDefaults()->statusBarDefaults()->setShowOptimalCellDataForAutocast(optimal);
        auto display = HTPlugInCarDisplay();
        runTransitions();
        ASSERT_TRUE(car());
        auto provider = car()->statusBarController()->statusBarStateProvider();
        ASSERT_TRUE(provider);
        HTStatusBarData main{};
        HTMainStatusBarStateProvider::sharedInstance()->getStatusBarData(&main);
        HTStatusBarData data{};
        provider->getStatusBarData(&data);
        for (int item = 0; item < kHTStatusBarItemCount; ++item) {
            SCOPED_TRACE(item);
            if (item == kHTStatusBarItemDataNetwork && optimal)
                EXPECT_TRUE(data.itemIsEnabled[item]);
            else if (item == kHTStatusBarItemTime || item == kHTStatusBarItemSignalStrength || item == kHTStatusBarItemDataNetwork)
                EXPECT_EQ(data.itemIsEnabled[item], main.itemIsEnabled[item]);
            else if (item == kHTStatusBarItemBattery)
                EXPECT_EQ(bool(data.itemIsEnabled[item]), main.itemIsEnabled[item] && car()->sessionConfiguration()->isConnectedWirelessly());
            else
                EXPECT_FALSE(data.itemIsEnabled[item]);
        }
        EXPECT_EQ(data.dataNetworkType, optimal ? 4u : main.dataNetworkType);
        EXPECT_EQ(data.gsmSignalStrengthBars, optimal ? 5 : main.gsmSignalStrengthBars);
        const std::string phoneTime(main.timeString);
        const std::string carTime(data.timeString);
        ASSERT_FALSE(carTime.empty());
        EXPECT_NE(phoneTime.find("M"), std::string::npos) << "the demo phone keeps a 12-hour clock: " << phoneTime;
        EXPECT_EQ(carTime.find("M"), std::string::npos) << carTime;
        EXPECT_EQ(phoneTime.rfind(carTime, 0), 0u) << "the same time: " << phoneTime << " / " << carTime;
        // The car's own bar draws that record, and keeps to it when the phone's clock posts again.
        const auto& bar = car()->statusBarController()->statusBarView();
        ASSERT_TRUE(bar);
        EXPECT_EQ(std::string(bar->effectiveData().timeString), carTime);
        advance(60);
        runUntilIdle();
        provider->getStatusBarData(&data);
        EXPECT_EQ(std::string(bar->effectiveData().timeString), std::string(data.timeString));
        EXPECT_EQ(std::string(bar->effectiveData().timeString).find("M"), std::string::npos);
        EXPECT_EQ(bar->effectiveData().dataNetworkType, data.dataNetworkType);
        if (!optimal) {
            ASSERT_TRUE(HTWriteTestImage(HTImageOverColor(HTRenderViewToTestImage(bar, "car-status-bar-time-raw", 2), GXColor{0, 0, 0, 1}),
                                         "car-status-bar-time"));
        }
        SHDisplayManager::sharedInstance()->disconnectDisplay(display);
        runTransitions();
    }
    HTDefaults::localDefaults()->statusBarDefaults()->setShowOptimalCellDataForAutocast(false);
}

namespace {

// Counts the car status bar's notes of a new double-height text, by style.
class HTAurigaCallTextObserver : public PWStatusBarStateObserver {
public:
    void statusBarStateProviderDidPostStatusBarDataWithActions(PWStatusBarStateProvider&, const PWStatusBarData&, std::uint32_t) override {}
    void statusBarStateProviderDidChangeDoubleHeightStatusStringForStyle(PWStatusBarStateProvider&, long style) override
    {
        styles.push_back(style);
    }
    std::vector<long> styles;
};

} // namespace

// The car's in-call bar (style 402) carries the telephony interface's short call text, told once
// per new text; other styles have none. The zarnet item shows only on an internal install with its
// default set and a touch car.
TEST_F(HTAurigaHomeScreenTest, CarStatusBarCallTextAndZarnet)
{
    HTDescribeDevice(HTDeviceDescriptionAnswering(HTDeviceDescriptionWithDemoCarAccessoryReportingItsScreen(), "InternalBuild", FNValue(true)));
    boot();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    TJStatusBarManager::sharedInstance()->simulateAbbreviatedStatusBarString("0:41");
    for (const bool zarnet : {false, true}) {
        SCOPED_TRACE(zarnet ? "zarnet default on" : "zarnet default off");
        HTDefaults::localDefaults()->statusBarDefaults()->setShowTapToZarnetForAutocast(zarnet);
        auto display = HTPlugInCarDisplay();
        runTransitions();
        ASSERT_TRUE(car());
        auto provider = car()->statusBarController()->statusBarStateProvider();
        ASSERT_TRUE(provider);
        const bool touch = (car()->sessionConfiguration()->interactionAffordances() &
                            (HTAurigaInteractionAffordanceTouchButton | HTAurigaInteractionAffordanceTouchGesture)) != 0;
        EXPECT_EQ(provider->showTapToZarnet(), zarnet && touch);
        HTStatusBarData data{};
        provider->getStatusBarData(&data);
        EXPECT_EQ(bool(data.itemIsEnabled[kHTStatusBarItemZarnet]), zarnet && touch);

        EXPECT_EQ(provider->doubleHeightStatusStringForStyle(HTAurigaStatusBarStateProvider::kInCallStyle), "0:41")
            << "the text in force when the car came";
        EXPECT_FALSE(provider->doubleHeightStatusStringForStyle(400));
        auto observer = std::make_shared<HTAurigaCallTextObserver>();
        provider->addStatusBarStateObserver(observer);
        TJStatusBarManager::sharedInstance()->simulateAbbreviatedStatusBarString("0:42");
        EXPECT_EQ(provider->doubleHeightStatusStringForStyle(HTAurigaStatusBarStateProvider::kInCallStyle), "0:42");
        EXPECT_EQ(observer->styles, std::vector<long>{HTAurigaStatusBarStateProvider::kInCallStyle});
        TJStatusBarManager::sharedInstance()->simulateAbbreviatedStatusBarString("0:42");
        EXPECT_EQ(observer->styles.size(), 1u) << "the same text is not told again";
        TJStatusBarManager::sharedInstance()->simulateAbbreviatedStatusBarString(std::nullopt);
        EXPECT_FALSE(provider->doubleHeightStatusStringForStyle(HTAurigaStatusBarStateProvider::kInCallStyle)) << "the call ended";
        EXPECT_EQ(observer->styles.size(), 2u);
        provider->removeStatusBarStateObserver(observer);
        TJStatusBarManager::sharedInstance()->simulateAbbreviatedStatusBarString("0:41");
        SHDisplayManager::sharedInstance()->disconnectDisplay(display);
        runTransitions();
    }
    HTDefaults::localDefaults()->statusBarDefaults()->setShowTapToZarnetForAutocast(false);
}

// inside the strip.
TEST_F(HTAurigaHomeScreenTest, CarMetricsCalendarAndStatusBar)
{
    bootPhone(std::vector<std::string>{kHTAurigaHomeMaps, "com.varnel.calendar"});
    plugIn();
    ASSERT_TRUE(home());
    car()->iconWindow()->layoutIfNeeded();
    auto maps = home()->iconViewMap()->mappedIconViewForIcon(home()->leafIconForIdentifier(kHTAurigaHomeMaps));
    ASSERT_TRUE(std::dynamic_pointer_cast<HTAurigaIconView>(maps));
    const FNSize plain = HTIconView::defaultIconSize();
    EXPECT_EQ(maps->bounds().size, HTAurigaIconView::defaultIconSize());
    EXPECT_EQ(HTAurigaIconView::defaultIconSize().width,
              HTIconImageVisibleSizeForFormat(kHTIconImageFormatCarDisplay).width + 24);
    EXPECT_EQ(maps->iconImageView()->frame().origin, HTAurigaIconView::_rectForLayoutMetric(0).origin);
    ASSERT_TRUE(maps->labelView());
    EXPECT_GE(maps->labelView()->frame().minY(), HTAurigaIconView::_rectForLayoutMetric(1).maxY() + 4 - 1);
    EXPECT_EQ(std::make_shared<HTIconView>()->bounds().size, plain) << "a phone icon view keeps the home screen's metrics";
    EXPECT_NE(plain, HTAurigaIconView::defaultIconSize());

    // The day is drawn on the Calendar's car image: dark pixels in its middle.
    auto calendar = home()->leafIconForIdentifier("com.varnel.calendar");
    ASSERT_TRUE(calendar);
    auto bitmap = PWImageDisplayBitmap(calendar->getIconImage(kHTIconImageFormatCarDisplay));
    ASSERT_TRUE(bitmap);
    int dark = 0;
    for (int y = bitmap->pixelHeight() / 3; y < bitmap->pixelHeight() * 2 / 3; ++y)
        for (int x = bitmap->pixelWidth() / 3; x < bitmap->pixelWidth() * 2 / 3; ++x)
            if (bitmap->pixelAt(x, y).red < 0.5)
                ++dark;
    EXPECT_GT(dark, 0) << "not a blank face";

    auto bar = car()->statusBarController()->statusBarView();
    ASSERT_TRUE(bar);
    bar->layoutIfNeeded();
    const FNRect time = bar->timeView()->frame();
    EXPECT_GT(time.height(), 0);
    EXPECT_GE(time.minX(), 0);
    EXPECT_LE(time.maxX(), bar->bounds().width()) << "the time stays inside the strip";
    EXPECT_LT(time.maxY(), 60) << "at the top, above the battery";
}

// The car home screen's root folder controller shows car pages and hands the car's controls on
// to its pages (arrows for touch buttons) and to a folder opened inside it; a
// full-screen override strategy spreads the folder view over the status-bar strip while the
// pages stay where they are, and taking it away puts the view back.
TEST_F(HTAurigaHomeScreenTest, RootFolderControllerAndOverrideStrategy)
{
    bootPhone(std::vector<std::string>{kHTAurigaHomeMaps, kHTAurigaHomeMusic});
    plugIn();
    ASSERT_TRUE(home());
    auto root = home()->rootFolderController();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->aurigaContentView(), home()->rootFolderView());
    EXPECT_EQ(root->interactionAffordances(), car()->sessionConfiguration()->interactionAffordances());
    struct Case {
        std::uint32_t affordances;
        bool knob, touch, arrows;
    };
    for (const Case& c : {Case{1, true, false, false}, Case{2, false, true, true}, Case{4, false, true, false}, Case{5, true, true, false}}) {
        SCOPED_TRACE(c.affordances);
        root->setInteractionAffordances(c.affordances);
        EXPECT_EQ(root->supportsKnobEvents(), c.knob);
        EXPECT_EQ(root->supportsTouchEvents(), c.touch);
        EXPECT_EQ(home()->rootFolderView()->isButtonUXEnabled(), c.arrows);
    }
    for (std::size_t page = 0; page < home()->rootFolderView()->iconListViewCount(); ++page)
        EXPECT_TRUE(std::dynamic_pointer_cast<HTAurigaRootIconListView>(home()->rootFolderView()->iconListViewAtIndex(long(page))));

    auto inner = HTAurigaFolderController::makeWithContext(home()->rootFolder(), 1, home()->iconViewMap(),
                                                           std::dynamic_pointer_cast<FNObject>(car()->sessionConfiguration()));
    root->setInnerFolderController(inner);
    EXPECT_EQ(inner->interactionAffordances(), root->interactionAffordances());
    root->setInnerFolderController(nullptr);

    car()->iconWindow()->layoutIfNeeded();
    auto content = home()->iconsView();
    const FNRect atRest = home()->rootFolderView()->frame();
    EXPECT_EQ(atRest, content->bounds());
    auto page = home()->rootFolderView()->iconListViewAtIndex(0);
    ASSERT_TRUE(page);
    const FNRect pageOnScreen = page->convertRectToView(page->bounds(), content.get());
    auto strategy = std::make_shared<HTAurigaIconLayoutOverrideStrategy>(*car()->sessionConfiguration());
    content->setIconLayoutOverrideStrategy(strategy);
    EXPECT_EQ(home()->rootFolderView()->iconLayoutOverrideStrategy(), strategy);
    EXPECT_EQ(home()->rootFolderView()->frame(),
              FNRect::make(atRest.minX() - 44, atRest.minY(), atRest.width() + 44, atRest.height()))
        << "the strip is on the left";
    home()->rootFolderView()->layoutIfNeeded();
    EXPECT_EQ(page->convertRectToView(page->bounds(), content.get()), pageOnScreen) << "the page stays where it was";
    content->setIconLayoutOverrideStrategy(nullptr);
    EXPECT_EQ(home()->rootFolderView()->frame(), atRest);
    EXPECT_FALSE(home()->rootFolderView()->iconLayoutOverrideStrategy());
}
