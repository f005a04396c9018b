#include "foundation/FNProcessState.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthservices/HTSNowRecording.h"
#include "hearthservices/HTSPreferences.h"
#include "hearthservices/HTSSideSwitchPreference.h"

#include <gtest/gtest.h>

// What the sibling services keep outlives the process that set it: a restarted shell reads the
// side switch's use and the recording process from the device.
TEST(HTSPreferences, KeptAcrossARestart)
{
    FNTemporaryDevice device;
    EXPECT_FALSE(HTSGetSideSwitchPreference());
    EXPECT_EQ(HTSGetNowRecordingPid(), 0);
    HTSSetSideSwitchPreference(true);
    HTSSetNowRecordingPid(412);

    FNProcessState::resetForTesting();
    EXPECT_TRUE(HTSGetSideSwitchPreference());
    EXPECT_EQ(HTSGetNowRecordingPid(), 412);
    EXPECT_EQ(FNUserDefaults::withDomain(kHTSPreferencesDomain)->integerForKey("NowRecordingPid"), 412);

    HTSSetSideSwitchPreference(false);
    HTSSetNowRecordingPid(0);
    FNProcessState::resetForTesting();
    EXPECT_FALSE(HTSGetSideSwitchPreference());
    EXPECT_EQ(HTSGetNowRecordingPid(), 0);
}

// A recorder written by someone else as nonsense reads as none.
TEST(HTSPreferences, ImpossibleRecorderReadsAsNone)
{
    FNTemporaryDevice device;
    for (const FNValue& stored : {FNValue(-5), FNValue(std::int64_t{1} << 40), FNValue("twelve")}) {
        auto domain = FNUserDefaults::withDomain(kHTSPreferencesDomain);
        domain->setObjectForKey(stored, "NowRecordingPid");
        ASSERT_TRUE(domain->synchronize());
        FNProcessState::resetForTesting();
        EXPECT_EQ(HTSGetNowRecordingPid(), 0) << stored.description();
    }
}
