#include "animations/HTAnimationTestCase.h"
#include "support/HTSnapshotManifest.h"

#include "animations/HTClippedZoomView.h"
#include "animations/HTFullscreenZoomView.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTStateSettings.h"
#include "compositing/LYLayer.h"
#include "core/HTUIController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKLaunchImageProvider.h"
#include "framekeep/FKStatusBarSettings.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshotView.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "tessera/TZBitmap.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Zoom views of applications made on a copy of a demo device: applications from information
// written into it, their launch images and snapshots in the snapshot service's folders.
class HTZoomViewFactoryTest : public HTAnimationTestCase {
protected:
    HTZoomViewFactoryTest() { useDevice("demo-phone", false); }
    ~HTZoomViewFactoryTest() override { HTApplicationInfo::setEnvironmentForTesting(std::nullopt); }

    void useDevice(const std::string& name, bool tablet)
    {
        device_.reset();
        device_.emplace(TSDemoDevicePath(name));
        DQReloadAnswersForTesting();
        PWScreen::_reloadScreensForTesting();
        HTApplicationInfo::Environment environment;
        environment.isTablet = tablet;
        HTApplicationInfo::setEnvironmentForTesting(environment);
    }

    // An application of that information; a phone application that uses launch storyboards
    // unless the information says otherwise.
    std::shared_ptr<HTApplication> application(FNValue info = FNValue::dictionary())
    {
        if (!info.contains("FCBundleIdentifier"))
            info.set("FCBundleIdentifier", "com.example.zoom" + std::to_string(++count_));
        const std::string bundle = "/Applications/Zoom" + std::to_string(count_) + ".app";
        FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true);
        FNPropertyListSerialization::writePropertyListToFile(info, bundle + "/Info.plist", FNPropertyListFormat::XML);
        auto parsed = std::make_shared<HTApplicationInfo>();
        EXPECT_TRUE(parsed->loadFromBundle(FNBundle::bundleWithPath(bundle)));
        return std::make_shared<HTApplication>(parsed);
    }
    std::shared_ptr<HTApplication> storyboardApplication()
    {
        return application(FNValue::dictionary({{"FKLaunchStoryboardName", "Launch"}}));
    }

    // A snapshot of the size whose one image is a 120 x 120 picture.
    static std::shared_ptr<FKApplicationSnapshot> snapshot(FNSize size, int orientation = 1)
    {
        auto made = std::make_shared<FKApplicationSnapshot>(size, orientation, 2.0);
        auto pixels = TZBitmap::create(120, 120);
        pixels->fillRect(FNRect::make(0, 0, 120, 120), 0x808080ff);
        made->setImageForInterfaceOrientation(pixels, orientation);
        made->setStatusBarSettings(std::make_shared<FKStatusBarSettings>(0, false));
        return made;
    }

    static void writeManifest(const std::string& bundleIdentifier, const FNValue& entries)
    {
        HTWriteSnapshotManifest(bundleIdentifier, entries);
    }

    static std::shared_ptr<HTAppViewStatusBarDescriptor> descriptor(bool forcedHidden)
    {
        return HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(forcedHidden);
    }

    // Every view below the view, depth first.
    static void walk(const std::shared_ptr<PWView>& view, const std::function<void(const std::shared_ptr<PWView>&)>& body)
    {
        body(view);
        for (const auto& subview : view->subviews())
            walk(subview, body);
    }
    template <typename T> static std::vector<std::shared_ptr<T>> find(const std::shared_ptr<PWView>& view)
    {
        std::vector<std::shared_ptr<T>> found;
        walk(view, [&found](const std::shared_ptr<PWView>& each) {
            if (auto typed = std::dynamic_pointer_cast<T>(each))
                found.push_back(typed);
        });
        return found;
    }

    std::optional<FNTemporaryDevice> device_;
    int count_ = 0;
};

