#include "workspace/HTUnlockedShellTestCase.h"

#include "audio/SoundServices.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "compositing/GXImage.h"
#include "core/HTSecureWindow.h"
#include "device/HTScreenFlash.h"
#include "device/HTScreenshotManager.h"
#include "device/_HTScreenshotPersistenceCoordinator.h"
#include "device/_HTScreenshotProvider.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "photolibrary/PQPhotoLibrary.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHScene.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockState.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The booted phone, its passcode entered once since the boot (screenshots need that), unlocked:
// its screenshot manager, as the home-and-lock chord calls it.
class HTScreenshotTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234", {}));
        HTUnlockedShellTestCase::SetUp();
        auto lock = HTDeviceLockController::sharedController();
        lock->enablePasscodeLockImmediatelyIfNecessary();
        ASSERT_TRUE(lock->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        ASSERT_TRUE(lock->deviceHasBeenPasscodeUnlockedOnceSinceBoot());
    }
    static std::shared_ptr<HTScreenshotManager> manager() { return Hearth::sharedApplicationIfExists()->screenshotManager(); }
    HTScreenshotManager::Images take()
    {
        HTScreenshotManager::Images result;
        bool called = false;
        manager()->saveScreenshotsWithCompletion([&](const HTScreenshotManager::Images& images) {
            result = images;
            called = true;
        });
        EXPECT_TRUE(called);
        runUntilIdle();
        return result;
    }
    void waitForTheWrites()
    {
        waitFor([] { return !manager()->persistenceCoordinator()->isSaving(); });
    }
    static std::size_t shutterSounds()
    {
        const auto played = SoundServicesPlayedSounds();
        return static_cast<std::size_t>(std::ranges::count(played, FNRecordedCall{"play", {FNValue(1108u)}}));
    }
    static std::vector<std::string> savedFiles()
    {
        return FNFileManager::defaultManager()->contentsOfDirectoryAtPath(PQCameraRollDirectory()).value_or(std::vector<std::string>{});
    }
};

} // namespace

// One batch: the main screen's image, its flash, one shutter sound, the application in front told;
// the saved PNG holds the screen's pixels.
TEST_F(HTScreenshotTest, TheSavedPictureHoldsTheScreensPixels)
{
    launch("com.varnel.Preferences");
    const auto expected = PWScreenRenderImageOfScreen(PWScreen::mainScreen());
    ASSERT_TRUE(expected);
    const auto images = take();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images.begin()->first, SHDisplayManager::displayForScreen(PWScreen::mainScreen()));
    EXPECT_EQ(shutterSounds(), 1u);
    EXPECT_TRUE(HTScreenFlash::mainScreenFlasher()->isWindowVisible());

    auto sceneManager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    std::size_t told = 0;
    for (const auto& scene : std::static_pointer_cast<HTSceneManager>(sceneManager)->externalForegroundApplicationScenes())
        for (const auto& action : scene->receivedActions())
            told += action->actionType() == PWActionTypeDidTakeScreenshot;
    EXPECT_EQ(told, 1u);

    waitForTheWrites();
    const auto files = savedFiles();
    ASSERT_EQ(files, std::vector<std::string>{"IMG_0001.PNG"});
    const auto data = FNDataWithContentsOfFile(PQCameraRollDirectory() + "/" + files.front());
    ASSERT_TRUE(data);
    const auto saved = GXImage::imageWithData(*data, 1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pngData(), expected->pngData()) << "the file holds what the screen showed";
    HTWriteTestImage(saved, "screenshot-saved");

    // The flash fades 0.1 s later over 1 s, and its window goes.
    advance(1.2);
    runTransitions();
    EXPECT_FALSE(HTScreenFlash::mainScreenFlasher()->isWindowVisible());
}

// A batch while the previous one's images are still being written is refused with an empty
// result and no sound.
TEST_F(HTScreenshotTest, ABatchWaitsForThePreviousWrites)
{
    PQSetSavesHeldForSimulation(true);
    ASSERT_EQ(take().size(), 1u);
    EXPECT_TRUE(manager()->persistenceCoordinator()->isSaving());
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(log_.contains("Previous screenshot(s) are still being written"));
    EXPECT_EQ(shutterSounds(), 1u);
    PQSetSavesHeldForSimulation(false);
    waitForTheWrites();
    EXPECT_EQ(take().size(), 1u);
    EXPECT_EQ(shutterSounds(), 2u);
    waitForTheWrites();
    EXPECT_EQ(savedFiles().size(), 2u) << "a new file, the first kept";
}

// The booted phone with a passcode that was not entered since the boot.
class HTScreenshotBeforeTheFirstUnlockTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234", {}));
        HTUnlockedShellTestCase::SetUp();
    }
};

