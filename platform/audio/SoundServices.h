#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using SystemSoundID = std::uint32_t;
// The vibration alone.
inline constexpr SystemSoundID kSystemSoundID_Vibrate = 4095;

// The audio services' short system sounds (clicks, alerts, vibration). The simulated device
// records every sound played and stopped, and ends a sound when told (SoundServicesFinishSystemSound),
// calling its completion on the main queue.
void SoundServicesPlaySystemSound(SystemSoundID sound);
void SoundServicesPlaySystemSoundWithVibration(SystemSoundID sound, const FNValue& behavior, const FNValue& pattern);
void SoundServicesStopSystemSound(SystemSoundID sound);
// 0 when registered; the simulated services refuse while told to.
int SoundServicesAddSystemSoundCompletion(SystemSoundID sound, std::function<void(SystemSoundID)> completion);
void SoundServicesRemoveSystemSoundCompletion(SystemSoundID sound);
// 0 and the new id when the file exists.
int SoundServicesCreateSystemSoundIDWithPath(const std::string& path, SystemSoundID* sound);

// A property of a system sound (0 until set); the lock sound is prepared ahead of its press
// through one.
inline constexpr std::uint32_t kSoundServicesPropertyPreheat = 0x61637421; // "act!"
void SoundServicesSetProperty(std::uint32_t property, SystemSoundID sound, std::uint32_t value);
std::uint32_t SoundServicesGetProperty(std::uint32_t property, SystemSoundID sound);

void SoundServicesFinishSystemSound(SystemSoundID sound);
void SoundServicesSetRefusesCompletions(bool refuses);
// What file players did with their files ("openFile", "playFile", "closeFile" and the device path),
// kept in the same record so a test reads every sound the device made in order.
void SoundServicesRecordFileSound(const std::string& event, const std::string& devicePath);
// "play(id ...)" and "stop(id)" in order, and the file players' events.
std::vector<FNRecordedCall> SoundServicesPlayedSounds();