// Without a snapshot the picture is black at the snapshot's size; a snapshot of another size is
// refused as a programming error.
TEST_F(HTZoomViewFactoryTest, NoSnapshotIsBlackAndAWrongSizeIsRefused)
{
    auto app = storyboardApplication();
    auto screen = PWScreen::mainScreen();
    auto black = HTUIController::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
        app, screen, 1, nullptr, {375, 667}, nullptr, false);
    ASSERT_TRUE(black);
    EXPECT_EQ(black->frame(), FNRect::make(0, 0, 375, 667));
    ASSERT_TRUE(black->backgroundColor());
    EXPECT_FALSE(std::dynamic_pointer_cast<HTFullscreenZoomView>(black));
    try {
        HTUIController::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
            app, screen, 1, snapshot({320, 568}), {375, 667}, nullptr, false);
        ADD_FAILURE() << "a snapshot of another size was taken";
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_STREQ(exception.what(),
                     "Invalid parameter not satisfying: !snapshot || GXSizeEqualToSize([snapshot referenceSize], snapshotSize)");
    }
}

// A native application's snapshot fills the screen with its fake status bar on top; a
// forced-hidden descriptor draws none; the picture takes the landscape snapshot's orientation
// when asked for a portrait one. A legacy application's opaque bar stands on black and makes
// the picture one group; a translucent bar does not.
TEST_F(HTZoomViewFactoryTest, NativeSnapshotWithFakeStatusBar)
{
    auto app = storyboardApplication();
    ASSERT_FALSE(app->isClassic());
    ASSERT_FALSE(app->usesLegacyStatusBar());
    auto legacy = application(FNValue::dictionary({{"FKLaunchStoryboardName", "Launch"}, {"FCBundleSDKVersion", "6.0"}}));
    ASSERT_TRUE(legacy->usesLegacyStatusBar());
    auto screen = PWScreen::mainScreen();
    struct Case {
        bool legacy;
        bool forcedHidden;
        int asked;
        int snapshotOrientation;
        std::size_t bars;
        int barOrientation;
    } cases[] = {{false, false, 1, 1, 1, 1}, {false, true, 1, 1, 0, 0}, {false, false, 2, 1, 1, 2},
                 {false, false, 1, 3, 1, 3}, {true, false, 1, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked * 10 + c.snapshotOrientation + (c.forcedHidden ? 100 : 0) + (c.legacy ? 1000 : 0));
        auto app = c.legacy ? legacy : storyboardApplication();
        auto view = HTUIController::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
            app, screen, c.asked, snapshot({375, 667}, c.snapshotOrientation), {375, 667}, descriptor(c.forcedHidden), false);
        auto zoom = std::dynamic_pointer_cast<HTFullscreenZoomView>(view);
        ASSERT_TRUE(zoom);
        EXPECT_EQ(zoom->frame(), FNRect::make(0, 0, 375, 667));
        EXPECT_FALSE(zoom->hasBlackBackground());
        auto images = find<PWImageView>(zoom);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0]->frame(), FNRect::make(0, 0, 375, 667));
        auto bars = find<HTFakeStatusBarView>(zoom);
        ASSERT_EQ(bars.size(), c.bars);
        if (c.bars) {
            EXPECT_EQ(bars[0]->orientation(), c.barOrientation);
            EXPECT_EQ(bars[0]->styleRequest()->style(), c.legacy ? 1 : 0);
        }
        EXPECT_EQ(zoom->layer()->allowsGroupOpacity(), c.legacy);
        // The legacy bar's black stands in front of the picture, under the fake bar.
        std::size_t blacks = 0;
        for (const auto& subview : zoom->subviews())
            if (subview->backgroundColor() && subview->frame() == FNRect::make(0, 0, 375, 20))
                ++blacks;
        EXPECT_EQ(blacks, c.legacy ? 1u : 0u);
    }
}

// A snapshot's picture is known to be opaque (so nothing under it is drawn) only when the
// snapshot is opaque and none of its pixels lets through; a see-through one stands on black.
TEST_F(HTZoomViewFactoryTest, ASnapshotPictureIsKnownOpaqueOnlyWhenItIs)
{
    auto screen = PWScreen::mainScreen();
    struct Case {
        const char* name;
        bool snapshotOpaque;
        std::uint32_t corner;
        bool knownOpaque;
        bool black;
    } cases[] = {{"opaque pixels", true, 0x808080ff, true, false},
                 {"a clear corner", true, 0x00000000, false, true},
                 {"a translucent application's", false, 0x808080ff, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = snapshot({375, 667});
        made->setImageOpaque(c.snapshotOpaque);
        made->imageForInterfaceOrientation(1)->setPixel(0, 0, c.corner);
        auto zoom = std::dynamic_pointer_cast<HTFullscreenZoomView>(
            HTUIController::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
                storyboardApplication(), screen, 1, made, {375, 667}, descriptor(true), false));
        ASSERT_TRUE(zoom);
        auto images = find<PWImageView>(zoom);
        ASSERT_EQ(images.size(), 1u);
        const auto& shown = images[0]->layer()->contents();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->isOpaque(), c.knownOpaque);
        EXPECT_EQ(zoom->hasBlackBackground(), c.black);
    }
}

