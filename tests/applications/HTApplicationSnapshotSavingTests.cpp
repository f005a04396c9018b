#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTSceneSnapshotDataProvider.h"
#include "applications/HTUIImageDataProvider.h"
#include "compositing/GXImage.h"
#include "foundation/FNDate.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "support/HTDemoDevice.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

// A scene snapshot of the given pixel size at scale 2, not tied to any scene; opaque as said.
std::shared_ptr<SHSceneSnapshot> looseSceneSnapshot(std::size_t width, std::size_t height, bool opaque = false)
{
    auto context = std::make_shared<SHSceneSnapshotContext>("loose", std::make_shared<SHSceneSettings>());
    context->setScale(2);
    context->setOpaque(false);
    auto surface = TZBitmap::create(width, height);
    surface->fillRect(FNRect::make(0, 0, double(width), double(height)), 0x3366ccff);
    return std::make_shared<SHSceneSnapshot>(context, surface, opaque);
}

// The scene-snapshot provider hands the scene's surface itself at factor 1 (it is never drawn
// into) and a scaled copy otherwise, says the image is opaque only when the scene snapshot knew
// it so, and lets go of the scene snapshot once the image is fetched.
TEST(HTSceneSnapshotDataProvider, FetchesTheSurfaceOrAScaledCopyAndLetsGo)
{
    for (const auto& [factor, width, height, opaque] :
         {std::tuple{1.0f, 200u, 100u, false}, std::tuple{0.5f, 100u, 50u, false}, std::tuple{1.0f, 200u, 100u, true},
          std::tuple{0.5f, 100u, 50u, true}}) {
        auto sceneSnapshot = looseSceneSnapshot(200, 100, opaque);
        HTSceneSnapshotDataProvider provider(sceneSnapshot, factor);
        ASSERT_TRUE(provider.context());
        EXPECT_EQ(provider.context()->scale(), 2);
        EXPECT_FALSE(provider.context()->isOpaque());
        EXPECT_FALSE(provider.fetchedImageIsKnownOpaque()) << "nothing fetched yet";
        auto image = provider.fetchImage();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), width);
        EXPECT_EQ(image->height(), height);
        EXPECT_EQ(image == sceneSnapshot->surface(), factor == 1.0f);
        EXPECT_EQ(image->pixelAt(width / 2, height / 2), 0x3366ccffu);
        EXPECT_EQ(provider.fetchedImageIsKnownOpaque(), opaque);
        EXPECT_FALSE(provider.context());
        EXPECT_EQ(provider.fetchImage(), image);
    }
    EXPECT_THROW(HTSceneSnapshotDataProvider(nullptr, 1.0f), std::exception);
}

// The image provider hands its image itself at factor 1 and a scaled copy otherwise.
TEST(HTUIImageDataProvider, ScalesOnlyWhenAsked)
{
    auto image = TZBitmap::create(40, 20);
    auto context = std::make_shared<FKSnapshotDataProviderContext>();
    EXPECT_EQ(HTUIImageDataProvider(image, context, 1.0f).fetchImage(), image);
    auto half = HTUIImageDataProvider(image, context, 0.5f).fetchImage();
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 20u);
    EXPECT_EQ(half->height(), 10u);
    EXPECT_THROW(HTUIImageDataProvider(nullptr, context, 1.0f), std::exception);
}

