/*
 * Checks how an application picks its compatibility mode, launch size, status bar and launch
 * pictures, on a temporary copy of a demo device. A test calls useDevice first, which swaps the
 * device and reloads what was read from it, then application(), which writes a bundle and a
 * snapshot manifest to that device and parses the bundle. Answers are then read from
 * HTApplication, often table by table, with activation settings, stored defaults, manifest entries
 * and picture files as the inputs. The later tests replace the manifest or the bundle behind the
 * application's back and ask again. Identifiers come from a running count, so a test can name the
 * next application before it exists.
 */
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTStateSettings.h"
#include "compositing/GXImage.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDate.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKLaunchImageProvider.h"
#include "hearthfoundation/HTFLog.h"
#include "tessera/TZBitmap.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>

namespace {

// Applications on a copy of the demo phone (375 x 667) or the demo tablet (1024 x 1366), with
// static launch images of chosen sizes listed in their snapshot manifests.
class HTApplicationClassicTest : public testing::Test {
protected:
    // The environment is set through a static method and outlives the fixture, so it is taken back
    // here; otherwise the last tablet or phone choice would reach the next test.
    ~HTApplicationClassicTest() override { HTApplicationInfo::setEnvironmentForTesting(std::nullopt); }

    // Has to run before application(), which writes its files to the device made here. It may be
    // called again within a test, as the tables do for each row; applications made earlier then
    // have their files on a device that is gone.
    void useDevice(bool tablet)
    {
        // The old device goes before the new one is made, so two never exist at once.
        device_.reset();
        device_.emplace(TSDemoDevicePath(tablet ? "demo-tablet" : "demo-phone"));
        // Answers and screens are reloaded only once the new device is in place; until then they
        // would still describe the previous one.
        DQReloadAnswersForTesting();
        PWScreen::_reloadScreensForTesting();
        HTApplicationInfo::Environment environment;
        environment.isTablet = tablet;
        HTApplicationInfo::setEnvironmentForTesting(environment);
    }

    // The launch images are only listed in the manifest; no picture file is written for them. That
    // is enough for the mode and size tests, which depend on the listed sizes. Tests that need a
    // picture to be shown write one with writePicture.
    std::shared_ptr<HTApplication> application(FNValue info, const std::vector<FNSize>& launchImages = {},
                                               FNValue entries = FNValue::array())
    {
        return std::make_shared<HTApplication>(applicationInfo(std::move(info), launchImages, std::move(entries)));
    }

    // Works on its own copies of info and entries, so a table row can be passed in and used again
    // unchanged. Bundle and manifest are both written before the bundle is loaded.
    std::shared_ptr<HTApplicationInfo> applicationInfo(FNValue info, const std::vector<FNSize>& launchImages = {},
                                                       FNValue entries = FNValue::array())
    {
        // The count goes up before the identifier is formed: with count_ at 2 the next application
        // is com.example.classic3 in /Applications/Classic3.app. Tests rely on this when they
        // compute count_ + 1 for the Group of entries they build beforehand, so the increment must
        // stay the first step and happen once per application.
        const std::string id = "com.example.classic" + std::to_string(++count_);
        info.set("FCBundleIdentifier", id);
        info.set("FCBundleDisplayName", "Classic");
        const std::string bundle = "/Applications/Classic" + std::to_string(count_) + ".app";
        FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true);
        FNPropertyListSerialization::writePropertyListToFile(info, bundle + "/Info.plist", FNPropertyListFormat::XML);
        // Each size becomes one more entry after those the caller gave, in the group that bears
        // the application's identifier. All of them share the file name Default.png and differ in
        // size alone.
        for (FNSize size : launchImages)
            entries.append(FNValue::dictionary(
                {{"File", "Default.png"}, {"Group", id}, {"Width", size.width}, {"Height", size.height}}));
        FNFileManager::defaultManager()->createDirectoryAtPath(
            FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(id), true);
        // Written even when there are no entries, so an application made here starts with an empty
        // manifest and not with none.
        FNPropertyListSerialization::writePropertyListToFile(
            entries, FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(id), FNPropertyListFormat::XML);
        auto parsed = std::make_shared<HTApplicationInfo>();
        // A failed load is reported but does not stop the test, because the function has to return
        // a value and a fatal assertion needs a void one.
        EXPECT_TRUE(parsed->loadFromBundle(FNBundle::bundleWithPath(bundle)));
        return parsed;
    }

    // Empty until useDevice picks a device.
    std::optional<FNTemporaryDevice> device_;
    // Not reset by useDevice, so identifiers and bundle paths stay unique through a test, even
    // across devices.
    int count_ = 0;
};

using HTApplicationSnapshotOrderTest = HTApplicationClassicTest;

// A 375 x 667 launch image of the main scene (the id's group) with the extra attributes.
FNValue orderedEntry(const std::string& file, std::vector<std::pair<std::string, FNValue>> extra)
{
    // Leaves out the Group, which the caller has to supply, either among the extra attributes or
    // afterwards. The extras are set after the fixed keys.
    FNValue entry = FNValue::dictionary({{"File", file}, {"Width", 375}, {"Height", 667}});
    for (auto& [key, value] : extra)
        entry.set(key, std::move(value));
    return entry;
}

// Family "1" and no launch storyboard, so on the demo phone the mode hangs on the launch images
// alone: none gives mode 1, only 320 x 568 gives 2, and one of 375 x 667 gives 0.
FNValue classicPhoneInfo()
{
    return FNValue::dictionary({{"PWDeviceFamily", FNValue::array({"1"})}});
}

// Family "2", again without a launch storyboard; on the large tablet only a 1024 x 1366 launch
// image keeps it out of mode 4.
FNValue classicTabletInfo()
{
    return FNValue::dictionary({{"PWDeviceFamily", FNValue::array({"2"})}});
}

} // namespace

