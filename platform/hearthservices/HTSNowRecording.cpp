#include "hearthservices/HTSNowRecording.h"

#include "foundation/FNProcessState.h"

#include <atomic>

namespace {

std::atomic<std::int32_t>& nowRecordingPid()
{
    static std::atomic<std::int32_t> pid{0};
    return pid;
}

const FNProcessStateReset kResetNowRecording([] { nowRecordingPid() = 0; });

} // namespace

void HTSSetNowRecordingPid(std::int32_t pid)
{
    nowRecordingPid() = pid;
}

std::int32_t HTSGetNowRecordingPid()
{
    return nowRecordingPid();
}
