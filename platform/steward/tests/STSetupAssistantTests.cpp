#include "steward/STSetupAssistant.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"

#include <gtest/gtest.h>

// The assistant has to run until its own domain records that it is done, as written by its process.
TEST(STSetupAssistant, NeedsToRunUntilSetupIsDone)
{
    FNTemporaryDevice device;
    EXPECT_TRUE(STSetupAssistantNeedsToRun());

    auto defaults = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
    defaults->setBoolForKey(true, kSTSetupDoneKey);
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_FALSE(STSetupAssistantNeedsToRun());

    defaults->setBoolForKey(false, kSTSetupDoneKey);
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_TRUE(STSetupAssistantNeedsToRun());
}

// The demo device has been set up already.
TEST(STSetupAssistant, DemoDeviceIsSetUp)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    EXPECT_FALSE(STSetupAssistantNeedsToRun());
}

// The sentinel is written into the temporary directory with the answer of the moment, also when
// that directory is missing.
TEST(STSetupAssistant, PreparesTheLaunchSentinel)
{
    FNTemporaryDevice device;
    ASSERT_TRUE(STSetupAssistantPrepareLaunchSentinel());
    auto sentinel = FNPropertyListSerialization::propertyListWithContentsOfFile(STSetupAssistantLaunchSentinelPath());
    ASSERT_TRUE(sentinel);
    EXPECT_EQ((*sentinel)["NeedsToRun"], FNValue(true));
}

// A sentinel that cannot be written is logged and reported, nothing more.
TEST(STSetupAssistant, SentinelFailureIsLogged)
{
    FNTemporaryDevice device;
    device.write("/tmp", "a file where the directory should be");
    FNLogCapture log;
    EXPECT_FALSE(STSetupAssistantPrepareLaunchSentinel());
    EXPECT_TRUE(log.contains("Setup assistant: could not prepare the launch sentinel"));
}
