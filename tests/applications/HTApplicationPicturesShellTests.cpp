/*
 * Boots the demo phone's shell and checks which stored picture an application zooms up from, and
 * how the launch images in application bundles get into the snapshot manifest. The first fixture
 * puts a finished manifest entry for Notes on the device, so a picture saved from its scene and a
 * launch image compete for the same launch. The second lets a test write bundles first and boot
 * afterwards, because the boot does the ingesting; the test then compares the manifest's snapshots
 * and the workspace log with what the bundles held. Where a test ingests more than once, it clears
 * the log between steps so that its line counts cover one step.
 */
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
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWScreen.h"

#include "support/HTHomeButtonPresses.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNFormat.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHApplicationLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Notes on the demo phone: sent home, it saves its picture as an application does when its scene
// leaves the screen, and its next launch zooms up from that picture; while the device is
// passcode-locked only its launch image may show.
class HTApplicationPicturesShellTest : public HTUnlockedShellTestCase {
protected:
    // The passcode setting and the permission to lock are in place before the base SetUp starts
    // the shell; the unlock is noted afterwards, on the running shell's lock controller.
    void SetUp() override
    {
        // The owner has a passcode, entered once after boot.
        writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}}));
        // The lock button locks it.
        allowAutoLock();
        HTUnlockedShellTestCase::SetUp();
        HTDeviceLockController::sharedController()->_notePasscodeUnlocked();
        runUntilIdle();
        // The launch image the bundle's would be ingested as: plain orange.
        const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kNotes);
        FNFileManager::defaultManager()->createDirectoryAtPath(folder, true);
        // 750 by 1334 pixels written at scale 2 are 375 by 667 points, the width and height the
        // manifest entry below gives.
        auto launchImage = TZBitmap::create(750, 1334);
        launchImage->fillRect(FNRect::make(0, 0, 750, 1334), 0xff8800ff);
        ASSERT_TRUE(launchImage->sharedImage(2)->writePNGToFile(folder + "/Launch.png"));
        // The entry is written by hand, so this fixture does not depend on ingestion. Content type
        // 2 marks a launch image; the picture saved from the scene later has type 0, which is how
        // the test tells them apart.
        writePlist(FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(kNotes),
                   FNValue::array({FNValue::dictionary({{"File", "Launch.png"}, {"Group", kNotes}, {"Width", 375},
                                                        {"Height", 667}, {"Scale", 2}, {"ContentType", 2}})}));
    }
    // The picture a launch of Notes zooms up from now.
    std::shared_ptr<FKApplicationSnapshot> launchPicture() const
    {
        // Asks with the main screen's size and scale, no image name, and the bundle identifier as
        // the scene's. The answer depends on the lock state and on the manifest at that moment, so
        // the test asks again after each change.
        auto screen = PWScreen::mainScreen();
        return app(kNotes)->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
            std::nullopt, kNotes, screen->_referenceBounds().size, screen->scale(), 1);
    }
    // The assertions return from this helper only; a failure is recorded, but the calling test
    // goes on.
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
    // The scene is fetched while Notes is on the screen and kept, so the same object can show
    // below that going home put it in the background.
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    ASSERT_TRUE(scene);
    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    ASSERT_TRUE(scene->settings()->isBackgrounded());

    // Notes answers the host's snapshot action by asking for its whole screen to be kept.
    auto context = std::make_shared<SHSSceneSnapshotContext>(kNotes, "");
    // The frame and scale are the ones launchPicture() asks for, so the saved picture fits the
    // next launch.
    context->setFrame(PWScreen::mainScreen()->_referenceBounds());
    context->setScale(PWScreen::mainScreen()->scale());
    auto request = std::make_shared<SHSSceneSnapshotRequestAction>(SHSSceneSnapshotRequestAction::kTypePerform, context);
    SHSceneManager::sharedInstance()->simulateClientActionsForScene(scene, {request});
    runUntilIdle();
    // The answer is put on the request object itself, which is why the test holds on to it; it is
    // looked at only after the run loop went idle.
    ASSERT_TRUE(request->response());
    EXPECT_EQ(request->response()->errorCode, 0);

    auto saved = launchPicture();
    ASSERT_TRUE(saved);
    // Type 0 shows that the saved picture was preferred to the launch image, which has been in the
    // manifest since SetUp.
    EXPECT_EQ(saved->contentType(), 0);
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(saved->path()));
    // The smaller copy is a variant of the same snapshot with a file of its own. Both files are
    // looked up, since an entry in the manifest alone would not show that a picture was written.
    ASSERT_TRUE(saved->variantWithIdentifier("downscaled"));
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(saved->variantWithIdentifier("downscaled")->path()));
    writeZoomPicture("notes-relaunch-from-snapshot");
    launch(kNotes);
    EXPECT_EQ(app(kNotes)->activationState(), HTActivationStateActivated);

    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    HTPressLockButton();
    runTransitions();
    // Stops here if the phone did not lock, because the lookup below would then say nothing about
    // the locked case.
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked());
    auto locked = launchPicture();
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->contentType(), 2);
    // The middle of the 750 by 1334 pixel image; the orange shows that it is the file SetUp wrote
    // and not just an entry of the right type.
    EXPECT_EQ(locked->imageForInterfaceOrientation(1)->pixelAt(375, 667), 0xff8800ffu);
    writeZoomPicture("notes-relaunch-locked");
}

