#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTTestImages.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "animations/HTZoomableCrossfadeView.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "switcher/HTAppSwitcherController.h"
#include "switcher/HTAppSwitcherSnapshotView.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTSwitcherSnapshotImageView.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSnapshotViewNotes = "com.varnel.notes";

// A snapshot picture (at scale 2): the colour with a dark band across its top.
FNData snapshotViewPicture(FNSize size, const GXColor& color)
{
    GXContext context(size, 2, true);
    context.fill(color);
    context.fillRect(FNRect::make(0, 0, size.width, 40), GXColor{0.1, 0.1, 0.1, 1});
    return context.image()->pngData();
}

// A PNG header that claims a picture far larger than any screen.
FNData snapshotViewHugePictureHeader()
{
    FNData header = snapshotViewPicture({8, 8}, GXColor{1, 0, 0, 1});
    // IHDR width and height, big-endian, at bytes 16 to 23.
    for (std::size_t index = 16; index < 24; ++index)
        header[index] = index % 4 == 1 ? 0x01 : 0x00;
    return header;
}

} // namespace

// Snapshot cards of the booted demo phone's applications.
class HTAppSwitcherSnapshotViewTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kSnapshotViewNotes);
        ASSERT_TRUE(notes);
    }
    // Stores pictures as the application's suspend snapshots: each entry's file and orientation,
    // with a downscaled variant beside the first.
    void storeSnapshots(const std::vector<std::pair<FNData, int>>& pictures, bool withVariant = false)
    {
        const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kSnapshotViewNotes);
        ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(folder, true));
        FNValue::Array entries;
        for (std::size_t index = 0; index < pictures.size(); ++index) {
            const auto& [data, orientation] = pictures[index];
            const std::string file = "Suspend" + std::to_string(index) + ".png";
            ASSERT_TRUE(FNDataWriteToFile(data, folder + "/" + file));
            FNValue::Dictionary entry{{"File", file},
                                      {"Group", notes->mainSceneID()},
                                      {"Name", HTAppSwitcherSnapshotView::kSuspendSnapshotImageName},
                                      {"Width", 375},
                                      {"Height", 667},
                                      {"Orientation", orientation},
                                      {"ContentType", 0},
                                      {"Scale", 2.0}};
            if (withVariant && index == 0) {
                ASSERT_TRUE(FNDataWriteToFile(snapshotViewPicture({188, 334}, GXColor{0.9, 0.6, 0.2, 1}), folder + "/Small.png"));
                entry["Variants"] = FNValue::dictionary({{"downscaled", "Small.png"}});
            }
            entries.push_back(FNValue(std::move(entry)));
        }
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
            FNValue(entries), FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(kSnapshotViewNotes),
            FNPropertyListFormat::XML));
    }
    std::shared_ptr<HTAppSwitcherSnapshotView> makeView(int orientation = 1, bool async = true, bool downscaled = false,
                                                        const std::string& identifier = kSnapshotViewNotes)
    {
        return HTAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItemOrientationPreferringDownscaledSnapshotLoadAsyncWithQueue(
            HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier), orientation, downscaled,
            async, queue);
    }
    static bool showsBackstop(const HTAppSwitcherSnapshotView& view, double white)
    {
        if (!view.solidColorBackstopView())
            return false;
        double value = -1, alpha = -1;
        return view.solidColorBackstopView()->backgroundColor()->getWhiteAlpha(&value, &alpha) && value == white;
    }

    std::shared_ptr<HTApplication> notes;
    std::shared_ptr<FNQueue> queue = FNQueue::concurrent("HTAppSwitcherSnapshotView queue");
};