// The mode an application runs in, from its launch images, its launch storyboards and the
// device, and the size it launches at on the main screen.
TEST_F(HTApplicationClassicTest, ModeTable)
{
    // Naming a storyboard in Info.plist is what counts here: the bundle holds no storyboard file,
    // yet the phone application gets mode 0 on the phone and mode 3 on the tablet.
    const FNValue storyboard = FNValue::dictionary({{"PWDeviceFamily", FNValue::array({"1"})}, {"FKLaunchStoryboardName", "L"}});
    // Mode 0 is the only one that is not classic, and in those rows the launch size is the full
    // screen. In the others the size is that of the jail: a phone application without images gets
    // 320 x 480, and on the 1024 x 1366 tablet one with storyboards gets 375 x 667.
    struct Case {
        const char* what;
        bool tablet;
        FNValue info;
        std::vector<FNSize> launchImages;
        std::int32_t mode;
        FNSize size;
    } cases[] = {
        {"phone app with 320 x 568 images only", false, classicPhoneInfo(), {{320, 568}}, 2, {320, 568}},
        {"phone app with a 375 x 667 image", false, classicPhoneInfo(), {{320, 568}, {375, 667}}, 0, {375, 667}},
        {"phone app without images", false, classicPhoneInfo(), {}, 1, {320, 480}},
        {"phone app with launch storyboards", false, storyboard, {}, 0, {375, 667}},
        {"phone app on the large tablet", true, classicPhoneInfo(), {{375, 667}}, 1, {320, 480}},
        {"phone app with storyboards on the large tablet", true, storyboard, {}, 3, {375, 667}},
        {"tablet app without the large image", true, classicTabletInfo(), {{768, 1024}}, 4, {768, 1024}},
        {"tablet app with the large image", true, classicTabletInfo(), {{1024, 1366}}, 0, {1024, 1366}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useDevice(c.tablet);
        auto app = application(c.info, c.launchImages);
        // Must be asked before classicMode(): the mode is worked out on demand, and until then the
        // application is not known to be classic, whatever the answer will be. Asked again at the
        // end of the row, it is true for modes above 0 and still false for mode 0.
        EXPECT_FALSE(app->_isAlreadyKnownToBeClassic());
        EXPECT_EQ(app->classicMode(), c.mode);
        EXPECT_EQ(app->isClassic(), c.mode > 0);
        EXPECT_EQ(app->defaultLaunchingSizeForScreen(PWScreen::mainScreen()), c.size);
        EXPECT_EQ(app->_isAlreadyKnownToBeClassic(), c.mode > 0);
    }
}

// Only a phone application's non-zero override counts; mode 3 is never supported.
TEST_F(HTApplicationClassicTest, StateOverrideAndSupportedModes)
{
    useDevice(false);
    // The 375 x 667 image makes the application native, mode 0, so the 2 expected further down can
    // only come from the override.
    auto app = application(classicPhoneInfo(), {{375, 667}});
    auto settings = std::make_shared<HTActivationSettings>();
    settings->setObjectForActivationSetting(0, HTActivationSettingClassicOverride);
    app->_setActivationSettings(settings);
    EXPECT_EQ(app->classicMode(), 0);
    // The same settings object is changed and handed over again, so the second
    // _setActivationSettings has to take effect even though the pointer is the one already set.
    settings->setObjectForActivationSetting(2, HTActivationSettingClassicOverride);
    app->_setActivationSettings(settings);
    EXPECT_EQ(app->classicMode(), 2);
    EXPECT_TRUE(app->_supportsClassicMode(0));
    EXPECT_TRUE(app->_supportsClassicMode(1));
    EXPECT_FALSE(app->_supportsClassicMode(3));
    // On a tablet, a tablet application's override does not count.
    useDevice(true);
    // The settings still hold the override 2. The tablet application answers -1, which means that
    // no override counts, while the phone application on the same tablet answers 2.
    auto tablet = application(classicTabletInfo());
    tablet->_setActivationSettings(settings);
    EXPECT_EQ(tablet->_classicModeFromStateOverrides(), -1);
    auto phone = application(classicPhoneInfo());
    phone->_setActivationSettings(settings);
    EXPECT_EQ(phone->_classicModeFromStateOverrides(), 2);
}

// The jail inside given bounds: a scaled application is scaled to the bounds' width in portrait;
// a phone application on a tablet is doubled while zoomed in and kept at size when not.
TEST_F(HTApplicationClassicTest, ClassicFrameTable)
{
    // Worked rows: 414 / 320 = 1.29375, and 568 times that is 734.85, expected as 735 high with
    // its top at 82 in 900. In landscape the scale comes from the shorter side, 375 / 320. On the
    // tablet 320 x 480 doubled is 640 x 960, centred at (1024 - 640) / 2 = 192 and (1366 - 960) /
    // 2 = 203; at its own size it is centred at 352 and 443.
    struct Case {
        const char* what;
        bool tablet;
        std::vector<FNSize> launchImages;
        // With no value nothing is stored, which shows the default: zoomed in on the tablet, as
        // the first tablet row expects a scale of 2.
        std::optional<bool> zoomedIn;
        FNRect bounds;
        int orientation;
        FNRect frame;
        double scale;
    } cases[] = {
        {"scaled 320 x 568 into 414 wide", false, {{320, 568}}, std::nullopt, FNRect::make(0, 0, 414, 900), 1,
         FNRect::make(0, 82, 414, 735), 1.29375},
        {"scaled in landscape", false, {{320, 568}}, std::nullopt, FNRect::make(0, 0, 667, 375), 3,
         FNRect::make(0, 0, 667, 375), 375.0 / 320},
        {"native", false, {{375, 667}}, std::nullopt, FNRect::make(5, 5, 100, 100), 1, FNRect::make(5, 5, 100, 100), 1},
        {"phone on tablet zoomed in", true, {}, std::nullopt, FNRect::make(0, 0, 1024, 1366), 1,
         FNRect::make(192, 203, 640, 960), 2},
        {"phone on tablet not zoomed in", true, {}, false, FNRect::make(0, 0, 1024, 1366), 1,
         FNRect::make(352, 443, 320, 480), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useDevice(c.tablet);
        auto app = application(classicPhoneInfo(), c.launchImages);
        if (c.zoomedIn)
            HTApplication::setDefaultValueForKeyBundleIdentifier(*c.zoomedIn, HTClassicAppZoomedInKey, app->bundleIdentifier());
        // Starts at 0, a scale no row expects, so the native row's 1 proves that the method writes
        // the scale even when it returns the bounds as they are.
        double scale = 0;
        const FNRect frame = app->snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(c.bounds, c.orientation, &scale);
        EXPECT_EQ(frame, c.frame);
        EXPECT_NEAR(scale, c.scale, 1e-9);
        // Zooming belongs to phone applications on a tablet: the scaled applications on the phone
        // answer false although nothing is stored for them.
        EXPECT_EQ(app->classicAppZoomedIn(), c.tablet && c.zoomedIn.value_or(true));
    }
}

// A URL scheme makes the state settings count for nothing; an application in a mode that is not
// zoomed in has the default style; one whose bar is outside its jail the opaque style 1.
TEST_F(HTApplicationClassicTest, StatusBarAnswers)
{
    useDevice(false);
    auto app = application(FNValue::dictionary({{"FKLaunchStoryboardName", "L"}}));
    // Style 3 and a hidden bar are both unlike the answers expected once a URL is set, so each
    // expectation below shows whether the state settings were used.
    auto state = std::make_shared<HTStateSettings>();
    state->setObjectForStateSetting(3, HTStateSettingStatusBarStyle);
    state->setObjectForStateSetting(true, HTStateSettingStatusBarHidden);
    app->_setStateSettings(state);
    EXPECT_EQ(app->statusBarStyle(), 3);
    EXPECT_TRUE(app->statusBarHiddenForOrientation(1));
    auto activation = std::make_shared<HTActivationSettings>();
    // The scheme is the part before the colon, "maps". From here on the state settings are still
    // set but passed over: the style falls back to the default one and the bar is shown again.
    activation->setObjectForActivationSetting("maps:here", HTActivationSettingUrl);
    app->_setActivationSettings(activation);
    EXPECT_EQ(app->urlScheme(), std::optional<std::string>("maps"));
    EXPECT_EQ(app->statusBarStyle(), app->defaultStatusBarStyle());
    EXPECT_FALSE(app->statusBarHiddenForOrientation(1));
    // With the state settings passed over, the hidden answer comes from the stored default, so
    // storing true hides the bar again.
    HTApplication::setDefaultValueForKeyBundleIdentifier(true, HTDefaultStatusBarHiddenKey, app->bundleIdentifier());
    EXPECT_TRUE(app->statusBarHiddenForOrientation(1));

    auto classic = application(classicPhoneInfo());
    ASSERT_TRUE(classic->isClassic());
    EXPECT_EQ(classic->defaultStatusBarStyle(), 0);
    EXPECT_EQ(classic->statusBarStyle(), 0);
    // The phone application is made anew on the tablet, where its status bar lies outside the
    // jail. The assertion on the jail comes first because style 1 is expected for that reason
    // only.
    useDevice(true);
    auto onTablet = application(classicPhoneInfo());
    ASSERT_FALSE(onTablet->includesStatusBarInClassicJail());
    EXPECT_EQ(onTablet->statusBarStyle(), 1);
}

// The order of an application's pictures: preferred name, URL scheme, orientation, kind, scale
// (the asked one, then larger, then smaller) and the required system version (satisfied first,
// the highest satisfied one first).
TEST_F(HTApplicationSnapshotOrderTest, OrderTable)
{
    useDevice(false);
    // Has to follow useDevice, which reloads the device's answers. The version row is measured
    // against this 9.3: an entry that requires exactly 9.3 counts as satisfied, and 10.0 does not.
    // The comparison must go by number, since as text "10.0" sorts before "9.3" and would pass as
    // satisfied.
    DQSetAnswerForTesting("ProductVersion", "9.3");
    // Each row lists its entries in an order other than the expected one, so leaving them unsorted
    // fails. Asked for scale 2, the scales 1, 3, 2 come back as 2, 3, 1. Asked for the name
    // "Night", an entry without a name goes before one named "Other". Asked for orientation 2, an
    // entry for 1 goes before one for 3.
    struct Case {
        const char* what;
        std::vector<FNValue> entries;
        std::optional<std::string> imageName;
        std::optional<std::string> url;
        int orientation;
        std::vector<std::string> order;
    } cases[] = {
        {"scale", {orderedEntry("s1", {{"Scale", 1.0}}), orderedEntry("s3", {{"Scale", 3.0}}), orderedEntry("s2", {{"Scale", 2.0}})},
         std::nullopt, std::nullopt, 1, {"s2", "s3", "s1"}},
        {"version", {orderedEntry("v10", {{"RequiredOSVersion", "10.0"}}), orderedEntry("v8", {{"RequiredOSVersion", "8.0"}}),
                     orderedEntry("v92", {{"RequiredOSVersion", "9.2"}}), orderedEntry("v93", {{"RequiredOSVersion", "9.3"}})},
         std::nullopt, std::nullopt, 1, {"v93", "v92", "v8", "v10"}},
        {"name", {orderedEntry("plain", {}), orderedEntry("other", {{"Name", "Other"}}), orderedEntry("night", {{"Name", "Night"}})},
         std::string("Night"), std::nullopt, 1, {"night", "plain", "other"}},
        {"scheme", {orderedEntry("any", {}), orderedEntry("maps", {{"Scheme", "maps"}})}, std::nullopt,
         std::string("maps:here"), 1, {"maps", "any"}},
        {"orientation", {orderedEntry("land", {{"Orientation", 3}}), orderedEntry("port", {{"Orientation", 1}})}, std::nullopt,
         std::nullopt, 2, {"port", "land"}},
        {"kind", {orderedEntry("static", {{"ContentType", 2}}), orderedEntry("scene", {{"ContentType", 0}})}, std::nullopt,
         std::nullopt, 1, {"scene", "static"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FNValue entries = FNValue::array();
        for (FNValue entry : c.entries) {
            // The application does not exist yet; its identifier will use the next count, because
            // applicationInfo raises the count first. Entries of another group would not belong to
            // the main scene that is asked for below.
            entry.set("Group", "com.example.classic" + std::to_string(count_ + 1));
            entries.append(std::move(entry));
        }
        auto app = application(FNValue::dictionary({{"FKLaunchStoryboardName", "L"}}), {}, entries);
        if (c.url) {
            auto activation = std::make_shared<HTActivationSettings>();
            activation->setObjectForActivationSetting(*c.url, HTActivationSettingUrl);
            app->_setActivationSettings(activation);
        }
        // Collects bare file names. Were a path to have no slash, npos + 1 wraps to 0 and the
        // whole path is kept.
        std::vector<std::string> order;
        // Both masks are ~0u, so no kind of content and no status bar state is filtered out and
        // the order alone is tested.
        for (const auto& snapshot :
             app->snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
                 c.imageName, app->mainSceneID(), {375, 667}, 2, ~0u, ~0u, c.orientation))
            order.push_back(snapshot->path().substr(snapshot->path().rfind('/') + 1));
        EXPECT_EQ(order, c.order);
    }
}

// A stored default-image name holds until its expiration; a name stored for the URL scheme wins.
TEST_F(HTApplicationSnapshotOrderTest, StoredDefaultImageName)
{
    useDevice(false);
    auto app = application(FNValue::dictionary({{"FKLaunchStoryboardName", "L"}}));
    const std::string id = app->bundleIdentifier();
    HTApplication::setDefaultValueForKeyBundleIdentifier("Foo", HTDefaultPNGNameKey, id);
    EXPECT_EQ(app->_defaultPNGNameUsingFallbacksForSceneID(id), std::optional<std::string>("Foo"));
    // Ten seconds in the past, so the stored name no longer counts. It is passed over and not
    // erased: once the expiration is moved into the future below, "Foo" is answered again without
    // being stored a second time.
    HTApplication::setDefaultValueForKeyBundleIdentifier(FNDate::now().timeIntervalSinceReferenceDate - 10,
                                                         kHTDefaultPNGExpirationAbsoluteTimeKey, id);
    EXPECT_FALSE(app->_defaultPNGNameUsingFallbacksForSceneID(id));
    HTApplication::setDefaultValueForKeyBundleIdentifier(FNDate::now().timeIntervalSinceReferenceDate + 60,
                                                         kHTDefaultPNGExpirationAbsoluteTimeKey, id);
    EXPECT_EQ(app->_defaultPNGNameUsingFallbacksForSceneID(id), std::optional<std::string>("Foo"));
    auto activation = std::make_shared<HTActivationSettings>();
    // Placed above a stored name that is valid at this point, so the answer shows that the
    // activation goes first. The name comes back with its extension; dropping it is the work of
    // _normalizeSnapshotName.
    activation->setObjectForActivationSetting("Default.png", HTActivationSettingLaunchImageName);
    app->_setActivationSettings(activation);
    // Logging is switched on before the capture starts, and off again at the end, as the switch is
    // not tied to this test's objects.
    HTFSetLogEnabledForTesting(true);
    FNLogCapture log;
    EXPECT_EQ(app->_defaultPNGNameUsingFallbacksForSceneID(id), std::optional<std::string>("Default.png"));
    EXPECT_TRUE(log.contains("default image name Default.png calculated from activation settings"));
    HTFSetLogEnabledForTesting(false);
}

namespace {

// An application whose launch images are named after the scene's kind of content.
class HTComposingApplication : public HTApplication {
public:
    using HTApplication::HTApplication;
    // Gives the same name for any scene. The URL's part is added by the caller of this method:
    // "Compose" with mailto:someone becomes "Compose-mailto", and without a URL the name is not
    // used at all, so the stored one is taken.
    std::optional<std::string> _defaultImageNameForSceneID(const std::string&) const override { return std::string("Compose"); }
};

// A description without PWDeviceFamily; the extra keys are set last.
FNValue storyboardInfo(std::vector<std::pair<std::string, FNValue>> extra = {})
{
    FNValue info = FNValue::dictionary({{"FKLaunchStoryboardName", "L"}});
    for (auto& [key, value] : extra)
        info.set(key, std::move(value));
    return info;
}

// Writes a plain picture of the size at scale 2 into the application's snapshot folder.
// The launch image's pixel colour and width, "none" without one.
std::string launchImageOf(HTApplication& app, FNSize size)
{
    // The mask 1u << 1 lets through content type 1 alone, the generated launch images, so a
    // scene's picture or a static launch image can't be mistaken for the result. Only the first
    // picture found is looked at.
    const auto found = app.snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
        std::nullopt, app.mainSceneID(), size, 2, 1u << 1, ~0u, 1);
    if (found.empty() || !found.front()->imageForInterfaceOrientation(1))
        return "none";
    const auto image = found.front()->imageForInterfaceOrientation(1);
    // One corner pixel is enough because the pictures in these tests are of one colour. A written
    // picture for 375 points reads "336699ff 750", and one the service draws reads "ffffffff 750",
    // so the text tells both the origin and the size.
    return FNFormat("%08x %zu", image->pixelAt(0, 0), image->width());
}

// Width and height are in pixels, and the picture is marked as scale 2, so a 375 x 667 scene needs
// 750 x 1334. A failed write ends this helper only; the calling test goes on with the failure
// recorded.
void writePicture(const std::string& bundleIdentifier, const std::string& file, std::size_t width, std::size_t height)
{
    auto pixels = TZBitmap::create(width, height);
    pixels->fillRect(FNRect::make(0, 0, double(width), double(height)), 0x336699ff);
    ASSERT_TRUE(pixels->sharedImage(2)->writePNGToFile(
        FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(bundleIdentifier) + "/" + file));
}

} // namespace

// Saves a generated launch image of the size, a picture at scale 2 named "Saved.png", through a
// manifest of the application's own.
bool saveGeneratedLaunchImage(HTApplication& app, FNSize size)
{
    const std::string id = app.bundleIdentifier();
    // A manifest object separate from the one the application holds, so the application can learn
    // of the new entry only by noticing the change to what is stored.
    FKApplicationSnapshotManifest service(id);
    auto snapshot = service.createSnapshotWithGroupID(app.mainSceneID());
    snapshot->setReferenceSize(size);
    snapshot->setContentType(FKApplicationSnapshot::kContentTypeGeneratedLaunchImage);
    // The picture is on the device before the snapshot is saved under its path, so the entry never
    // names a file that is not there yet.
    writePicture(id, "Saved.png", std::size_t(size.width * 2), std::size_t(size.height * 2));
    return service.saveSnapshotAtPathWithContext(
        snapshot, FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(id) + "/Saved.png", nullptr);
}

// Where a scene's launch-image name comes from, first found: the activation, the search domain the
// URL came from, a subclass's name qualified by the URL, the name stored at suspension; an
// application that prefers its saved snapshots takes the stored one whatever else names one.
TEST_F(HTApplicationSnapshotOrderTest, DefaultImageNameSources)
{
    useDevice(false);
    // Maps a search domain's number, as text, to a launch image name. The URL's
    // searchResultDomain=7 finds "Found"; 8 has no entry, and the search falls through to the
    // stored name.
    const FNValue search = FNValue::dictionary({{"7", FNValue::dictionary({{"DefaultImage", "Found"}})}});
    const FNValue prefers = FNValue::dictionary({{"HTApplicationType", "System"}, {"HTPrefersSavedSnapshots", true}});
    // Rows give several sources at once to show which one wins: "Night" from the activation beats
    // "Stored", yet loses to it for an application that prefers saved snapshots. Such an
    // application gets no name when nothing is stored, even with "Night" at hand.
    struct Case {
        const char* what;
        FNValue info;
        bool composing;
        std::optional<std::string> launchImageName;
        std::optional<std::string> url;
        std::optional<std::string> stored;
        std::optional<std::string> name;
        const char* source;
    } cases[] = {
        {"activation", storyboardInfo(), false, "Night", std::nullopt, "Stored", "Night", "activation settings"},
        {"search domain", storyboardInfo({{"LMSearchDomainLaunchInfo", search}}), false, std::nullopt,
         "notes://open?q=x&searchResultDomain=7", std::nullopt, "Found", "search domain launch info"},
        {"other search domain", storyboardInfo({{"LMSearchDomainLaunchInfo", search}}), false, std::nullopt,
         "notes://open?searchResultDomain=8", "Stored", "Stored", "suspension settings"},
        {"url", storyboardInfo(), true, std::nullopt, "mailto:someone", std::nullopt, "Compose-mailto", "url settings"},
        {"url without a URL", storyboardInfo(), true, std::nullopt, std::nullopt, "Stored", "Stored", "suspension settings"},
        {"prefers saved", prefers, false, "Night", std::nullopt, "Stored", "Stored", "suspension settings"},
        {"prefers saved, none stored", prefers, false, "Night", std::nullopt, std::nullopt, std::nullopt, nullptr},
    };
    HTFSetLogEnabledForTesting(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto info = applicationInfo(c.info);
        std::shared_ptr<HTApplication> app =
            c.composing ? std::make_shared<HTComposingApplication>(info) : std::make_shared<HTApplication>(info);
        auto activation = std::make_shared<HTActivationSettings>();
        if (c.launchImageName)
            activation->setObjectForActivationSetting(*c.launchImageName, HTActivationSettingLaunchImageName);
        if (c.url)
            activation->setObjectForActivationSetting(*c.url, HTActivationSettingUrl);
        app->_setActivationSettings(activation);
        if (c.stored)
            HTApplication::setDefaultValueForKeyBundleIdentifier(*c.stored, HTDefaultPNGNameKey, app->bundleIdentifier());
        // A capture of its own for each row, so a line logged for an earlier row cannot satisfy
        // this one.
        FNLogCapture log;
        EXPECT_EQ(app->_defaultPNGNameUsingFallbacksForSceneID(app->mainSceneID()), c.name);
        // The row without a source has no name either, so this check also keeps *c.name from
        // reading an empty optional.
        if (c.source) {
            EXPECT_TRUE(log.contains(FNFormat("default image name %@ calculated from %@", *c.name, c.source)));
        }
    }
    HTFSetLogEnabledForTesting(false);
}

// The default launch image goes by no name: for an application with launch storyboards its
// storyboard's, for any other "Default".
TEST_F(HTApplicationSnapshotOrderTest, NormalizedNames)
{
    useDevice(false);
    auto storyboard = application(storyboardInfo());
    auto plain = application(classicPhoneInfo());
    // The extension is dropped in what is returned: "Night.png" becomes "Night". What counts as
    // the default differs: "L.png" is no name for the storyboard application, for which
    // "Default.png" is a name like any other, while the plain one treats "Default" with or without
    // extension as no name.
    struct Case {
        std::shared_ptr<HTApplication> app;
        std::optional<std::string> name;
        std::optional<std::string> normalized;
    } cases[] = {
        {storyboard, "L.png", std::nullopt},      {storyboard, "Default.png", "Default"}, {storyboard, "Night.png", "Night"},
        {plain, "Default.png", std::nullopt},     {plain, "Default", std::nullopt},       {plain, "Night.png", "Night"},
        {plain, std::string(), std::nullopt},     {plain, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.app->_normalizeSnapshotName(c.name), c.normalized) << c.name.value_or("(none)");
}

// The best picture is its asked-for variant when that can be shown, else the picture itself; one
// that cannot be shown gives way to the next.
TEST_F(HTApplicationSnapshotOrderTest, BestSnapshotTakesAValidVariant)
{
    useDevice(false);
    // The manifest is the same in each row; only the files present differ. With Small.png absent
    // the choice is Scene.png itself and not the next entry, and Older.png is reached only when
    // Scene.png cannot be shown either.
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::optional<std::string> variantID;
        std::string chosen;
    } cases[] = {
        {"variant", {"Scene.png", "Small.png"}, "downscaled", "Small.png"},
        {"variant missing", {"Scene.png"}, "downscaled", "Scene.png"},
        {"no variant asked", {"Scene.png", "Small.png"}, std::nullopt, "Scene.png"},
        {"picture missing", {"Older.png"}, "downscaled", "Older.png"},
        {"nothing", {}, "downscaled", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = "com.example.classic" + std::to_string(count_ + 1);
        // Scene.png has the asked scale of 2 and so goes before Older.png at scale 1. Its variant
        // is a second file named inside the same entry, not an entry of its own.
        FNValue entries = FNValue::array(
            {orderedEntry("Scene.png", {{"Group", id}, {"ContentType", 0}, {"Scale", 2.0}, {"Variants", FNValue::dictionary({{"downscaled", "Small.png"}})}}),
             orderedEntry("Older.png", {{"Group", id}, {"ContentType", 0}, {"Scale", 1.0}})});
        auto app = application(storyboardInfo(), {}, entries);
        for (const auto& file : c.files)
            writePicture(id, file, 750, 1334);
        // The mask 1 admits content type 0 alone, the kind of both entries, so no launch image
        // drawn by the service can stand in when nothing can be shown.
        auto best = app->bestSnapshotWithImageNameSceneIDVariantIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
            std::nullopt, id, c.variantID, 2, {375, 667}, 1, ~0u, 1);
        EXPECT_EQ(best ? best->filename() : std::string(), c.chosen);
    }
}

// With nothing stored, an application with launch storyboards gets a launch image the service
// draws, when launch images are asked for and the service answers within 2 s; it is not kept.
TEST_F(HTApplicationSnapshotOrderTest, FallbackLaunchImageWithinTheTimeOut)
{
    useDevice(false);
    // The mask has one bit per content type: 6 admits types 1 and 2, 2 admits only the generated
    // type 1, and 4 only type 2, for which nothing is drawn. The limit includes its end: an answer
    // after exactly 2.0 s is taken, one after 2.5 s is not.
    struct Case {
        const char* what;
        bool storyboard;
        std::uint32_t mask;
        double generationTime;
        bool generated;
    } cases[] = {
        {"generated", true, 6, 0, true},
        {"just in time", true, 2, 2.0, true},
        {"too slow", true, 6, 2.5, false},
        {"static images only", true, 4, 0, false},
        {"no storyboard", false, 6, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The provider is shared by the whole process, so the time is set for each row and put
        // back to 0 after the loop.
        FKLaunchImageProvider::sharedInstance()->setGenerationTime(c.generationTime);
        auto app = application(c.storyboard ? storyboardInfo() : classicPhoneInfo());
        FNLogCapture log;
        const auto found = app->snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
            std::nullopt, app->mainSceneID(), {375, 667}, 2, c.mask, ~0u, 1);
        ASSERT_EQ(found.size(), c.generated ? 1u : 0u);
        // Holds for the rows with a picture too: the drawn launch image is handed out without
        // becoming an entry of the manifest.
        EXPECT_TRUE(app->_snapshotManifest()->allSnapshots().empty());
        // The message is for a service that was asked and took too long. Rows that never call for
        // a drawn image, because of the mask or the absent storyboard, must not log it.
        EXPECT_EQ(log.contains("not generated within 2.0 s"), c.storyboard && c.generationTime > 2);
        if (!c.generated)
            continue;
        const auto& launchImage = found.front();
        EXPECT_EQ(launchImage->contentType(), 1);
        EXPECT_EQ(launchImage->referenceSize(), (FNSize{375, 667}));
        // At scale 2 the 375 points make the 750 pixels checked below, and (375, 667) is the
        // middle of the 750 x 1334 picture.
        EXPECT_EQ(launchImage->imageScale(), 2);
        ASSERT_TRUE(launchImage->isValid());
        EXPECT_EQ(launchImage->imageForInterfaceOrientation(1)->width(), 750u);
        EXPECT_EQ(launchImage->imageForInterfaceOrientation(1)->pixelAt(375, 667), 0xffffffffu);
    }
    FKLaunchImageProvider::sharedInstance()->setGenerationTime(0);
}

// The launch image a fetch falls back to follows all it is drawn from, however often it is asked:
// a generated launch image stored later (written by another process, or saved through another
// manifest), a request of another size, a manifest removed or damaged (logged at every fetch), and
// the bundle reinstalled without its launch storyboard and with it again.
TEST_F(HTApplicationSnapshotOrderTest, FallbackLaunchImageFollowsWhatItIsDrawnFrom)
{
    useDevice(false);
    auto app = application(storyboardInfo());
    const std::string id = app->bundleIdentifier();
    // application() has just used the current count, so this is the folder of the bundle it wrote;
    // reinstalling later writes to the same place.
    const std::string bundle = "/Applications/Classic" + std::to_string(count_) + ".app";
    const std::string manifestPath = FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(id);
    // Holds app by reference, so once reinstall puts a new application there, the same call asks
    // the new one.
    const auto launchImage = [&](FNSize size) { return launchImageOf(*app, size); };
    // Replaces the whole manifest with a single entry, written straight to the file and past the
    // manifest class. An entry stored for one size therefore removes the one for the other size.
    const auto storeLaunchImage = [&](FNSize size) {
        writePicture(id, "Stored.png", std::size_t(size.width * 2), std::size_t(size.height * 2));
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
            FNValue::array({FNValue::dictionary({{"File", "Stored.png"}, {"Group", app->mainSceneID()}, {"Width", size.width},
                                                 {"Height", size.height}, {"ContentType", 1}})}),
            manifestPath, FNPropertyListFormat::XML));
    };
    const std::string drawn = "ffffffff 750", stored = "336699ff 750";

    EXPECT_EQ(launchImage({375, 667}), drawn);
    // Asked twice on purpose: the second answer may come from something remembered, and the store
    // that follows must still be noticed.
    EXPECT_EQ(launchImage({375, 667}), drawn);
    // Written by another process: the same length as the next one, so only the contents tell.
    storeLaunchImage({375, 667});
    EXPECT_EQ(launchImage({375, 667}), stored);
    // The stored entry is for 375 x 667 and does not serve this size, so a picture is drawn: 320
    // points at scale 2 are 640 pixels, in white.
    EXPECT_EQ(launchImage({320, 568}), "ffffffff 640");
    EXPECT_EQ(launchImage({320, 568}), "ffffffff 640");
    storeLaunchImage({320, 568});
    EXPECT_EQ(launchImage({320, 568}), "336699ff 640");
    // The manifest now lists only 320 x 568, so this size is drawn again although Stored.png is
    // still in the folder.
    EXPECT_EQ(launchImage({375, 667}), drawn);

    // Saved through another manifest of the application.
    ASSERT_TRUE(saveGeneratedLaunchImage(*app, {375, 667}));
    EXPECT_EQ(launchImage({375, 667}), stored);

    // Only the manifest goes; Saved.png stays behind. A picture without an entry does not count,
    // so the launch image is drawn again.
    ASSERT_TRUE(FNFileManager::defaultManager()->removeItemAtPath(manifestPath));
    EXPECT_EQ(launchImage({375, 667}), drawn);
    // A damaged manifest says so at every fetch.
    ASSERT_TRUE(FNDataWriteToFile(FNData{'d', 'a', 'm', 'a', 'g', 'e', 'd'}, manifestPath));
    // Each fetch has its own capture, so the second must log the message anew. The damage still
    // does not keep the launch image from being drawn.
    for (int fetch = 0; fetch < 2; ++fetch) {
        FNLogCapture log;
        EXPECT_EQ(launchImage({375, 667}), drawn);
        EXPECT_TRUE(log.contains("could not be read")) << fetch;
    }

    // Reinstalled without its launch storyboard, then with it again.
    const auto reinstall = [&](const FNValue& info) {
        FNValue withIdentity = info;
        withIdentity.set("FCBundleIdentifier", id);
        withIdentity.set("FCBundleDisplayName", "Classic");
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(withIdentity, bundle + "/Info.plist", FNPropertyListFormat::XML));
        auto parsed = std::make_shared<HTApplicationInfo>();
        ASSERT_TRUE(parsed->loadFromBundle(FNBundle::bundleWithPath(bundle)));
        app = std::make_shared<HTApplication>(parsed);
    };
    // The damaged manifest is removed first, so the answers below depend on the bundle alone:
    // "none" without a launch storyboard, and a drawn picture once it names one again.
    ASSERT_TRUE(FNFileManager::defaultManager()->removeItemAtPath(manifestPath));
    reinstall(classicPhoneInfo());
    EXPECT_EQ(launchImage({375, 667}), "none");
    reinstall(storyboardInfo());
    EXPECT_EQ(launchImage({375, 667}), drawn);
}

