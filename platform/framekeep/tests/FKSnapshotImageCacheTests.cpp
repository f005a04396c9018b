#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"
#include "compositing/GXImage.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKSnapshotImageCache.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A saved snapshot of a 10 by 10 picture in its own colour (400 bytes decoded), its picture held.
std::shared_ptr<FKApplicationSnapshot> savedSnapshot(const std::string& path, std::uint32_t colour)
{
    auto picture = TZBitmap::create(10, 10);
    picture->fillRect(FNRect::make(0, 0, 10, 10), colour);
    EXPECT_TRUE(picture->sharedImage(1)->writePNGToFile(path));
    auto snapshot = std::make_shared<FKApplicationSnapshot>(FNSize{10, 10}, 1, 1.0);
    snapshot->setImageForInterfaceOrientation(picture, 1);
    snapshot->setPath(path);
    return snapshot;
}

} // namespace

// Saved pictures stay decoded only while they are among the most recently shown within the
// budget; one let go reads the same picture again from its file, and a memory warning lets every
// one go. A picture that no file holds is never let go.
TEST(FKSnapshotImageCache, KeepsTheRecentSavedPicturesWithinItsBudget)
{
    FNTemporaryDevice device;
    device.write("/home/Library/Caches/.folder", "");
    auto cache = FKSnapshotImageCache::sharedInstance();
    cache->setBudget(800);
    const std::uint32_t colours[] = {0x112233ffu, 0x445566ffu, 0x778899ffu};
    std::vector<std::shared_ptr<FKApplicationSnapshot>> snapshots;
    for (int index = 0; index < 3; ++index)
        snapshots.push_back(savedSnapshot("/home/Library/Caches/picture" + std::to_string(index) + ".png", colours[index]));
    auto unsaved = std::make_shared<FKApplicationSnapshot>(FNSize{10, 10}, 1, 1.0);
    unsaved->setImageForInterfaceOrientation(TZBitmap::create(10, 10), 1);

    EXPECT_FALSE(snapshots[0]->hasCachedImage());
    EXPECT_TRUE(snapshots[1]->hasCachedImage());
    EXPECT_TRUE(snapshots[2]->hasCachedImage());
    EXPECT_EQ(cache->bytesHeld(), 800u);
    // Shown again, the first is read from its file and the least recent of the others goes.
    auto again = snapshots[0]->imageForInterfaceOrientation(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelAt(5, 5), colours[0]);
    EXPECT_FALSE(snapshots[1]->hasCachedImage());
    EXPECT_TRUE(snapshots[2]->hasCachedImage());

    FNNotificationCenter::defaultCenter()->postNotificationName(PWApplicationDidReceiveMemoryWarningNotification);
    for (const auto& snapshot : snapshots)
        EXPECT_FALSE(snapshot->hasCachedImage());
    EXPECT_EQ(cache->bytesHeld(), 0u);
    EXPECT_TRUE(unsaved->hasCachedImage());
    EXPECT_EQ(snapshots[2]->imageForInterfaceOrientation(1)->pixelAt(0, 0), colours[2]);
}

// A launch and the way home hold three full-screen pictures at once (the launch image, the
// picture being replaced and its replacement) and the switcher's smaller copy: on either demo
// device the launch image shown last is still decoded afterwards. It goes with the next full-screen
// picture on the tablet, and only with the tenth on the phone (never less than a dozen of a phone's).
TEST(FKSnapshotImageCache, KeepsALaunchImageAcrossTheWayHomeOnEveryDemoDevice)
{
    struct Case {
        const char* demo;
        int furtherPicturesKept;
    };
    for (const Case c : {Case{"demo-phone", 9}, Case{"demo-tablet", 0}}) {
        FNTemporaryDevice device(TSDemoDevicePath(c.demo));
        device.write("/home/Library/Caches/.folder", "");
        PWScreen::_reloadScreensForTesting();
        const auto screen = PWScreen::mainScreen();
        ASSERT_TRUE(screen) << c.demo;
        const FNSize size = screen->_referenceBounds().size;
        const auto full = std::size_t(size.width * screen->scale()) * std::size_t(size.height * screen->scale()) * 4;
        FKSnapshotImageCache cache;
        const auto picture = [](int index) {
            return savedSnapshot("/home/Library/Caches/picture" + std::to_string(index) + ".png", 0x102030ffu);
        };
        std::vector<std::shared_ptr<FKApplicationSnapshot>> pictures;
        for (int index = 0; index < 4; ++index) {
            pictures.push_back(picture(index));
            cache.noteImageOfSnapshot(pictures.back(), index < 3 ? full : full / 4);
        }
        EXPECT_TRUE(pictures[0]->hasCachedImage()) << c.demo;
        for (int further = 0; further <= c.furtherPicturesKept; ++further) {
            EXPECT_TRUE(pictures[0]->hasCachedImage()) << c.demo << " " << further;
            pictures.push_back(picture(4 + further));
            cache.noteImageOfSnapshot(pictures.back(), full);
        }
        EXPECT_FALSE(pictures[0]->hasCachedImage()) << c.demo;
    }
    PWScreen::_reloadScreensForTesting();
}