constexpr const char* kIngestLegacy = "com.example.legacy";
constexpr const char* kIngestSchemes = "com.example.schemes";
constexpr const char* kIngestListed = "com.example.listed";

// Applications without launch storyboards on the demo phone, their bundles carrying launch images
// under legacy file names or listed in their information, ingested by the boot.
class HTLaunchImageIngestionShellTest : public HTUnlockedShellTestCase {
protected:
    // The snapshot service's lines go to the workspace log, switched on as a developer does.
    void SetUp() override
    {
        // The base SetUp is left out here on purpose: a test writes its bundles and then calls
        // bootAndUnlock(), so the boot finds them. The logging preference is likewise on the
        // device before the shell starts.
        writePlist("/home/Library/Preferences/com.varnel.stagehand.plist", FNValue::dictionary({{"SHWorkspaceLogging", true}}));
    }

    // A bundle in "/Applications" with the information and the pictures (points, at the scale).
    void writeBundle(const std::string& folder, const std::string& identifier, FNValue info,
                     const std::vector<std::tuple<std::string, FNSize, double>>& pictures)
    {
        // Fills in the identifier and display name, so a test passes only the information it is
        // about.
        info.set("FCBundleIdentifier", identifier);
        info.set("FCBundleDisplayName", folder);
        writePlist(FNFormat("/Applications/%@.app/Info.plist", folder), info);
        // The pictures share one colour; the tests tell them apart by size and scale.
        for (const auto& picture : pictures)
            writePicture(FNFormat("/Applications/%@.app/%@", folder, std::get<0>(picture)), std::get<1>(picture), std::get<2>(picture),
                         0x2288ccff);
    }
    static void writePicture(const std::string& path, FNSize points, double scale, std::uint32_t colour)
    {
        // Points times scale gives the pixels: 414 by 736 at scale 3 is a bitmap of 1242 by 2208.
        auto bitmap = TZBitmap::create(std::size_t(points.width * scale), std::size_t(points.height * scale));
        bitmap->fillRect(FNRect::make(0, 0, points.width * scale, points.height * scale), colour);
        ASSERT_TRUE(bitmap->sharedImage(scale)->writePNGToFile(path));
    }
    static std::vector<std::shared_ptr<FKApplicationSnapshot>> ingested(const std::string& identifier)
    {
        FKApplicationSnapshotPredicate launchImages;
        // The mask has one bit for each content type, so 1 << 2 lets through type 2, the launch
        // images, and leaves out pictures saved from a scene, which have type 0.
        launchImages.contentTypeMask = 1u << 2;
        return app(identifier)->_snapshotManifest()->snapshotsForGroupIDMatchingPredicate(identifier, launchImages);
    }
    // Gives the first snapshot of exactly this size in points, or null. That is enough to name one
    // picture as long as a bundle's accepted pictures differ in size.
    static std::shared_ptr<FKApplicationSnapshot> ingestedOfSize(const std::string& identifier, FNSize size)
    {
        for (const auto& snapshot : ingested(identifier))
            if (snapshot->referenceSize() == size)
                return snapshot;
        return nullptr;
    }
    void bootAndUnlock() { HTUnlockedShellTestCase::SetUp(); }
};