// A manifest this process wrote answers taps without being read again, but only while the file is
// byte for byte what it wrote: another writer's manifest of the same size and modification time,
// which now holds a launch image of the asked size, is read and shown.
TEST_F(HTApplicationSnapshotOrderTest, LaunchImageNotTakenFromAnotherWritersLookalikeManifest)
{
    useDevice(false);
    auto app = application(storyboardInfo());
    const std::string id = app->bundleIdentifier();
    const std::string manifestPath = FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(id);
    const auto launchImage = [&](FNSize size) { return launchImageOf(*app, size); };
    // Makes this process the last writer of the manifest, with one entry for 320 x 568.
    ASSERT_TRUE(saveGeneratedLaunchImage(*app, {320, 568}));
    // No entry has this size yet, so the picture is drawn, twice. The point of the test is that
    // this answer must not survive the replacement of the manifest below.
    EXPECT_EQ(launchImage({375, 667}), "ffffffff 750");
    EXPECT_EQ(launchImage({375, 667}), "ffffffff 750");
    EXPECT_EQ(launchImage({320, 568}), "336699ff 640");

    const auto ours = FNDataWithContentsOfFile(manifestPath);
    ASSERT_TRUE(ours);
    const auto stamp = FNFileManager::defaultManager()->modificationDateForPath(manifestPath);
    ASSERT_TRUE(stamp);
    auto entries = FNPropertyListSerialization::propertyListWithData(*ours);
    // The forged manifest is made from this single entry; with more entries the sizes would no
    // longer match.
    ASSERT_TRUE(entries && entries->asArray() && entries->asArray()->size() == 1u);
    FNValue entry = entries->asArray()->front();
    // Set as doubles: the size of the encoded list has to stay the same, and another type of
    // number could be encoded in a different length. The assertion on both sizes below confirms
    // it.
    entry.set("Width", 375.0);
    entry.set("Height", 667.0);
    // A new picture under a name of the same length keeps the manifest's size.
    std::string file = entry["File"].stringValue();
    ASSERT_FALSE(file.empty());
    // Changes one letter and keeps the length: "Saved.png" would become "xaved.png", and a name
    // that already starts with x gets y, so the new name differs in either case.
    file[0] = file[0] == 'x' ? 'y' : 'x';
    entry.set("File", file);
    const auto theirs = FNPropertyListSerialization::dataWithPropertyList(FNValue::array({entry}), FNPropertyListFormat::Binary);
    ASSERT_TRUE(theirs);
    ASSERT_EQ(theirs->size(), ours->size());
    // Same size but different bytes, which is the very situation under test; were the bytes equal,
    // the test would prove nothing.
    ASSERT_NE(*theirs, *ours);
    writePicture(id, file, 750, 1334);
    ASSERT_TRUE(FNDataWriteToFile(*theirs, manifestPath));
    // utimensat works on the host's file system, so it needs the host's path and not the path on
    // the device.
    const auto host = FNDevice::hostPath(manifestPath);
    ASSERT_TRUE(host);
    const double seconds = stamp->timeIntervalSince1970();
    timespec times[2];
    for (auto& time : times) {
        // Splits the time into whole seconds and the rest in nanoseconds: 1000.25 gives 1000 and
        // 250000000. Rounding down keeps the nanoseconds from being negative even for a time
        // before 1970, where -0.25 gives -1 and 750000000.
        time.tv_sec = static_cast<time_t>(std::floor(seconds));
        time.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    }
    // Must come after the write, which moves the modification time itself. Access and modification
    // time are both set to the old stamp.
    ASSERT_EQ(utimensat(AT_FDCWD, host->c_str(), times, 0), 0);
    // Confirms that the stamp survived the conversion. With a different time the change could be
    // noticed from that alone, and the contents would not be put to the test.
    ASSERT_EQ(FNFileManager::defaultManager()->modificationDateForPath(manifestPath), stamp);
    EXPECT_EQ(launchImage({375, 667}), "336699ff 750");
    EXPECT_EQ(launchImage({375, 667}), "336699ff 750");
}