// A display whose policy refuses screenshots (no passcode entered since the boot) is logged and
// skipped: with every display refused there is no sound and the result is empty.
TEST_F(HTScreenshotBeforeTheFirstUnlockTest, ScreenshotsOfARefusedDisplayTakeNoPicture)
{
    HTScreenshotManager::Images result{{nullptr, nullptr}};
    hearth()->screenshotManager()->saveScreenshotsWithCompletion([&result](const auto& images) { result = images; });
    runUntilIdle();
    EXPECT_TRUE(result.empty());
    const auto played = SoundServicesPlayedSounds();
    EXPECT_EQ(std::ranges::count(played, FNRecordedCall{"play", {FNValue(1108u)}}), 0);
    EXPECT_TRUE(log_.contains("for reason: Haven't unlocked the device yet after a reboot."));
    EXPECT_FALSE(HTScreenFlash::mainScreenFlasher()->isWindowVisible());
}

// Without the photo library no save can start; the count stays balanced, so the next batch is
// not refused.
TEST_F(HTScreenshotTest, ASaveThatCannotStartLeavesTheCountBalanced)
{
    ASSERT_TRUE(FNFileManager::defaultManager()->removeItemAtPath(_HTScreenshotPersistenceCoordinator::kPhotoLibraryPath));
    ASSERT_EQ(take().size(), 1u);
    EXPECT_FALSE(manager()->persistenceCoordinator()->isSaving());
    EXPECT_TRUE(log_.contains("Unable to save the screenshot: the photo library is not available"));
    EXPECT_EQ(take().size(), 1u);
    EXPECT_EQ(shutterSounds(), 2u);
    EXPECT_TRUE(savedFiles().empty());
}

// Two flashes 0.05 s apart: one window, up until 0.1 s after the second, then a 1 s fade; both
// completions run after the fade.
TEST_F(HTScreenshotTest, TwoFlashesShareOneWindow)
{
    auto flash = HTScreenFlash::mainScreenFlasher();
    int done = 0;
    flash->flashWhiteWithCompletion([&done] { ++done; });
    const auto window = flash->flashWindow();
    advance(0.05);
    runUntilIdle();
    flash->flashWhiteWithCompletion([&done] { ++done; });
    EXPECT_EQ(flash->flashWindow(), window);
    advance(0.09);
    runUntilIdle();
    EXPECT_TRUE(flash->isWindowVisible());
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(done, 0) << "fading";
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(flash->isWindowVisible());
}

namespace {

// The same phone with the demo car plugged in: its car screen is up.
class HTCarScreenshotTest : public HTScreenshotTest {
protected:
    void SetUp() override
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
        HTScreenshotTest::SetUp();
        HTPlugInCarDisplay();
        runTransitions();
        auto controller = HTAurigaScreenManager::sharedInstance()->activeScreenController();
        ASSERT_TRUE(controller);
        carScreen_ = controller->screen();
        ASSERT_TRUE(carScreen_);
    }
    std::shared_ptr<PWScreen> carScreen_;
};

} // namespace

// With the car screen up and allowed: one batch, two images keyed by their displays, each of the
// car's pixels, a flash on each screen and one shutter sound; both pictures are saved.
TEST_F(HTCarScreenshotTest, BothScreensInOneBatch)
{
    const auto mainDisplay = SHDisplayManager::displayForScreen(PWScreen::mainScreen());
    const auto carDisplay = SHDisplayManager::displayForScreen(carScreen_);
    ASSERT_TRUE(carDisplay);
    const auto expectedCar = PWScreenRenderImageOfScreen(carScreen_);
    const auto images = take();
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(images.contains(mainDisplay));
    ASSERT_TRUE(images.contains(carDisplay));
    EXPECT_EQ(images.at(carDisplay)->pngData(), expectedCar->pngData());
    EXPECT_EQ(images.at(carDisplay)->size(), carScreen_->bounds().size);
    HTWriteTestImage(images.at(carDisplay), "screenshot-car-screen");
    EXPECT_EQ(shutterSounds(), 1u);
    EXPECT_TRUE(HTScreenFlash::mainScreenFlasher()->isWindowVisible());
    auto carFlash = manager()->_providerForScreen(carScreen_)->flasher();
    EXPECT_TRUE(carFlash->isWindowVisible());
    ASSERT_TRUE(carFlash->flashWindow());
    EXPECT_EQ(carFlash->flashWindow()->screen(), carScreen_);
    waitForTheWrites();
    EXPECT_EQ(savedFiles().size(), 2u);

    // Unplugged, the car screen is no longer taken.
    SHDisplayManager::sharedInstance()->disconnectDisplay(carDisplay);
    runTransitions();
    advance(1.2);
    runTransitions();
    EXPECT_EQ(take().size(), 1u);
    EXPECT_EQ(shutterSounds(), 2u);
}
