#pragma once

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
