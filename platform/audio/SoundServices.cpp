#include "audio/SoundServices.h"

#include "foundation/FNProcessState.h"

namespace {

FNCallRecorder& recorder()
{
    static FNCallRecorder shared;
    return shared;
}

const FNProcessStateReset kResetPlayed([] { recorder().clear(); });

} // namespace

void SoundServicesPlaySystemSound(SystemSoundID sound)
{
    recorder().record("play", {sound});
}

void SoundServicesPlaySystemSoundWithVibration(SystemSoundID sound, const FNValue& behavior, const FNValue& pattern)
{
    recorder().record("play", {sound, behavior, pattern});
}

std::vector<FNRecordedCall> SoundServicesPlayedSounds()
{
    return recorder().calls();
}