// Notes launched on the demo phone, its scene's pictures saved by asking its application.
class HTApplicationSnapshotSavingTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        // The snapshot lines are written at level 3.
        SHWorkspaceLogger::sharedInstance()->_setLevel(3);
        launch(kNotes);
        notes = app(kNotes);
        scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
        ASSERT_TRUE(scene);
        observation = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTApplicationSnapshotChangedNotification, notes, nullptr, [this](const std::shared_ptr<FNNotification>& notification) {
                sequence.push_back(notification->userInfo()[HTApplicationSnapshotChangedSequenceUserInfoKey].integerValue());
            });
    }
    void TearDown() override
    {
        PWApplication::_setProtectedDataAvailable(true);
        SHWorkspaceLogger::sharedInstance()->_setLevel(-1);
    }
    static std::shared_ptr<SHSSceneSnapshotContext> context(FNRect frame, double scale, std::string name = {})
    {
        auto made = std::make_shared<SHSSceneSnapshotContext>(kNotes, std::move(name));
        made->setFrame(frame);
        made->setScale(scale);
        return made;
    }
    static FNRect screen() { return PWScreen::mainScreen()->_referenceBounds(); }
    // Saves; answers every code the completion was called with.
    std::vector<int> save(const std::shared_ptr<SHSSceneSnapshotContext>& with, const std::shared_ptr<SHScene>& of = nullptr)
    {
        auto codes = std::make_shared<std::vector<int>>();
        notes->saveSnapshotForSceneContextCompletion(of ? of : scene, with, [codes](int code) { codes->push_back(code); });
        runUntilIdle();
        return *codes;
    }
    std::vector<std::shared_ptr<FKApplicationSnapshot>> pictures(FKApplicationSnapshotPredicate predicate = {}) const
    {
        return notes->_snapshotManifest()->snapshotsForGroupIDMatchingPredicate(kNotes, predicate);
    }
    static bool exists(const std::string& path) { return !path.empty() && FNFileManager::defaultManager()->fileExistsAtPath(path); }

    std::shared_ptr<HTApplication> notes;
    std::shared_ptr<SHScene> scene;
    std::shared_ptr<FNNotificationObservation> observation;
    std::vector<std::int64_t> sequence;
};

// Requests missing what to take are answered 1, and a scene that gives no picture 4, exactly once,
// with nothing written.
TEST_F(HTApplicationSnapshotSavingTest, IncompleteOrUntakableRequestsWriteNothing)
{
    const std::size_t before = pictures().size();
    EXPECT_EQ(save(context(FNRect{}, 2)), std::vector<int>{1});
    EXPECT_EQ(save(context(screen(), 0)), std::vector<int>{1});
    EXPECT_TRUE(log_.contains("Unable to save snapshot due to missing information"));
    EXPECT_TRUE(log_.contains("Invalid scale specified for saving a snapshot"));
    auto gone = scene;
    SHSceneManager::sharedInstance()->destroyScene(scene);
    runUntilIdle();
    EXPECT_EQ(save(context(screen(), 2), gone), std::vector<int>{4});
    EXPECT_EQ(pictures().size(), before);
    // On disk only the launch images made ahead of time, no picture of the scene.
    FKApplicationSnapshotManifest reread(kNotes);
    FKApplicationSnapshotPredicate saved;
    saved.contentTypeMask = 1u << FKApplicationSnapshot::kContentTypeApplication;
    EXPECT_TRUE(reread.snapshotsForGroupIDMatchingPredicate(kNotes, saved).empty());
    EXPECT_TRUE(sequence.empty());
}