// A classic application on the phone sits in its jail, scaled to the screen's width, with black
// around it; its content and its bar are mapped into the jail and the bar drawn at the jail's scale.
TEST_F(HTZoomViewFactoryTest, ClassicApplicationInItsJailOnAPhone)
{
    auto app = application();
    ASSERT_EQ(app->classicMode(), 1);
    EXPECT_TRUE(app->includesStatusBarInClassicJail());
    auto view = HTUIController::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
        app, PWScreen::mainScreen(), 1, snapshot({320, 480}), {320, 480}, nullptr, false);
    auto zoom = std::dynamic_pointer_cast<HTFullscreenZoomView>(view);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->frame(), FNRect::make(0, 0, 375, 667));
    EXPECT_TRUE(zoom->hasBlackBackground());
    // 375 / 320 = 1.171875: the jail is 375 x 563 at y 52.
    auto images = find<PWImageView>(zoom);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->frame(), FNRect::make(0, 52, 375, 562.5));
    auto bars = find<HTFakeStatusBarView>(zoom);
    ASSERT_EQ(bars.size(), 1u);
    auto container = bars[0]->superview();
    EXPECT_EQ(container->center(), (FNPoint{187.5, 52 + 23.5 / 2}));
    EXPECT_DOUBLE_EQ(container->transform().a, 1.171875);
    EXPECT_EQ(bars[0]->frame().size, (FNSize{320, 20}));
}

// A phone application on a tablet keeps its status bar out of the jail: the bar is the tablet's
// own, for the whole screen at factor 1, even when the snapshot had its bar hidden.
TEST_F(HTZoomViewFactoryTest, PhoneApplicationOnATabletGetsTheScreensBar)
{
    useDevice("demo-tablet", true);
    auto app = application();
    ASSERT_TRUE(app->isClassic());
    ASSERT_FALSE(app->includesStatusBarInClassicJail());
    auto taken = snapshot(app->defaultLaunchingSizeForScreen(PWScreen::mainScreen()));
    taken->setStatusBarSettings(std::make_shared<FKStatusBarSettings>(0, true));
    auto view = HTUIController::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
        app, PWScreen::mainScreen(), 1, taken, taken->referenceSize(), nullptr, false);
    auto zoom = std::dynamic_pointer_cast<HTFullscreenZoomView>(view);
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(zoom->hasBlackBackground());
    const FNRect screen = PWScreen::mainScreen()->_referenceBounds();
    auto bars = find<HTFakeStatusBarView>(zoom);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->frame().size, (FNSize{screen.size.width, 20}));
    EXPECT_EQ(bars[0]->superview()->center(), (FNPoint{screen.size.width / 2, 10}));
    EXPECT_DOUBLE_EQ(bars[0]->superview()->transform().a, 1);
}

// The named default picture comes from the device: the launch image for an application that has
// not run, with the manifest's content frame; nothing fitting, and no launch image generated in
// time, gives the black picture.
TEST_F(HTZoomViewFactoryTest, DefaultSnapshotFromTheDevice)
{
    auto app = storyboardApplication();
    const std::string id = app->bundleIdentifier();
    writeManifest(id, FNValue::array({
                          FNValue::dictionary({{"File", "Saved.png"}, {"Group", id}, {"Width", 375}, {"Height", 667},
                                               {"ContentType", 0}, {"Scale", 2.0}}),
                          FNValue::dictionary({{"File", "Small.png"}, {"Group", id}, {"Width", 320}, {"Height", 568},
                                               {"Scale", 2.0}}),
                          FNValue::dictionary({{"File", "Default.png"}, {"Group", id}, {"Width", 375}, {"Height", 667},
                                               {"Scale", 2.0}, {"ContentFrame", "{{0, 20}, {375, 647}}"}}),
                      }));
    auto chosen = app->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(std::nullopt, id, {375, 667}, 2, 0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->contentType(), 2);
    EXPECT_EQ(chosen->path(), FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(id) + "/Default.png");

    auto view = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
        app, id, 1, nullptr, false);
    auto images = find<PWImageView>(view);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->frame(), FNRect::make(0, 20, 375, 647));
    EXPECT_EQ(PWImageBitmap(images[0]->image())->width(), 120u);

    // The snapshot service takes longer than the zoom waits to draw the launch interface.
    FKLaunchImageProvider::sharedInstance()->setGenerationTime(3.0);
    auto other = storyboardApplication();
    auto none = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
        other, other->bundleIdentifier(), 1, nullptr, std::string("Missing"), false);
    EXPECT_FALSE(std::dynamic_pointer_cast<HTFullscreenZoomView>(none));
    EXPECT_EQ(none->frame(), FNRect::make(0, 0, 375, 667));
}

