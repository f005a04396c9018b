#include "support/HTShellTestCase.h"

#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestImages.h"
#include "compositing/GXImage.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class HTLockScreenTabletBootTest : public HTShellTestCase {
protected:
    HTLockScreenTabletBootTest() : HTShellTestCase("demo-tablet") {}
};

// The demo tablet boots to its lock screen, drawn over the lock-screen wallpaper.
TEST_F(HTLockScreenTabletBootTest, BootsToTheDrawnLockScreen)
{
    boot();
    runTransitions();
    auto manager = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), manager->lockScreenViewController());
    auto image = HTRenderScreenToTestImage("lock-screen-tablet-boot", 1);
    ASSERT_TRUE(image);
    // Not one flat colour: the wallpaper and the lock screen's content are drawn.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->pixelHeight(); y += 37)
        for (int x = 0; x < image->pixelWidth(); x += 41) {
            const GXColor c = image->pixelAt(x, y);
            colours.insert(static_cast<std::uint32_t>(c.red * 255) << 16 | static_cast<std::uint32_t>(c.green * 255) << 8 |
                           static_cast<std::uint32_t>(c.blue * 255));
        }
    EXPECT_GT(colours.size(), 8u);
    // The status bar shows over the lock screen: its battery, white, at the top right.
    int bright = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = image->pixelWidth() - 60; x < image->pixelWidth(); ++x) {
            const GXColor c = image->pixelAt(x, y);
            bright += c.red > 0.9 && c.green > 0.9 && c.blue > 0.9;
        }
    EXPECT_GT(bright, 10) << "no status bar over the lock screen";
}

class HTLockScreenAutoLockTest : public HTShellTestCase {};

// The demo phone, allowed to lock itself, locks when left idle past its auto-lock time.
TEST_F(HTLockScreenAutoLockTest, PhoneLocksWhenIdle)
{
    allowAutoLock();
    boot();
    runTransitions();
    auto manager = HTLockScreenManager::sharedInstance();
    manager->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(manager->isUILocked());
    for (int second = 0; second < 600 && !manager->isUILocked(); ++second) {
        advance(1);
        runUntilIdle();
    }
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), manager->lockScreenViewController());
    EXPECT_TRUE(log_.contains("IDLE TIMER"));
}

} // namespace
