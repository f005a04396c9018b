/*
 * Checks the snapshot manifest and its snapshots against files planted on a temporary device. The
 * usual path is to plant files, build a manifest, which reads its property list while it is
 * constructed, and then compare what it lists and logs with what is on disk. Files and log
 * captures therefore have to be in place before the manifest is made. The purge test moves a
 * virtual clock instead of waiting, and the transparency test works on snapshots alone.
 */
#include "foundation/FNTemporaryDevice.h"
#include "compositing/GXImage.h"
#include "foundation/FNClock.h"
#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNValue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKSnapshotDataProvider.h"
#include "framekeep/FKStatusBarSettings.h"
#include "tessera/TZBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

// Deleting the system's snapshots leaves every application's own snapshots in place.
TEST(FKApplicationSnapshotManifest, DeletingSystemSnapshotsKeepsApplicationSnapshots)
{
    FNTemporaryDevice device;
    device.write(FKApplicationSnapshotManifest::systemSnapshotsPath() + "/home.png", "x");
    const std::string own = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier("com.example.app");
    device.write(own + "/default.png", "y");
    FKApplicationSnapshotManifest::deleteAllSystemSnapshots();
    EXPECT_FALSE(device.exists(FKApplicationSnapshotManifest::systemSnapshotsPath()));
    EXPECT_TRUE(device.exists(own + "/default.png"));
    // The climbing parts of an identifier do not reach the path: "../../x" gives the folder x
    // under Applications, so an identifier cannot name a folder elsewhere.
    EXPECT_EQ(FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier("../../x"),
              "/home/Library/Caches/Framekeep/Applications/x");
}

// The manifest lists an application's pictures: entries that do not say what they are are
// skipped with a log line, files stay beside the manifest, and a damaged picture is not valid.
TEST(FKApplicationSnapshotManifest, ReadsTheApplicationsManifest)
{
    FNTemporaryDevice device;
    const std::string id = "com.example.app";
    const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(id);
    // Lies beside the manifest, where the first entry's "../../Broken.png" must end up once its
    // folders are dropped. The contents are no picture, which the validity check below relies on.
    device.write(folder + "/Broken.png", "not a png");
    // Three entries, two of them usable: the second has no Width and is the one skipped. The first
    // leaves out ContentType to show the default, and the third belongs to another group.
    const FNValue entries = FNValue::array({
        FNValue::dictionary({{"File", "../../Broken.png"}, {"Group", id}, {"Width", 320}, {"Height", 568},
                             {"Name", "Night"}, {"Orientation", 3}, {"Scale", 2.0}, {"ContentFrame", "{{0, 20}, {320, 548}}"},
                             {"StatusBarStyle", 1}, {"Opaque", false}, {"RequiredOSVersion", "9.3"}}),
        FNValue::dictionary({{"File", "Default.png"}, {"Group", id}, {"Height", 568}}),
        FNValue::dictionary({{"File", "Default.png"}, {"Group", "other"}, {"Width", 375}, {"Height", 667}, {"ContentType", 0}}),
    });
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
        entries, FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(id), FNPropertyListFormat::XML));
    // Capturing starts before the manifest is constructed, because the skipped entry is logged
    // during construction.
    FNLogCapture log;
    FKApplicationSnapshotManifest manifest(id);
    EXPECT_TRUE(log.contains("Skipped snapshot"));
    ASSERT_EQ(manifest.allSnapshots().size(), 2u);
    auto night = manifest.allSnapshots()[0];
    EXPECT_EQ(night->path(), folder + "/Broken.png");
    EXPECT_EQ(night->name(), std::optional<std::string>("Night"));
    EXPECT_EQ(night->referenceSize(), (FNSize{320, 568}));
    EXPECT_EQ(night->interfaceOrientation(), 3);
    EXPECT_EQ(night->contentFrame(), FNRect::make(0, 20, 320, 548));
    EXPECT_EQ(night->statusBarSettings()->style(), 1);
    EXPECT_FALSE(night->isImageOpaque());
    // The entry names no content type, so 2 is the default, and the mask 1u << 2 below selects it.
    EXPECT_EQ(night->contentType(), 2);
    // Being listed and being valid are separate: the entry is well formed and its file exists, but
    // the file does not decode.
    EXPECT_FALSE(night->isValid());
    EXPECT_TRUE(log.contains("could not be read"));

    FKApplicationSnapshotPredicate predicate;
    // Bit n of a mask accepts the value n, so 1u << 2 accepts content type 2 and no other.
    predicate.contentTypeMask = 1u << 2;
    EXPECT_EQ(manifest.snapshotsForGroupIDMatchingPredicate(id, predicate).size(), 1u);
    // An empty optional assigned here is a condition of its own, asking for a snapshot without a
    // name. Night matched while the name was left unset and no longer does.
    predicate.name = std::optional<std::string>();
    EXPECT_TRUE(manifest.snapshotsForGroupIDMatchingPredicate(id, predicate).empty());
    EXPECT_EQ(manifest.snapshotsForGroupIDMatchingPredicate("other").size(), 1u);
    // Resetting drops the content type and name conditions, so the orientation alone decides the
    // next result: the mask 1u << 1 is 2, orientation 3 is bit 8, and the two share nothing.
    predicate = {};
    predicate.interfaceOrientationMask = 1u << 1;
    EXPECT_TRUE(manifest.snapshotsForGroupIDMatchingPredicate(id, predicate).empty());
}