// Without any snapshot (an application that is not installed has none) the card is white and
// opaque; with one it shows the picture, decoded on the queue, and the backstop goes.
TEST_F(HTAppSwitcherSnapshotViewTest, BackstopUntilAPictureArrives)
{
    auto empty = makeView(1, true, false, "com.example.gone");
    runUntilIdle();
    EXPECT_TRUE(showsBackstop(*empty, 1));
    EXPECT_EQ(empty->wallpaperStyle(), 1);
    EXPECT_FALSE(empty->snapshotContext());

    storeSnapshots({{snapshotViewPicture({375, 667}, GXColor{0.2, 0.6, 0.3, 1}), 1}});
    auto view = makeView();
    EXPECT_FALSE(view->snapshotContext()) << "decoded off the main thread, not at creation";
    runUntilIdle();
    ASSERT_TRUE(view->snapshotContext());
    ASSERT_TRUE(view->snapshotContext()->snapshotImageView);
    EXPECT_FALSE(view->solidColorBackstopView());
    EXPECT_EQ(view->containerOrientation(), 1);
    EXPECT_FALSE(view->needsZoomUpImage());

    auto page = HTDeckSwitcherPageView::withFrame(FNRect::make(0, 0, 375, 667));
    page->setView(view);
    page->setCornerRadius(12);
    page->layoutIfNeeded();
    auto image = HTRenderViewToTestImage(page, "deck-snapshot-card", 1);
    ASSERT_TRUE(image);
    const GXColor middle = image->pixelAt(187, 400);
    EXPECT_NEAR(middle.green, 0.6, 0.03);
    EXPECT_NEAR(image->pixelAt(187, 20).green, 0.1, 0.03);
}

// A synchronous load shows the picture at once; the downscaled variant is chosen when preferred,
// and then a full picture is still wanted for the zoom up.
TEST_F(HTAppSwitcherSnapshotViewTest, SynchronousAndDownscaledTable)
{
    storeSnapshots({{snapshotViewPicture({375, 667}, GXColor{0.2, 0.6, 0.3, 1}), 1}}, true);
    for (const bool downscaled : {false, true}) {
        auto view = makeView(1, false, downscaled);
        ASSERT_TRUE(view->snapshotContext()) << downscaled;
        EXPECT_EQ(view->snapshotContext()->snapshot->isVariant(), downscaled);
        EXPECT_EQ(view->needsZoomUpImage(), downscaled);
        EXPECT_EQ(view->snapshotContext()->snapshotImageView->image()->size().width, downscaled ? 188 : 375);
    }
}

// With the rotation lock on, the snapshot of the locked orientation is shown whatever the card's
// orientation; without it the card's own.
TEST_F(HTAppSwitcherSnapshotViewTest, RotationLockPicksTheOrientationTable)
{
    storeSnapshots({{snapshotViewPicture({375, 667}, GXColor{0.2, 0.6, 0.3, 1}), 1},
                    {snapshotViewPicture({667, 375}, GXColor{0.3, 0.2, 0.7, 1}), 3}});
    notes->setDefaultClassicModeOverride(0);
    struct Case {
        int lock, view, container;
    };
    const Case cases[] = {{0, 1, 1}, {0, 3, 3}, {1, 3, 1}, {3, 1, 3}};
    for (const Case& c : cases) {
        auto lock = HTOrientationLockManager::sharedInstance();
        if (c.lock)
            lock->lock(c.lock);
        else
            lock->unlock();
        auto view = makeView(c.view, false);
        ASSERT_TRUE(view->snapshotContext()) << c.lock << " " << c.view;
        EXPECT_EQ(view->containerOrientation(), c.container) << c.lock << " " << c.view;
        lock->unlock();
    }
}

// The classic switcher's notices reach the card: dismissed into its application, the card
// draws the status bar over the picture and crossfades from the small picture to the full one;
// presented again, the bar fades out. A dismissal into another card leaves the picture as it is.
TEST_F(HTAppSwitcherSnapshotViewTest, DismissedIntoItsApplicationTheCardZoomsUpUnderAStatusBar)
{
    storeSnapshots({{snapshotViewPicture({375, 667}, GXColor{0.2, 0.6, 0.3, 1}), 1}}, true);
    auto view = makeView(1, false, true);
    ASSERT_TRUE(view->needsZoomUpImage());
    auto center = FNNotificationCenter::defaultCenter();
    const auto dismissInto = [&](const std::string& identifier) {
        auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
        center->postNotificationName(HTAppSwitcherAnimateDismissalNotification, nullptr,
                                     FNValue::dictionary({{HTAppSwitcherDismissalDisplayItemUserInfoKey, FNValue(item)}}));
        runUntilIdle();
    };

    dismissInto("com.varnel.Maps");
    EXPECT_FALSE(view->zoomUpSnapshotContext()) << "another card";
    ASSERT_TRUE(view->fakeStatusBar()) << "the bar is drawn for any dismissal";
    EXPECT_EQ(view->fakeStatusBar()->alpha(), 1);

    dismissInto(kSnapshotViewNotes);
    ASSERT_TRUE(view->zoomUpSnapshotContext());
    EXPECT_FALSE(view->zoomUpSnapshotContext()->snapshot->isVariant());
    EXPECT_EQ(view->zoomUpSnapshotContext()->snapshotImageView->image()->size().width, 375) << "the full picture";
    ASSERT_TRUE(view->zoomUpCrossfadeView());
    EXPECT_EQ(view->zoomUpCrossfadeView()->superview(), view->containerView());
    EXPECT_EQ(view->fakeStatusBar()->frame().origin.y, 0);
    EXPECT_EQ(view->fakeStatusBar()->frame().size.width, view->containerView()->bounds().size.width);
    advance(1);
    runUntilIdle();
    HTRenderViewToTestImage(view, "snapshot-card-zoomed-up-with-status-bar", 1);

    center->postNotificationName(HTAppSwitcherAnimatePresentationNotification, nullptr);
    runUntilIdle();
    EXPECT_EQ(view->fakeStatusBar()->alpha(), 0);
}

