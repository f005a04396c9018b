/*
 * Keeps the recorder's process id in the shared preferences domain, where a removed key stands for
 * no recorder.
 */
#include "hearthservices/HTSNowRecording.h"

#include "foundation/FNUserDefaults.h"
#include "hearthservices/HTSPreferences.h"

namespace {

constexpr const char* kNowRecordingPidKey = "NowRecordingPid";

} // namespace

void HTSSetNowRecordingPid(std::int32_t pid)
{
    auto preferences = HTSPreferences();
    // A process id is never negative; anything else reads as no recorder.
    if (pid > 0)
        preferences->setIntegerForKey(pid, kNowRecordingPidKey);
    else
        preferences->removeObjectForKey(kNowRecordingPidKey);
    preferences->synchronize();
}

std::int32_t HTSGetNowRecordingPid()
{
    const std::int64_t pid = HTSPreferences()->integerForKey(kNowRecordingPidKey);
    // The range is tested before narrowing: a stored 4294967297 would otherwise become 1 and name
    // an unrelated process.
    return pid > 0 && pid <= INT32_MAX ? static_cast<std::int32_t>(pid) : 0;
}