TEST_F(HTLaunchImageIngestionShellTest, LegacyFileNamesGiveTheirModifiersAndTheRestAreRejected)
{
    // Three of the eight files are accepted. Two measure 320 by 700: Default-700h.png is refused
    // for its size modifiers, while Default-700h-320w.png, which gives the width as well, is
    // taken. The file ending in .PNG shows that the extension may be in capitals.
    writeBundle("Legacy", kIngestLegacy, FNValue::dictionary(),
                {{"Default@2x~talyx-568h.png", {320, 568}, 2},
                 {"Default-LandscapeLeft.png", {480, 320}, 1},
                 {"Default-700h.png", {320, 700}, 1},
                 {"Defaultx.png", {320, 480}, 1},
                 {"Default-700h-320w.png", {320, 700}, 1},
                 {"Default-myscheme.png", {320, 480}, 1},
                 {"Default~slabra.PNG", {768, 1024}, 1},
                 {"Icon.png", {60, 60}, 1}});
    bootAndUnlock();

    struct Expected {
        FNSize size;
        double scale;
    };
    for (const Expected& expected : {Expected{{320, 568}, 2}, Expected{{320, 700}, 1}, Expected{{768, 1024}, 1}}) {
        SCOPED_TRACE(FNStringFromSize(expected.size));
        auto snapshot = ingestedOfSize(kIngestLegacy, expected.size);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->imageScale(), expected.scale);
        // None of the accepted names gives an orientation, and they count as orientation 1.
        EXPECT_EQ(snapshot->interfaceOrientation(), 1);
        EXPECT_EQ(snapshot->contentType(), 2);
        EXPECT_TRUE(snapshot->isFullScreen());
        EXPECT_FALSE(snapshot->name());
        EXPECT_FALSE(snapshot->scheme());
        // The picture was copied beside the manifest, where it stays readable.
        EXPECT_EQ(FNPathByDeletingLastComponent(snapshot->path()), FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kIngestLegacy));
        ASSERT_TRUE(snapshot->imageForInterfaceOrientation(1));
    }
    // Without this count a wrongly accepted file could go unseen: a second 320 by 700 picture, for
    // instance, would still satisfy the search by size.
    EXPECT_EQ(ingested(kIngestLegacy).size(), 3u);
    // The text in quotes is what remains of a name once the known modifiers are taken off:
    // "Landscape" is used up and "Left" stays. A remainder after a hyphen, as in "-myscheme", is
    // read as a scheme, and this bundle declares none.
    for (const char* line :
         {"[legacy ingest] [com.example.legacy] Extranenous content ('Left') left over after processing permitted modifiers in "
          "Default-LandscapeLeft.png, skipping...",
          "[legacy ingest] [com.example.legacy] Invalid size modifiers for Default-700h.png, skipping...",
          "[legacy ingest] [com.example.legacy] Extranenous content ('x') left over after processing permitted modifiers in Defaultx.png, "
          "skipping...",
          "[legacy ingest] [com.example.legacy] Invalid scheme ('myscheme') not declared in plist for Default-myscheme.png, skipping..."})
        EXPECT_TRUE(log_.contains(line)) << line;
    // The ingestor's version is stored with the application; a later refresh that finds 4 here has
    // no reason to ingest again.
    EXPECT_EQ(app(kIngestLegacy)->_dataStore()->objectForKey("HTLastIngestorVersionForLaunchImageIngestion").integerValue(), 4);
    // The manifest was written: the next start finds the pictures without ingesting again.
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(kIngestLegacy)));
}