// A full-screen save writes the picture and its "downscaled" variant (at the scale the phone's
// card deck asks for: three quarters on a screen of at most 667 points) beside the
// manifest, drops the suspend snapshot and replaces the older unnamed picture of that size and
// orientation; each change is announced with the next sequence number.
TEST_F(HTApplicationSnapshotSavingTest, FullScreenSaveWritesPictureAndVariant)
{
    notes->saveSuspendSnapshotForSceneSnapshot(scene->createSnapshotWithContext([&] {
        auto made = std::make_shared<SHSceneSnapshotContext>(kNotes, scene->settings()->copy());
        made->setFrame(screen());
        made->setScale(2);
        return made;
    }()));
    FKApplicationSnapshotPredicate suspend;
    suspend.name = std::optional<std::string>(HTSuspendSnapshotName);
    EXPECT_EQ(pictures(suspend).size(), 1u);

    // The main thread never waits for the picture: the answer comes from the queue that wrote it,
    // whenever that finishes, so it is looked at only once the work is done.
    std::mutex answers;
    std::vector<int> codes;
    std::vector<std::thread::id> answeredOn;
    notes->saveSnapshotForSceneContextCompletion(scene, context(screen(), 2), [&](int code) {
        std::lock_guard lock(answers);
        codes.push_back(code);
        answeredOn.push_back(std::this_thread::get_id());
    });
    runUntilIdle();
    EXPECT_EQ(codes, std::vector<int>{0});
    ASSERT_EQ(answeredOn.size(), 1u);
    EXPECT_NE(answeredOn.front(), std::this_thread::get_id());
    EXPECT_EQ(save(context(screen(), 2)), std::vector<int>{0});

    EXPECT_TRUE(pictures(suspend).empty());
    FKApplicationSnapshotPredicate unnamed;
    unnamed.name = std::optional<std::string>();
    const auto saved = pictures(unnamed);
    ASSERT_EQ(saved.size(), 1u);
    const auto& picture = saved.front();
    EXPECT_TRUE(picture->isFullScreen());
    EXPECT_EQ(picture->referenceSize(), screen().size);
    EXPECT_FALSE(picture->expirationDate());
    EXPECT_TRUE(exists(picture->path()));
    auto variant = picture->variantWithIdentifier("downscaled");
    ASSERT_TRUE(variant);
    EXPECT_TRUE(exists(variant->path()));
    EXPECT_NE(variant->path(), picture->path());
    ASSERT_TRUE(variant->imageForInterfaceOrientation(1));
    EXPECT_EQ(variant->imageForInterfaceOrientation(1)->width(), std::size_t(screen().size.width * 2 * 0.75));
    EXPECT_EQ(picture->imageForInterfaceOrientation(1)->width(), std::size_t(screen().size.width * 2));
    EXPECT_TRUE(log_.contains("Finished writing snapshots after"));
    EXPECT_EQ(sequence, (std::vector<std::int64_t>{1, 2, 3}));

    // What the manifest on disk says is read back by a new manifest.
    FKApplicationSnapshotManifest reread(kNotes);
    FKApplicationSnapshotPredicate sceneContent;
    sceneContent.contentTypeMask = 1;
    const auto listed = reread.snapshotsForGroupIDMatchingPredicate(kNotes, sceneContent);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front()->path(), picture->path());
    ASSERT_TRUE(listed.front()->variantWithIdentifier("downscaled"));
    EXPECT_EQ(listed.front()->variantWithIdentifier("downscaled")->path(), variant->path());
}

// A picture of part of the screen gets no variant and is handed out for 480 seconds at most.
TEST_F(HTApplicationSnapshotSavingTest, SmallerPictureExpires)
{
    const FNRect half = FNRect::make(0, 0, screen().size.width, screen().size.height / 2);
    auto partial = scene->settings()->copy();
    partial->setFrame(half);
    auto asked = context(half, 2);
    asked->setSettings(partial);
    EXPECT_EQ(save(asked), std::vector<int>{0});
    FKApplicationSnapshotPredicate sized;
    sized.referenceSize = half.size;
    const auto saved = pictures(sized);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_FALSE(saved.front()->isFullScreen());
    EXPECT_FALSE(saved.front()->variantWithIdentifier("downscaled"));
    ASSERT_TRUE(saved.front()->expirationDate());
    EXPECT_LE(*saved.front()->expirationDate(), FNDate::now().timeIntervalSinceReferenceDate + 480);
    const std::string file = saved.front()->path();
    advance(479);
    EXPECT_EQ(pictures(sized).size(), 1u);
    advance(2);
    EXPECT_TRUE(pictures(sized).empty());
    // The next write of the manifest lets its file go.
    notes->deleteAllSnapshots();
    runUntilIdle();
    EXPECT_FALSE(exists(file));
}