// A manifest that is not there is an empty one; one that is there but cannot be read (a folder in
// its place, damaged contents) is kept as it is and never written over.
TEST(FKApplicationSnapshotManifest, TellsAMissingManifestFromAnUnreadableOne)
{
    const std::string id = "com.example.app";
    const std::string path = FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(id);
    const struct {
        const char* what;
        std::function<void(FNTemporaryDevice&)> plant;
        bool readable;
    } cases[] = {
        {"no folder", [](FNTemporaryDevice&) {}, true},
        {"no manifest", [&](FNTemporaryDevice& device) { device.write(FNPathByDeletingLastComponent(path) + "/a.png", "x"); }, true},
        {"a dangling link",
         [&](FNTemporaryDevice& device) {
             // The picture makes the folder exist, so that the link is the only thing in question.
             // Its target does not exist, and the manifest counts as missing, not as unreadable.
             device.write(FNPathByDeletingLastComponent(path) + "/a.png", "x");
             std::filesystem::create_symlink("gone.plist", device.host(path));
         },
         true},
        {"a folder", [&](FNTemporaryDevice& device) { std::filesystem::create_directories(device.host(path)); }, false},
        {"damaged", [&](FNTemporaryDevice& device) { device.write(path, "not a property list"); }, false},
    };
    // Each case gets a device of its own, so a file planted for one cannot change the outcome of
    // the next.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        FNTemporaryDevice device;
        entry.plant(device);
        FNLogCapture log;
        FKApplicationSnapshotManifest manifest(id);
        EXPECT_EQ(manifest.isReadable(), entry.readable);
        EXPECT_TRUE(manifest.allSnapshots().empty());
        // The log tells the two kinds of empty list apart: a missing manifest is silent, an
        // unreadable one leaves a line.
        EXPECT_EQ(log.contains("could not be read"), !entry.readable);
    }
}

// A snapshot kept in memory is dropped from memory after the interval; deleting takes it out.
TEST(FKApplicationSnapshotManifest, MemorySnapshotsArePurgedAndDeleted)
{
    FNTemporaryDevice device;
    FNVirtualClockScope clock;
    FKApplicationSnapshotManifest manifest("com.example.app");
    EXPECT_TRUE(manifest.allSnapshots().empty());
    auto snapshot = std::make_shared<FKApplicationSnapshot>(FNSize{10, 10}, 1, 1.0);
    snapshot->setGroupID("com.example.app");
    snapshot->setImageForInterfaceOrientation(TZBitmap::create(10, 10), 1);
    manifest.addSnapshot(snapshot);
    // Added twice on purpose: the same snapshot must be listed once.
    manifest.addSnapshot(snapshot);
    ASSERT_EQ(manifest.allSnapshots().size(), 1u);
    snapshot->purgeCachedImageAfterInterval(5);
    // The two steps fall on either side of the 5 second interval: 4.9, then 4.9 + 0.2 = 5.1. The
    // run loop is run until idle after each, so a purge that is due has happened before the check.
    FNRunLoopTesting::advanceTimeForTesting(4.9);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(snapshot->isValid());
    FNRunLoopTesting::advanceTimeForTesting(0.2);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(snapshot->isValid());
    // The empty predicate sets no condition beyond the group, so a snapshot whose picture is
    // already gone is taken out too.
    manifest.deleteSnapshotsForGroupIDMatchingPredicate("com.example.app", {});
    EXPECT_TRUE(manifest.allSnapshots().empty());
    // Leaves no advanced time or pending work in the run loop for the tests that follow.
    FNRunLoopTesting::resetForTesting();
}