TEST_F(HTLaunchImageIngestionShellTest, SchemeImagesOnlyForDeclaredSchemesOrSystemApplications)
{
    // The first URL type is not a dictionary. It must be logged and passed over without ending the
    // search, since "myscheme" is declared only in the entry after it.
    writeBundle("Schemes", kIngestSchemes,
                FNValue::dictionary({{"FCBundleURLTypes", FNValue::array({FNValue("not a dictionary"),
                                                                          FNValue::dictionary({{"FCBundleURLSchemes",
                                                                                                FNValue::array({"myscheme"})}})})}}),
                {{"Default-myscheme.png", {320, 480}, 1}, {"Default-otherscheme.png", {320, 480}, 1}});
    writeBundle("SystemSchemes", "com.varnel.systemschemes", FNValue::dictionary({{"HTApplicationType", "System"}}),
                {{"Default-undeclared.png", {375, 667}, 1}});
    bootAndUnlock();

    auto declared = ingested(kIngestSchemes);
    // Fatal on purpose: with an empty list the index below would be out of range.
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(declared[0]->scheme(), std::optional<std::string>("myscheme"));
    EXPECT_TRUE(log_.contains("[legacy ingest] [com.example.schemes] URL scheme info isn't a dictionary:"));
    EXPECT_TRUE(log_.contains("Invalid scheme ('otherscheme') not declared in plist for Default-otherscheme.png"));
    // A system application may name any scheme.
    auto system = ingested("com.varnel.systemschemes");
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0]->scheme(), std::optional<std::string>("undeclared"));
    EXPECT_EQ(system[0]->referenceSize(), (FNSize{375, 667}));
}

TEST_F(HTLaunchImageIngestionShellTest, ListedEntriesAreCheckedAndFoundByScaleInsideTheBundle)
{
    // Starts from an entry with a version and a name and then sets the given values over it, so
    // each case shows just what it changes.
    auto entry = [](std::vector<std::pair<std::string, FNValue>> values) {
        FNValue dictionary = FNValue::dictionary({{"PWLaunchImageMinimumOSVersion", "7.0"}, {"PWLaunchImageName", "Launch"}});
        for (auto& value : values)
            dictionary.set(value.first, value.second);
        return dictionary;
    };
    // Two of the nine entries are ingested: the first, and the 414 by 736 landscape one. The
    // second lacks a version. The third gives no size and counts as 320 by 480, which is under 414
    // and so refused for landscape. "Sideways" is no orientation, and 12 is not a string.
    FNValue entries = FNValue::array({
        entry({{"PWLaunchImageSize", "{375, 667}"}}),
        FNValue::dictionary({{"PWLaunchImageName", "Launch"}}),
        entry({{"PWLaunchImageOrientation", "LandscapeRight"}}),
        entry({{"PWLaunchImageOrientation", "LandscapeRight"}, {"PWLaunchImageSize", "{414, 736}"}, {"PWLaunchImageName", "Wide.png"}}),
        entry({{"PWLaunchImageOrientation", "Sideways"}}),
        entry({{"PWLaunchImageSize", 12}}),
        // Names from the bundle never lead out of it.
        entry({{"PWLaunchImageName", "../Notes.app/Default"}}),
        entry({{"PWLaunchImageName", "Missing"}}),
        FNValue("not an entry"),
    });
    // Built with an old kit: landscape pictures narrower than 414 points are refused.
    writeBundle("Listed", kIngestListed, FNValue::dictionary({{"PWLaunchImages", entries}, {"FCBundleSDKVersion", "6.1"}}),
                {{"Launch@2x.png", {375, 667}, 2}, {"Launch.png", {375, 667}, 1}, {"Wide@3x.png", {414, 736}, 3}});
    // Puts a real picture where "../Notes.app/Default" would lead, so that entry is refused for
    // its path and not merely because no file is there.
    writePicture("/Applications/Notes.app/Default.png", {375, 667}, 1, 0xffffffff);
    bootAndUnlock();

    auto portrait = ingestedOfSize(kIngestListed, {375, 667});
    ASSERT_TRUE(portrait);
    // The main screen's scale is 2: the @2x file is taken.
    EXPECT_EQ(portrait->imageScale(), 2);
    EXPECT_EQ(portrait->requiredOSVersion(), "7.0");
    EXPECT_EQ(portrait->interfaceOrientation(), 1);
    auto wide = ingestedOfSize(kIngestListed, {414, 736});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->interfaceOrientation(), 3);
    EXPECT_EQ(wide->imageScale(), 3);
    EXPECT_EQ(ingested(kIngestListed).size(), 2u);
    for (const char* line : {"Incorrect PWLaunchImageMinimumOSVersion type (requires FNString)",
                             "Incorrect combination of PWLaunchImageOrientation and PWLaunchImageSize ('LandscapeRight' and '{320, 480}')",
                             "Incorrect PWLaunchImageOrientation type (requires FNString) or invalid value ('Sideways')",
                             "Incorrect PWLaunchImageSize type (requires FNString) in ("})
        EXPECT_TRUE(log_.contains(line)) << line;
    // One line is for the name that leads out of the bundle, the other for "Missing", which has no
    // file.
    EXPECT_EQ(log_.countContaining("Incorrect image path type"), 2u);
}