// Deletions: by context (name, size and scale), of everything, and flushes without a notice.
TEST_F(HTApplicationSnapshotSavingTest, DeletionsRemovePicturesAndFiles)
{
    ASSERT_EQ(save(context(screen(), 2, "Night.png")), std::vector<int>{0});
    ASSERT_EQ(save(context(screen(), 2)), std::vector<int>{0});
    FKApplicationSnapshotPredicate sceneContent;
    sceneContent.contentTypeMask = 1;
    ASSERT_EQ(pictures(sceneContent).size(), 2u);
    const std::string night = pictures(sceneContent).front()->path();
    EXPECT_EQ(pictures(sceneContent).front()->name(), std::optional<std::string>("Night"));

    notes->deleteSnapshotForContext(context(screen(), 0, "Night"));
    EXPECT_TRUE(log_.contains("Unable to delete snapshot due to incomplete context"));
    notes->deleteSnapshotForContext(context(screen(), 2, "Night"));
    runUntilIdle();
    ASSERT_EQ(pictures(sceneContent).size(), 1u);
    EXPECT_FALSE(exists(night));
    const std::size_t announced = sequence.size();
    notes->flushSnapshotsForAllScenes();
    runUntilIdle();
    EXPECT_TRUE(pictures(sceneContent).empty());
    EXPECT_EQ(sequence.size(), announced);
}

// Downscaling waits for protected data with one observer, and makes the missing variants once.
TEST_F(HTApplicationSnapshotSavingTest, DownscalingWaitsForProtectedData)
{
    // A full-screen picture saved before the switcher kept copies, by an application whose
    // manifest the boot left unread.
    const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kMaps);
    auto pixels = TZBitmap::create(750, 1334);
    FNFileManager::defaultManager()->createDirectoryAtPath(folder, true);
    ASSERT_TRUE(pixels->sharedImage(2)->writePNGToFile(folder + "/Scene.png"));
    writePlist(FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(kMaps),
               FNValue::array({FNValue::dictionary({{"File", "Scene.png"}, {"Group", kMaps}, {"Width", 375}, {"Height", 667},
                                                    {"ContentType", 0}, {"Scale", 2}, {"FullScreen", true}})}));
    auto maps = app(kMaps);
    auto picture = maps->_snapshotManifest()->allSnapshots().front();
    ASSERT_FALSE(picture->variantWithIdentifier("downscaled"));
    std::size_t announced = 0;
    auto counting = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationSnapshotChangedNotification, maps, nullptr, [&announced](const auto&) { ++announced; });

    PWApplication::_setProtectedDataAvailable(false);
    maps->createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
    maps->createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
    runUntilIdle();
    EXPECT_TRUE(maps->needsMainScreenSnapshotsDownscaled());
    EXPECT_FALSE(picture->variantWithIdentifier("downscaled"));
    EXPECT_EQ(announced, 0u);
    PWApplication::_setProtectedDataAvailable(true);
    runUntilIdle();
    EXPECT_FALSE(maps->needsMainScreenSnapshotsDownscaled());
    auto variant = picture->variantWithIdentifier("downscaled");
    ASSERT_TRUE(variant);
    EXPECT_TRUE(exists(variant->path()));
    ASSERT_TRUE(variant->imageForInterfaceOrientation(1));
    EXPECT_EQ(variant->imageForInterfaceOrientation(1)->width(), 562u) << "three quarters of the 750-pixel picture";
    EXPECT_EQ(announced, 1u);
}