// A snapshot answers for the image it holds now: a picture put in place of one read for
// transparency is read anew, and a single clear pixel past the last whole block of pixels counts.
TEST(FKApplicationSnapshot, TransparencyFollowsTheImageHeld)
{
    // 17 is one more than 16, and 17 x 17 = 289 is 18 x 16 + 1, so the pixel at (16, 16) is left
    // over whether blocks of 16 are counted along a row or over the whole picture.
    FKApplicationSnapshot snapshot(FNSize{17, 17}, 1, 1);
    auto opaque = TZBitmap::create(17, 17);
    opaque->fillRect(FNRect::make(0, 0, 17, 17), 0x336699ff);
    snapshot.setImageForInterfaceOrientation(opaque, 1);
    EXPECT_FALSE(snapshot.imageHasTransparentPixelsForInterfaceOrientation(1));
    // Asked again without a change, the answer must stay the same, even if it was remembered from
    // the first time.
    EXPECT_FALSE(snapshot.imageHasTransparentPixelsForInterfaceOrientation(1));

    auto holed = TZBitmap::create(17, 17);
    holed->fillRect(FNRect::make(0, 0, 17, 17), 0x336699ff);
    // The lowest byte of a colour is its alpha: 80 here makes this one pixel partly clear, while
    // ff in the fill is opaque.
    holed->setPixel(16, 16, 0x33669980);
    snapshot.setImageForInterfaceOrientation(holed, 1);
    EXPECT_TRUE(snapshot.imageHasTransparentPixelsForInterfaceOrientation(1));

    // Without any image the answer is false.
    FKApplicationSnapshot empty(FNSize{17, 17}, 1, 1);
    EXPECT_FALSE(empty.imageHasTransparentPixelsForInterfaceOrientation(1));
}

// A snapshot saved from a picture file keeps a copy beside the manifest; a file that is missing or
// no picture records nothing, and a manifest that could not be read is never written over.
TEST(FKApplicationSnapshotManifest, SavingFromAFileCopiesOnlyPictures)
{
    FNTemporaryDevice device;
    const std::string id = "com.example.app";
    device.write("/Applications/App.app/Default-Broken.png", "not a png");
    auto picture = TZBitmap::create(4, 6);
    picture->fillRect(FNRect::make(0, 0, 4, 6), 0x336699ffu);
    // 4 by 6 pixels at scale 2 are 2 by 3 points, the reference size given to the snapshot below.
    ASSERT_TRUE(picture->sharedImage(2)->writePNGToFile("/Applications/App.app/Default@2x.png"));
    auto manifest = std::make_shared<FKApplicationSnapshotManifest>(id);
    auto context = std::make_shared<FKSnapshotDataProviderContext>();
    // Scale and opacity come from the context; the saved snapshot must report these values
    // afterwards.
    context->setScale(2);
    context->setOpaque(false);
    FNLogCapture log;
    for (const char* path : {"/Applications/App.app/Default-Broken.png", "/Applications/App.app/Missing.png"})
        EXPECT_FALSE(manifest->saveSnapshotAtPathWithContext(manifest->createSnapshotWithGroupID(id), path, context)) << path;
    // Creating a snapshot through the manifest does not leave it listed when its save fails.
    EXPECT_TRUE(manifest->allSnapshots().empty());
    EXPECT_EQ(log.countContaining("not saved from"), 2u);

    auto snapshot = manifest->createSnapshotWithGroupID(id);
    snapshot->setReferenceSize({2, 3});
    ASSERT_TRUE(manifest->saveSnapshotAtPathWithContext(snapshot, "/Applications/App.app/Default@2x.png", context));
    EXPECT_EQ(snapshot->imageScale(), 2);
    EXPECT_FALSE(snapshot->isImageOpaque());
    // The snapshot must point at the manifest's copy, not at the file it was saved from.
    EXPECT_NE(snapshot->path(), "/Applications/App.app/Default@2x.png");
    // Has to come before the second manifest, which sees only what is on disk when it is
    // constructed.
    manifest->archive();
    FKApplicationSnapshotManifest reread(id);
    ASSERT_EQ(reread.allSnapshots().size(), 1u);
    EXPECT_EQ(reread.allSnapshots()[0]->imageForInterfaceOrientation(1)->pixelAt(1, 1), 0x336699ffu);

    // The picture used here was saved successfully above, so the refusal can only come from the
    // damaged manifest. Archiving must then leave the damaged contents exactly as they were.
    device.write(FKApplicationSnapshotManifest::manifestPathForBundleIdentifier("com.example.damaged"), "damaged");
    auto damaged = std::make_shared<FKApplicationSnapshotManifest>("com.example.damaged");
    EXPECT_FALSE(damaged->saveSnapshotAtPathWithContext(damaged->createSnapshotWithGroupID("com.example.damaged"),
                                                        "/Applications/App.app/Default@2x.png", context));
    damaged->archive();
    EXPECT_EQ(device.read(FKApplicationSnapshotManifest::manifestPathForBundleIdentifier("com.example.damaged")), "damaged");
}
