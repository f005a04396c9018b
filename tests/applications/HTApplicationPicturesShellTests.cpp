#include "workspace/HTUnlockedShellTestCase.h"

#include "animations/HTZoomView.h"
#include "compositing/GXImage.h"
#include "core/HTUIController.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "lockscreen/HTDeviceLockController.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWScreen.h"

#include "hearthfoundation/HTFKeybagSimulation.h"

#include <gtest/gtest.h>

namespace {

// Notes on the demo phone: sent home, it saves its picture as an application does when its scene
// leaves the screen, and its next launch zooms up from that picture; while the device is
// passcode-locked only its launch image may show.
class HTApplicationPicturesShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        // The owner has a passcode, entered once after boot.
        writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}}));
        HTUnlockedShellTestCase::SetUp();
        HTDeviceLockController::sharedController()->_notePasscodeUnlocked();
        runUntilIdle();
        // The launch image the bundle's would be ingested as: plain orange.
        const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kNotes);
        FNFileManager::defaultManager()->createDirectoryAtPath(folder, true);
        auto launchImage = TZBitmap::create(750, 1334);
        launchImage->fillRect(FNRect::make(0, 0, 750, 1334), 0xff8800ff);
        ASSERT_TRUE(launchImage->sharedImage(2)->writePNGToFile(folder + "/Launch.png"));
        writePlist(FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(kNotes),
                   FNValue::array({FNValue::dictionary({{"File", "Launch.png"}, {"Group", kNotes}, {"Width", 375},
                                                        {"Height", 667}, {"Scale", 2}, {"ContentType", 2}})}));
    }
    // The picture a launch of Notes zooms up from now.
    std::shared_ptr<FKApplicationSnapshot> launchPicture() const
    {
        auto screen = PWScreen::mainScreen();
        return app(kNotes)->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
            std::nullopt, kNotes, screen->_referenceBounds().size, screen->scale(), 1);
    }
    void writeZoomPicture(const std::string& name) const
    {
        auto zoom = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
            app(kNotes), kNotes, 1, nullptr, std::nullopt, true);
        ASSERT_TRUE(zoom);
        ASSERT_TRUE(HTRenderViewToTestImage(zoom, name, 1));
    }
};

TEST_F(HTApplicationPicturesShellTest, SentHomeRelaunchesFromItsPictureAndLockedFromItsLaunchImage)
{
    launch(kNotes);
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    ASSERT_TRUE(scene);
    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    ASSERT_TRUE(scene->settings()->isBackgrounded());

    // Notes answers the host's snapshot action by asking for its whole screen to be kept.
    auto context = std::make_shared<SHSSceneSnapshotContext>(kNotes, "");
    context->setFrame(PWScreen::mainScreen()->_referenceBounds());
    context->setScale(PWScreen::mainScreen()->scale());
    auto request = std::make_shared<SHSSceneSnapshotRequestAction>(SHSSceneSnapshotRequestAction::kTypePerform, context);
    SHSceneManager::sharedInstance()->simulateClientActionsForScene(scene, {request});
    runUntilIdle();
    ASSERT_TRUE(request->response());
    EXPECT_EQ(request->response()->errorCode, 0);

    auto saved = launchPicture();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->contentType(), 0);
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(saved->path()));
    ASSERT_TRUE(saved->variantWithIdentifier("downscaled"));
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(saved->variantWithIdentifier("downscaled")->path()));
    writeZoomPicture("notes-relaunch-from-snapshot");
    launch(kNotes);
    EXPECT_EQ(app(kNotes)->activationState(), HTActivationStateActivated);

    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    HTFKeybagSimulation::sharedInstance()->setLockState(1);
    runUntilIdle();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked());
    auto locked = launchPicture();
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->contentType(), 2);
    EXPECT_EQ(locked->imageForInterfaceOrientation(1)->pixelAt(375, 667), 0xff8800ffu);
    writeZoomPicture("notes-relaunch-locked");
}

} // namespace