TEST_F(HTLaunchImageIngestionShellTest, AGrownSequenceNumberIngestsOnceAgain)
{
    writeBundle("Legacy", kIngestLegacy, FNValue::dictionary(), {{"Default@2x.png", {375, 667}, 2}});
    // A link in the bundle leads to a picture elsewhere on the device: it is never read.
    writePicture("/home/Outside.png", {320, 480}, 1, 0xff0000ff);
    // The standard library knows nothing of the temporary device, so both paths are turned into
    // host paths first. The target comes first, the link second.
    std::filesystem::create_symlink(device_.host("/home/Outside.png"), device_.host("/Applications/Legacy.app/Default-Portrait.png"));
    bootAndUnlock();
    ASSERT_EQ(ingested(kIngestLegacy).size(), 1u);
    EXPECT_EQ(ingested(kIngestLegacy)[0]->referenceSize(), (FNSize{375, 667}));
    // The line is written once for each picture saved, so counting it tells how many pictures an
    // ingestion took.
    EXPECT_EQ(log_.countContaining("[legacy ingest] [com.example.legacy] going to save"), 1u);
    EXPECT_TRUE(log_.contains("Candidate Default-Portrait.png is a link, skipping..."));

    // The installer writes the bundle again, now with a second picture: one more ingestion.
    log_.clear();
    writePicture("/Applications/Legacy.app/Default-568h@2x.png", {320, 568}, 2, 0x00ff00ff);
    const FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Legacy.app/Info.plist");
    // The information is the same as before; what sets off the new ingestion is the bundle's
    // sequence number, which grows with the install.
    SHApplicationLibrary::sharedInstance()->installApplicationBundle("Legacy", info);
    runUntilIdle();
    EXPECT_EQ(log_.countContaining("[.png ingestor] [com.example.legacy] Resetting ingestion status."), 0u);
    // Two lines, because the whole bundle is ingested again and not just the new picture. The
    // manifest still ends with two snapshots and not three, so the earlier one was replaced.
    EXPECT_EQ(log_.countContaining("[legacy ingest] [com.example.legacy] going to save"), 2u);
    EXPECT_EQ(ingested(kIngestLegacy).size(), 2u);
    EXPECT_TRUE(ingestedOfSize(kIngestLegacy, {320, 568}));
    auto store = app(kIngestLegacy)->_dataStore();
    // The number is stored as a plain integer and is converted to the unsigned type of
    // sequenceNumber() for the comparison.
    EXPECT_EQ(std::uint64_t(store->objectForKey("HTLastBundleSequenceNumberForLaunchImageIngestion").integerValue()),
              app(kIngestLegacy)->_appInfo()->sequenceNumber());
    // Rules out that the comparison above merely found two zeros equal.
    EXPECT_GT(app(kIngestLegacy)->_appInfo()->sequenceNumber(), 0u);
    EXPECT_EQ(store->objectForKey("HTLastIngestorVersionForLaunchImageIngestion").integerValue(), 4);

    // The same bundle read again, and a refresh with version 4 stored: nothing is ingested.
    log_.clear();
    SHApplicationLibrary::sharedInstance()->rescan();
    runUntilIdle();
    app(kIngestLegacy)->refreshLaunchImagesInSnapshotManifestIfNeeded();
    runUntilIdle();
    // Counted without an application's identifier, so an ingestion for another application would
    // show up as well.
    EXPECT_EQ(log_.countContaining("going to save"), 0u);
    EXPECT_EQ(ingested(kIngestLegacy).size(), 2u);

    // Asked to, it purges and ingests once more.
    app(kIngestLegacy)->reingestLaunchImagesInSnapshotManifest();
    runUntilIdle();
    // The stored version and sequence number still match here, so only the explicit request can
    // have caused this ingestion; it leaves the reset line that the install above did not.
    EXPECT_EQ(log_.countContaining("[.png ingestor] [com.example.legacy] Resetting ingestion status."), 1u);
    EXPECT_EQ(log_.countContaining("going to save"), 2u);
    EXPECT_EQ(ingested(kIngestLegacy).size(), 2u);
}

