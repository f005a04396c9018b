#pragma once

#include "foundation/FNObject.h"

#include <memory>

class FNTimer;

// The shell's view of media playback and the audio around it; of it, here, the media volume that
// the volume sliders read and set. Main thread.
class HTMediaController : public FNObject {
public:
    static std::shared_ptr<HTMediaController> sharedInstance();

    // Every sound of the device is muted.
    bool muted() const;
    // 0 while muted, else the volume of "Audio/Video" (0.5 while the audio system has none).
    float volume() const;
    // Commits the newest value 0.07 s after the first of a burst, so a dragged slider reaches
    // the audio system at most about 14 times a second.
    void setVolume(float volume);

private:
    void _commitVolumeChange();
    void _cancelPendingVolumeChange();

    float pendingVolumeChange_ = 0;
    std::shared_ptr<FNTimer> volumeCommitTimer_;
};