// A picture of the hosted scene: the application's layers as drawn now, without its status-bar
// window when the descriptor hides the bar; the main scene's picture becomes the suspend
// snapshot for a few seconds, and an unknown scene gives nothing.
TEST_F(HTZoomViewFactoryTest, HostedSceneImage)
{
    auto app = storyboardApplication();
    const std::string id = app->mainSceneID();
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setFrame(FNRect::make(0, 0, 375, 667));
    settings->setInterfaceOrientation(1);
    auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier(id, settings);
    auto content = TZBitmap::create(750, 1334);
    content->fillRect(FNRect::make(0, 0, 750, 1334), 0xff0000ff);
    auto bar = TZBitmap::create(750, 40);
    bar->fillRect(FNRect::make(0, 0, 750, 40), 0x0000ffff);
    scene->layerManager()->simulateContentsForContextID(1, FNRect::make(0, 0, 375, 667), content);
    scene->layerManager()->simulateContentsForContextID(7, FNRect::make(0, 0, 375, 20), bar);
    auto state = std::make_shared<HTStateSettings>();
    state->setObjectForStateSetting(7, HTStateSettingStatusBarWindowID);
    app->_setStateSettings(state);

    int changes = 0;
    auto observer = std::make_shared<FNObject>();
    FNNotificationCenter::defaultCenter()->addObserverForName(observer, HTApplicationSnapshotChangedNotification, app, nullptr,
                                                              [&changes](const auto&) { ++changes; });
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        auto view = HTUIController::zoomViewWithSharesurfSnapshotOfAppSceneIDScreenStatusBarDescriptor(
            app, id, PWScreen::mainScreen(), descriptor(hidden));
        auto zoom = std::dynamic_pointer_cast<HTFullscreenZoomView>(view);
        ASSERT_TRUE(zoom);
        ASSERT_TRUE(zoom->surface());
        EXPECT_EQ(zoom->surface()->width(), 750u);
        EXPECT_EQ(zoom->surface()->pixelAt(10, 10), hidden ? 0xff0000ffu : 0x0000ffffu);
        EXPECT_EQ(zoom->surface()->pixelAt(10, 600), 0xff0000ffu);
        EXPECT_FALSE(zoom->hasBlackBackground());
    }
    FKApplicationSnapshotPredicate suspend;
    suspend.name = std::optional<std::string>(HTSuspendSnapshotName);
    auto kept = app->_snapshotManifest()->snapshotsForGroupIDMatchingPredicate(id, suspend);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->imageForInterfaceOrientation(1)->pixelAt(10, 10), 0xff0000ffu);
    EXPECT_EQ(changes, 0);
    runUntilIdle();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(app->appSnapshotSequenceID(), 2);
    advance(5);
    runUntilIdle();
    EXPECT_FALSE(kept[0]->isValid());
    FNNotificationCenter::defaultCenter()->removeObserver(observer.get());

    EXPECT_FALSE(HTUIController::zoomViewWithSharesurfSnapshotOfAppSceneIDScreenStatusBarDescriptor(
        app, "com.example.nowhere", PWScreen::mainScreen(), nullptr));
    SHSceneManager::sharedInstance()->destroyScene(scene);
}

