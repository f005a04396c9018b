#include "workspace/HTUnlockedShellTestCase.h"

#include "device/HTThermalController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTDeviceLockController.h"
#include "thermal/THThermal.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"

#include <gtest/gtest.h>

namespace {

// The booted demo phone (a customer installation) under the simulated thermal service.
class HTThermalControllerTest : public HTUnlockedShellTestCase {
protected:
    int changes()
    {
        if (!observation_)
            observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTThermalConditionsDidChangeNotification, nullptr, nullptr, [this](const auto&) { ++changes_; });
        return changes_;
    }
    std::shared_ptr<FNNotificationObservation> observation_;
    int changes_ = 0;
};

// An internal installation of the demo phone.
class HTInternalThermalControllerTest : public HTThermalControllerTest {
protected:
    void SetUp() override
    {
        DQSetAnswerForTesting("InternalBuild", true);
        HTThermalControllerTest::SetUp();
    }
};

} // namespace

// The urgent level and above block the device behind the thermal block; below it the block goes.
// A customer installation keeps no colour level and announces nothing.
TEST_F(HTThermalControllerTest, UrgentLevelBlocksTheDevice)
{
    const struct {
        int level;
        bool blocked;
    } cases[] = {{0, false}, {29, false}, {30, true}, {45, true}, {12, false}};
    auto lock = HTDeviceLockController::sharedController();
    const int before = changes();
    for (const auto& c : cases) {
        THThermalSimulateLevel(c.level);
        runUntilIdle();
        EXPECT_EQ(lock->isBlockedForThermalCondition(), c.blocked) << c.level;
        EXPECT_EQ(HTThermalController::sharedInstance()->level(), 0) << c.level;
    }
    EXPECT_EQ(changes(), before);
}

// On an internal installation the colour level follows the pressure (cold pressure below the
// first warm level), with the sunlight state read for any level but 0; the status bar shows it.
TEST_F(HTInternalThermalControllerTest, ColourLevels)
{
    const struct {
        int level;
        std::uint64_t cold;
        std::uint64_t sunlight;
        int colour;
        bool inSunlight;
    } cases[] = {
        {40, 0, 1, 6, true}, {30, 0, 0, 5, false}, {20, 0, 1, 4, true}, {10, 1, 1, 3, true},
        {0, 1, 0, 2, false}, {0, 2, 1, 1, true}, {0, 3, 0, 0, true},
    };
    auto center = FCNotifyCenter::sharedInstance();
    auto thermal = HTThermalController::sharedInstance();
    for (const auto& c : cases) {
        center->setStateForName("com.varnel.system.thermalsunlightstate", c.sunlight);
        center->setStateForName("com.varnel.system.thermalpressurelevel.cold", c.cold);
        THThermalSimulateLevel(c.level);
        runUntilIdle();
        EXPECT_EQ(thermal->level(), c.colour) << c.level << " " << c.cold;
        EXPECT_EQ(thermal->isInSunlight(), c.inSunlight) << c.level << " " << c.cold;
        EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[27], c.colour != 0) << c.level << " " << c.cold;
    }
}