// An application that is not running shows its last picture only with state the toolkit finds it
// can restore; a launch from a shortcut item or another device never does.
TEST_F(HTApplicationSnapshotOrderTest, SavedPictureOnlyWithRestorableState)
{
    useDevice(false);
    // The damaged archive lacks its closing dict tag and cannot be parsed; the empty one can, but
    // holds nothing to restore. The last two rows have good state and are refused only because of
    // where the launch came from.
    struct Case {
        const char* what;
        std::optional<std::string> archive;
        // 0 means that no such setting is made for the row.
        GWSettingKey launchedFrom;
        bool restorable;
    } cases[] = {
        {"no archive", std::nullopt, 0, false},
        {"state", "<dict><key>Page</key><integer>3</integer></dict>", 0, true},
        {"empty state", "<dict/>", 0, false},
        {"damaged archive", "<dict><key>Page</key>", 0, false},
        {"from a shortcut item", "<dict><key>Page</key><integer>3</integer></dict>", HTActivationSettingFromShortcutItem, false},
        {"from another device", "<dict><key>Page</key><integer>3</integer></dict>", HTActivationSettingFromCarryover, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = "com.example.classic" + std::to_string(count_ + 1);
        // Both entries fit in size and scale, and a scene's picture (type 0) goes before a static
        // launch image (type 2). Launch.png is therefore shown only when the scene's picture is
        // ruled out.
        auto app = application(storyboardInfo(), {},
                               FNValue::array({orderedEntry("Scene.png", {{"Group", id}, {"ContentType", 0}, {"Scale", 2.0}}),
                                               orderedEntry("Launch.png", {{"Group", id}, {"ContentType", 2}, {"Scale", 2.0}})}));
        // Both files exist in each row, so a picture that could not be shown is never the reason
        // for the choice.
        writePicture(id, "Scene.png", 750, 1334);
        writePicture(id, "Launch.png", 750, 1334);
        // The rule under test applies to applications that are not running, and the archive below
        // is written inside the sandbox, so both are settled first.
        ASSERT_FALSE(app->isRunning());
        ASSERT_FALSE(app->sandboxPath().empty());
        // The table holds just the body of the property list; the header and the plist element are
        // added here. Without an archive no file is written at all.
        if (c.archive)
            device_->write(app->sandboxPath() + "/Library/Restoration/State.plist",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + *c.archive + "</plist>\n");
        if (c.launchedFrom) {
            auto activation = std::make_shared<HTActivationSettings>();
            activation->setFlagForActivationSetting(GWSettingFlagYes, c.launchedFrom);
            app->_setActivationSettings(activation);
        }
        EXPECT_EQ(app->_shouldUseSnapshotForAppLaunchIfPossible(), c.restorable);
        auto shown = app->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(std::nullopt, id, {375, 667}, 2, 0);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->filename(), c.restorable ? "Scene.png" : "Launch.png");
    }
}