// An update without launch pictures takes away those ingested before: the bundle's read finds the
// manifest that holds them.
TEST_F(HTLaunchImageIngestionShellTest, AnUpdateWithoutPicturesPurgesTheIngestedOnes)
{
    writeBundle("Legacy", kIngestLegacy, FNValue::dictionary(), {{"Default@2x.png", {375, 667}, 2}});
    bootAndUnlock();
    ASSERT_EQ(ingested(kIngestLegacy).size(), 1u);

    // Only the picture goes; Info.plist stays, so the install below is an update with unchanged
    // information.
    std::filesystem::remove(device_.host("/Applications/Legacy.app/Default@2x.png"));
    const FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Legacy.app/Info.plist");
    SHApplicationLibrary::sharedInstance()->installApplicationBundle("Legacy", info);
    runUntilIdle();
    // The old snapshots must go even though the bundle offers nothing to put in their place.
    EXPECT_TRUE(ingested(kIngestLegacy).empty());
    EXPECT_TRUE(log_.contains("[legacy ingest] [com.example.legacy] Found no candidate PNGs..."));
}

TEST_F(HTLaunchImageIngestionShellTest, ALegacyApplicationZoomsUpFromItsBundlesLaunchImage)
{
    // Puzzler's bundle brings a launch image of the phone's screen: orange above, white below.
    auto bitmap = TZBitmap::create(750, 1334);
    // White covers the whole bitmap first and orange then goes over the top 300 rows; the other
    // way round the white would hide it. At scale 2 the orange is 150 points high.
    bitmap->fillRect(FNRect::make(0, 0, 750, 1334), 0xffffffff);
    bitmap->fillRect(FNRect::make(0, 0, 750, 300), 0xff8800ff);
    ASSERT_TRUE(bitmap->sharedImage(2)->writePNGToFile("/Applications/Puzzler.app/Default@2x.png"));
    bootAndUnlock();

    auto screen = PWScreen::mainScreen();
    auto picture = app(kPuzzler)->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
        std::nullopt, kPuzzler, screen->_referenceBounds().size, screen->scale(), 1);
    ASSERT_TRUE(picture);
    // Puzzler has not been sent home in this test, so there is no picture of its scene and the
    // launch image is used.
    EXPECT_EQ(picture->contentType(), 2);
    auto zoom = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
        app(kPuzzler), kPuzzler, 1, nullptr, std::nullopt, true);
    ASSERT_TRUE(zoom);
    auto image = HTRenderViewToTestImage(zoom, "puzzler-zoom-from-bundle-launch-image", 1);
    ASSERT_TRUE(image);
    // Drawn at scale 1, a pixel is a point: y 50 lies in the orange 150 points and y 400 in the
    // white below. Blue tells the two apart, being 0 in the orange and 1 in the white.
    EXPECT_NEAR(image->pixelAt(187, 50).red, 1, 0.03);
    EXPECT_NEAR(image->pixelAt(187, 50).blue, 0, 0.03);
    EXPECT_NEAR(image->pixelAt(187, 400).blue, 1, 0.03);
    launch(kPuzzler);
    EXPECT_EQ(app(kPuzzler)->activationState(), HTActivationStateActivated);
}

} // namespace
