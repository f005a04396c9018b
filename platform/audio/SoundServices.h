#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <string_view>
#include <vector>

using SystemSoundID = std::uint32_t;
// The vibration alone.
inline constexpr SystemSoundID kSystemSoundID_Vibrate = 4095;

// The audio services' short system sounds (clicks, alerts, vibration). The simulated device
// records every sound played, with its behaviour and vibration pattern.
void SoundServicesPlaySystemSound(SystemSoundID sound);
void SoundServicesPlaySystemSoundWithVibration(SystemSoundID sound, const FNValue& behavior, const FNValue& pattern);

// "play(id)" for every sound played, in order.
std::vector<FNRecordedCall> SoundServicesPlayedSounds();
