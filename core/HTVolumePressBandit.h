#pragma once

// A receiver of volume-button presses: while any is registered with the application object, the
// buttons go to the receivers instead of changing the volume.
class HTVolumePressBandit {
public:
    virtual ~HTVolumePressBandit() = default;
    virtual void handleVolumeIncrease() = 0;
    virtual void handleVolumeDecrease() = 0;
};