// A view invalidated while its picture is decoded never shows it.
TEST_F(HTAppSwitcherSnapshotViewTest, InvalidatedViewDropsItsDecode)
{
    storeSnapshots({{snapshotViewPicture({375, 667}, GXColor{0.2, 0.6, 0.3, 1}), 1}});
    auto view = makeView();
    view->invalidate();
    runUntilIdle();
    EXPECT_TRUE(view->isInvalidated());
    EXPECT_FALSE(view->snapshotContext());
    EXPECT_TRUE(showsBackstop(*view, 1));
}

// A damaged snapshot file leaves the white backstop and is logged; the shell goes on.
TEST_F(HTAppSwitcherSnapshotViewTest, DamagedFilesKeepTheBackstopTable)
{
    const FNData good = snapshotViewPicture({375, 667}, GXColor{0.2, 0.6, 0.3, 1});
    struct Case {
        const char* name;
        FNData data;
        const char* logged;
    };
    const Case cases[] = {
        {"truncated", FNData(good.begin(), good.begin() + 120), "Couldn't generate image from PNG provider"},
        {"huge", snapshotViewHugePictureHeader(), "Couldn't generate image from PNG provider"},
        // Refused by the snapshot store itself, once: it is never chosen.
        {"not a picture", FNData{'h', 'e', 'l', 'l', 'o', ' ', 'c', 'a', 'r', 'd'}, "could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        storeSnapshots({{c.data, 1}});
        auto view = makeView();
        runUntilIdle();
        EXPECT_FALSE(view->snapshotContext());
        EXPECT_TRUE(showsBackstop(*view, 1));
        if (c.logged) {
            EXPECT_TRUE(log_.contains(c.logged));
        }
    }
}

// A classic application's picture sits on black.
TEST_F(HTAppSwitcherSnapshotViewTest, ClassicApplicationHasABlackBackstop)
{
    storeSnapshots({{snapshotViewPicture({320, 568}, GXColor{0.2, 0.6, 0.3, 1}), 1}});
    notes->setDefaultClassicModeOverride(2);
    ASSERT_TRUE(notes->isClassic());
    auto view = makeView(1, false);
    ASSERT_TRUE(view->snapshotContext());
    EXPECT_TRUE(showsBackstop(*view, 0));
    EXPECT_TRUE(view->snapshotContext()->snapshotImageView->usesNonuniformScaling());
    notes->setDefaultClassicModeOverride(-1);
}

// A snapshot change of the application reloads the picture once per sequence number: the same
// number again changes nothing.
TEST_F(HTAppSwitcherSnapshotViewTest, SnapshotChangesReloadOncePerSequence)
{
    storeSnapshots({{snapshotViewPicture({375, 667}, GXColor{0.2, 0.6, 0.3, 1}), 1}});
    auto view = makeView();
    runUntilIdle();
    ASSERT_TRUE(view->snapshotContext());
    auto post = [&](int sequence) {
        FNNotificationCenter::defaultCenter()->postNotificationName(
            HTApplicationSnapshotChangedNotification, notes,
            FNValue::dictionary({{HTApplicationSnapshotChangedSequenceUserInfoKey, sequence}}));
        runUntilIdle();
        advance(1);
        runUntilIdle();
    };
    struct Case {
        int sequence;
        bool reloads;
    };
    const Case cases[] = {{5, true}, {5, false}, {6, true}, {6, false}, {5, true}};
    for (const Case& c : cases) {
        auto before = view->snapshotContext();
        post(c.sequence);
        EXPECT_EQ(view->snapshotContext() != before, c.reloads) << c.sequence;
        EXPECT_FALSE(view->isUpdateCrossfading());
        EXPECT_TRUE(view->snapshotContext()->snapshotImageView->superview()) << c.sequence;
    }
}

// On a visible card, a change that arrives during the crossfade to the last is shown right after
// it; a third arriving meanwhile replaces the second, which never shows.
TEST_F(HTAppSwitcherSnapshotViewTest, ChangesDuringACrossfadeFollowIt)
{
    const std::string file = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kSnapshotViewNotes) + "/Suspend0.png";
    storeSnapshots({{snapshotViewPicture({375, 667}, GXColor{0.2, 0.6, 0.3, 1}), 1}});
    auto view = makeView();
    view->prepareToBecomeVisibleIfNecessary();
    runUntilIdle();
    advance(0.2);
    runUntilIdle();
    ASSERT_TRUE(view->snapshotContext());
    auto change = [&](int sequence, const GXColor& color) {
        ASSERT_TRUE(FNDataWriteToFile(snapshotViewPicture({375, 667}, color), file));
        FNNotificationCenter::defaultCenter()->postNotificationName(
            HTApplicationSnapshotChangedNotification, notes,
            FNValue::dictionary({{HTApplicationSnapshotChangedSequenceUserInfoKey, sequence}}));
        runUntilIdle();
    };
    change(6, GXColor{0.8, 0.1, 0.1, 1});
    EXPECT_TRUE(view->isUpdateCrossfading());
    const auto first = view->snapshotContext();
    change(7, GXColor{0.9, 0.9, 0.1, 1});
    change(8, GXColor{0.1, 0.2, 0.9, 1});
    EXPECT_EQ(view->snapshotContext(), first) << "later changes wait for the crossfade";
    advance(0.4);
    runUntilIdle();
    EXPECT_NE(view->snapshotContext(), first);
    EXPECT_TRUE(view->isUpdateCrossfading()) << "the waiting change crossfades in next";
    advance(0.4);
    runUntilIdle();
    EXPECT_FALSE(view->isUpdateCrossfading());
    view->layoutIfNeeded();
    auto image = HTRenderViewToTestImage(view, "deck-snapshot-updated", 1);
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->pixelAt(187, 400).blue, 0.9, 0.03);
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(view->isUpdateCrossfading()) << "the replaced change never shows";
}

