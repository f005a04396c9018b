#pragma once

#include <functional>
#include <memory>
#include <vector>

class HTUISound;
class POBulletin;
class POSound;

// The shell's sound for a bulletin-server sound; none for none or an unknown kind.
std::shared_ptr<HTUISound> HTUISound_soundWithPOSound(const std::shared_ptr<POSound>& sound);
// One sound for a group of bulletins: the first one's that has a sound, but a tone alert of
// kind 2 for several messages.
std::shared_ptr<HTUISound> HTSoundForBulletins(const std::vector<std::shared_ptr<POBulletin>>& bulletins);

// A banner item's sound as the banner target plays and stops it: played in the target's
// environments through the shell's sound controller, and only the sound that plays is stopped.
class HTBannerItemSoundPlayer {
public:
    ~HTBannerItemSoundPlayer() { stop(); }
    // Whether it plays; the completion runs when it has ended.
    bool play(const std::shared_ptr<HTUISound>& sound, unsigned environments, std::function<void()> completion);
    void stop();

private:
    std::shared_ptr<HTUISound> playing_;
};
