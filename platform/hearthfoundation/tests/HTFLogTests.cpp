#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFLog.h"

#include <gtest/gtest.h>

// The switch starts from the shell's defaults, gates every line, and a reload takes in a change
// another writer saved.
TEST(HTFLogTest, LinesPassOnlyWhileTheSwitchIsOn)
{
    FNTemporaryDevice device;
    FNLogCapture log;
    HTFLog("hidden %d", 1);
    EXPECT_FALSE(HTFLogEnabled());

    auto writer = FNUserDefaults::withDomain("com.varnel.hearth");
    writer->setBoolForKey(true, kHTFLogEnabledKey);
    ASSERT_TRUE(writer->synchronize());
    HTFLog("still hidden");
    HTFLoggingReloadDefaults();
    HTFLog("shown %d", 2);

    HTFSetLogEnabledForTesting(false);
    HTFLog("hidden again");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"shown 2"});
}