// After a major update a user application loses its whole container; a system application keeps
// exactly its generated launch images.
TEST_F(HTApplicationSnapshotSavingTest, LegacyFlushKeepsOnlyASystemApplicationsLaunchImages)
{
    for (const char* id : {kNotes, kPuzzler}) {
        const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(id);
        FNFileManager::defaultManager()->createDirectoryAtPath(folder + "/old", true);
        writePlist(FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(id),
                   FNValue::array({FNValue::dictionary({{"File", "Launch.png"}, {"Group", id}, {"Width", 375}, {"Height", 667},
                                                        {"ContentType", 1}}),
                                   FNValue::dictionary({{"File", "Scene.png"}, {"Group", id}, {"Width", 375}, {"Height", 667},
                                                        {"ContentType", 0}})}));
        for (const char* file : {"/Launch.png", "/Scene.png", "/old/stale.png"})
            writePlist(folder + file, FNValue(1));
    }
    auto puzzler = app(kPuzzler);
    puzzler->flushSnapshotsForAllScenesIncludingAllLegacyImages();
    EXPECT_FALSE(exists(FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kPuzzler)));
    EXPECT_TRUE(puzzler->_snapshotManifest()->allSnapshots().empty());

    auto fresh = std::make_shared<HTApplication>(notes->_appInfo());
    fresh->flushSnapshotsForAllScenesIncludingAllLegacyImages();
    const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kNotes);
    EXPECT_TRUE(exists(folder + "/Launch.png"));
    EXPECT_FALSE(exists(folder + "/Scene.png"));
    EXPECT_FALSE(exists(folder + "/old/stale.png"));
    ASSERT_EQ(FKApplicationSnapshotManifest(kNotes).allSnapshots().size(), 1u);
    EXPECT_EQ(FKApplicationSnapshotManifest(kNotes).allSnapshots().front()->contentType(), 1);
}

// A phone application built for a smaller screen, on the demo phone: Puzzler runs in the base
// phone jail, and a copy that needs a high-resolution screen is drawn at half size in it.
class HTApplicationClassicSnapshotSavingTest : public HTUnlockedShellTestCase {
protected:
    static constexpr const char* kPuzzlerHD = "com.example.puzzlerhd";

    void SetUp() override
    {
        auto info = FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Puzzler.app/Info.plist", nullptr, nullptr);
        ASSERT_TRUE(info);
        info->set("FCBundleIdentifier", kPuzzlerHD);
        info->set("PWRequiredDeviceCapabilities", FNValue::array({"hidpi"}));
        writePlist("/Applications/PuzzlerHD.app/Info.plist", *info);
        HTUnlockedShellTestCase::SetUp();
    }
};

// A classic application's picture is kept at its jail's size, with its content frame relative to
// the jail centred on the screen; one that needs a high-resolution screen first has the frame
// halved about its centre.
TEST_F(HTApplicationClassicSnapshotSavingTest, SavedRelativeToTheJail)
{
    const FNRect screen = PWScreen::mainScreen()->_referenceBounds();
    struct Case {
        const char* bundleIdentifier;
        FNRect contentFrame;
    } cases[] = {
        {kPuzzler, FNRect::make(0, 0, 320, 480)},
        {kPuzzlerHD, FNRect::make(80, 120, 160, 240)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        launch(c.bundleIdentifier);
        auto application = app(c.bundleIdentifier);
        // It was launched knowing its mode, and runs in it.
        auto process = SHProcessManager::sharedInstance()->processForPID(application->pid());
        ASSERT_TRUE(process);
        EXPECT_EQ(process->environment()["CLASSIC"].integerValue(), 1);
        ASSERT_TRUE(application->isClassic());
        const FNSize jailSize = application->defaultLaunchingSizeForScreen(PWScreen::mainScreen());
        ASSERT_EQ(jailSize, (FNSize{320, 480}));
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(application->mainSceneID());
        ASSERT_TRUE(scene);
        // The application drew into its jail, centred on the screen.
        const FNRect jail = PWRectCenteredIntegralRect(FNRect{{0, 0}, jailSize}, screen);
        auto request = std::make_shared<SHSSceneSnapshotContext>(application->mainSceneID(), "");
        request->setFrame(jail);
        request->setScale(2);
        auto codes = std::make_shared<std::vector<int>>();
        application->saveSnapshotForSceneContextCompletion(scene, request, [codes](int code) { codes->push_back(code); });
        runUntilIdle();
        ASSERT_EQ(*codes, std::vector<int>{0});
        FKApplicationSnapshotPredicate sceneContent;
        sceneContent.contentTypeMask = 1;
        const auto saved = application->_snapshotManifest()->snapshotsForGroupIDMatchingPredicate(application->mainSceneID(), sceneContent);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved.front()->referenceSize(), jailSize);
        EXPECT_EQ(saved.front()->contentFrame(), c.contentFrame);
    }
}

} // namespace