// Only an application that asks to draw under the car's status bar, and only on the car screen.
TEST_F(HTApplicationClassicTest, JailDisabledOnlyOnTheCarScreen)
{
    useDevice(false);
    FNValue description = *FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist", nullptr, nullptr);
    FNValue screens = description["Screens"];
    // The car screen is appended to the list of screens, which is then put back into the
    // description, so the phone's own screen stays and can be compared with it.
    screens.append(FNValue::dictionary({{"Identifier", "car"}, {"Width", 800}, {"Height", 480}, {"Scale", 2.0}}));
    description.set("Screens", screens);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(description, "/device.plist", FNPropertyListFormat::XML));
    // useDevice has already loaded the screens, so they are loaded again once the changed
    // description is written.
    PWScreen::_reloadScreensForTesting();
    // Without a car screen the calls below would pass a null one, for which false is expected, and
    // the check on the jailed application would pass for the wrong reason.
    ASSERT_TRUE(PWScreen::_carScreen());
    auto underBar = application(storyboardInfo({{"PWApplicationShouldDisableScreenJail", true}}));
    // Differs from the other application only in lacking the key, so the last check shows that the
    // car screen alone does not lift the jail.
    auto jailed = application(storyboardInfo());
    EXPECT_TRUE(underBar->disablesJailForScreen(PWScreen::_carScreen()));
    EXPECT_FALSE(underBar->disablesJailForScreen(PWScreen::mainScreen()));
    EXPECT_FALSE(underBar->disablesJailForScreen(nullptr));
    EXPECT_FALSE(jailed->disablesJailForScreen(PWScreen::_carScreen()));
}
