#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include <gtest/gtest.h>

// The switch starts from the shell's defaults, gates every line, and a reload takes in a change
// another writer saved.
TEST(HTFLogTest, LinesPassOnlyWhileTheSwitchIsOn)
{
    FNTemporaryDevice device;
    FNLogCapture log;
    HTFLog("hidden %d", 1);
    EXPECT_FALSE(HTFLogEnabled());

    HTMiscellaneousDefaults writer(FNUserDefaults::withDomain(kHTLocalDefaultsDomain));
    writer.setLoggingEnabled(true);
    ASSERT_TRUE(writer.store()->synchronize());
    HTFLog("still hidden");
    HTFLoggingReloadDefaults();
    HTFLog("shown %d", 2);

    HTFSetLogEnabledForTesting(false);
    HTFLog("hidden again");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"shown 2"});
}