// What the decoder refuses of outside data, and what it reads.
TEST(HTAppSwitcherSnapshotViewDecodeTest, DecodesPicturesOnlyTable)
{
    const FNData good = snapshotViewPicture({30, 20}, GXColor{1, 0, 0, 1});
    struct Case {
        const char* name;
        FNData data;
        bool decodes;
    };
    const Case cases[] = {
        {"picture", good, true},
        {"empty", FNData{}, false},
        {"truncated", FNData(good.begin(), good.begin() + 40), false},
        {"text", FNData{'t', 'e', 'x', 't'}, false},
        {"huge", snapshotViewHugePictureHeader(), false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto bitmap = HTAppSwitcherSnapshotView::_decodedSnapshotBitmapFromData(c.data, &error);
        EXPECT_EQ(bitmap != nullptr, c.decodes) << c.name;
        EXPECT_EQ(error.empty(), c.decodes) << c.name;
        if (bitmap) {
            EXPECT_EQ(bitmap->width(), 60u);
        }
    }
}

// Every committed input of the decoder's fuzz target decodes or is refused with a reason.
TEST(HTAppSwitcherSnapshotViewDecodeTest, CommittedFuzzInputs)
{
    const std::filesystem::path corpus = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_snapshot_picture";
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        auto data = FNDataWithContentsOfFileAtHostPath(entry.path().string());
        ASSERT_TRUE(data) << entry.path();
        std::string error;
        auto bitmap = HTAppSwitcherSnapshotView::_decodedSnapshotBitmapFromData(*data, &error);
        EXPECT_NE(bitmap == nullptr, error.empty()) << entry.path();
        ++read;
    }
    EXPECT_GT(read, 0u);
}
