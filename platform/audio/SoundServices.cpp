/*
 * Stands in for the system sound services by writing plays, stops and file events to one ordered
 * record instead of making sound. Ids, completions and properties sit in a single shared Services
 * object that the functions all work on. A sound does not end by itself: its completion is queued
 * when SoundServicesFinishSystemSound is called for it.
 */
#include "audio/SoundServices.h"

#include "foundation/FNFileManager.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <map>

namespace {

struct Services {
    FNCallRecorder recorder;
    std::map<SystemSoundID, std::function<void(SystemSoundID)>> completions;
    std::map<std::string, SystemSoundID> idsByPath;
    std::map<std::pair<std::uint32_t, SystemSoundID>, std::uint32_t> properties;
    // Ids handed out start at 4096, one above kSystemSoundID_Vibrate, so a file's sound is not
    // mistaken for the vibration.
    SystemSoundID nextID = 0x1000;
    bool refuses = false;
};

Services& services()
{
    // Built on first use, so it is ready even when another file's static initialiser gets here
    // first.
    static Services shared;
    return shared;
}

// Puts each field back to its initial value. A field added to Services needs a line here too, and
// the first id must match the one in the struct.
const FNProcessStateReset kResetServices([] {
    services().recorder.clear();
    services().completions.clear();
    services().idsByPath.clear();
    services().properties.clear();
    services().nextID = 0x1000;
    services().refuses = false;
});

} // namespace

void SoundServicesPlaySystemSound(SystemSoundID sound)
{
    services().recorder.record("play", {sound});
}

void SoundServicesPlaySystemSoundWithVibration(SystemSoundID sound, const FNValue& behavior, const FNValue& pattern)
{
    services().recorder.record("play", {sound, behavior, pattern});
}

void SoundServicesRecordFileSound(const std::string& event, const std::string& devicePath)
{
    services().recorder.record(event, {devicePath});
}

void SoundServicesStopSystemSound(SystemSoundID sound)
{
    services().recorder.record("stop", {sound});
}

int SoundServicesAddSystemSoundCompletion(SystemSoundID sound, std::function<void(SystemSoundID)> completion)
{
    if (services().refuses)
        return -1;
    // A sound has one completion at a time: a second registration replaces the first. A refused
    // call returns earlier and leaves the existing one in place.
    services().completions[sound] = std::move(completion);
    return 0;
}

void SoundServicesRemoveSystemSoundCompletion(SystemSoundID sound)
{
    services().completions.erase(sound);
}

int SoundServicesCreateSystemSoundIDWithPath(const std::string& path, SystemSoundID* sound)
{
    if (path.empty() || !FNFileManager::defaultManager()->fileExistsAtPath(path))
        return -1;
    // The same path keeps its id, and the counter moves only for a new one: the first path gets
    // 0x1000, the second 0x1001, and the first asked again still 0x1000.
    auto [found, added] = services().idsByPath.try_emplace(path, services().nextID);
    if (added)
        ++services().nextID;
    if (sound)
        *sound = found->second;
    return 0;
}

void SoundServicesFinishSystemSound(SystemSoundID sound)
{
    auto found = services().completions.find(sound);
    if (found == services().completions.end())
        return;
    // Copied, so the queued call still works if the completion is removed or replaced before the
    // main queue runs it. The entry stays registered, and finishing the sound again calls it
    // again.
    auto completion = found->second;
    FNQueue::main()->async([completion, sound] { completion(sound); });
}

void SoundServicesSetRefusesCompletions(bool refuses)
{
    services().refuses = refuses;
}

std::vector<FNRecordedCall> SoundServicesPlayedSounds()
{
    return services().recorder.calls();
}

void SoundServicesSetProperty(std::uint32_t property, SystemSoundID sound, std::uint32_t value)
{
    services().properties[{property, sound}] = value;
}

std::uint32_t SoundServicesGetProperty(std::uint32_t property, SystemSoundID sound)
{
    auto found = services().properties.find({property, sound});
    return found == services().properties.end() ? 0 : found->second;
}