// A picture of a scene in landscape is laid out in the scene's orientation and turned back by the
// zoom view's orientation wrapper.
TEST_F(HTZoomViewFactoryTest, HostedSceneImageInLandscape)
{
    auto app = storyboardApplication();
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setFrame(FNRect::make(0, 0, 375, 667));
    settings->setInterfaceOrientation(3);
    auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier(app->mainSceneID(), settings);
    scene->layerManager()->simulateContentsForContextID(1, FNRect::make(0, 0, 375, 667), TZBitmap::create(750, 1334));
    auto view = HTUIController::zoomViewWithSharesurfSnapshotOfAppSceneIDScreenStatusBarDescriptor(
        app, app->mainSceneID(), PWScreen::mainScreen(), nullptr);
    ASSERT_TRUE(view);
    auto wrappers = find<HTOrientationTransformWrapperView>(view);
    ASSERT_EQ(wrappers.size(), 1u);
    EXPECT_EQ(wrappers[0]->contentOrientation(), 3);
    auto pictures = find<SHSceneSnapshotView>(view);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->frame(), FNRect::make(0, 0, 667, 375));
    SHSceneManager::sharedInstance()->destroyScene(scene);
}

// A classic application's hosted picture sits in its jail over black.
TEST_F(HTZoomViewFactoryTest, HostedSceneImageOfAClassicApplication)
{
    auto app = application();
    ASSERT_TRUE(app->isClassic());
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setFrame(FNRect::make(0, 0, 375, 667));
    settings->setInterfaceOrientation(1);
    auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier(app->mainSceneID(), settings);
    scene->layerManager()->simulateContentsForContextID(1, FNRect::make(0, 0, 375, 667), TZBitmap::create(750, 1334));
    auto view = HTUIController::zoomViewWithSharesurfSnapshotOfAppSceneIDScreenStatusBarDescriptor(
        app, app->mainSceneID(), PWScreen::mainScreen(), nullptr);
    auto zoom = std::dynamic_pointer_cast<HTFullscreenZoomView>(view);
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(zoom->hasBlackBackground());
    EXPECT_EQ(zoom->surface()->height(), 1126u);
    SHSceneManager::sharedInstance()->destroyScene(scene);
}

// A live hosted view is shown whole, or below the application's status bar when the descriptor
// hides the bar.
TEST_F(HTZoomViewFactoryTest, LiveHostView)
{
    auto app = storyboardApplication();
    auto state = std::make_shared<HTStateSettings>();
    state->setObjectForStateSetting(1, HTStateSettingStatusBarOrientation);
    app->_setStateSettings(state);
    auto host = std::make_shared<PWView>(FNRect::make(0, 0, 375, 667));
    auto whole = HTUIController::zoomViewForContextHostViewApplicationSceneIDStatusBarDescriptor(host, app, "ignored",
                                                                                                descriptor(false));
    auto zoom = std::dynamic_pointer_cast<HTFullscreenZoomView>(whole);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(host->superview(), zoom);
    auto clipped = std::dynamic_pointer_cast<HTClippedZoomView>(
        HTUIController::zoomViewForContextHostViewApplicationSceneIDStatusBarDescriptor(host, app, "ignored", descriptor(true)));
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->clippingView()->frame(), FNRect::make(0, 20, 375, 647));
    EXPECT_EQ(host->superview(), clipped->fullscreenZoomViewToClip());
}

// The snapshot service's generated launch image for the scene, size and orientation, waited for;
// none when the service has none.
TEST_F(HTZoomViewFactoryTest, LaunchImageFromTheSnapshotService)
{
    auto app = storyboardApplication();
    const std::string id = app->mainSceneID();
    writeManifest(app->bundleIdentifier(),
                  FNValue::array({FNValue::dictionary({{"File", "Generated.png"}, {"Group", id}, {"Width", 375},
                                                       {"Height", 667}, {"ContentType", 1}, {"Orientation", 1}})}));
    auto image = HTUIController::_framekeepLaunchImageForApplicationSceneIDDisplayInterfaceOrientationReferenceSize(
        app, id, nullptr, 1, {375, 667});
    ASSERT_TRUE(image);
    EXPECT_EQ(PWImageBitmap(image)->width(), 120u);
    EXPECT_FALSE(HTUIController::_framekeepLaunchImageForApplicationSceneIDDisplayInterfaceOrientationReferenceSize(
        app, id, nullptr, 1, {320, 568}));
}

} // namespace
