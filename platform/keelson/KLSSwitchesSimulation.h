#pragma once

#include "foundation/FNObject.h"
#include "keelson/KLSLockedState.h"

// The simulated device's switches as the event-routing server reports them: the ringer switch,
// the smart cover, and the precedence the shell gives the volume and power buttons. Thread-safe.
class KLSSwitchesSimulation : public FNObject {
public:
    void resetForTesting() { state_.reset(); }

    void setRingerSwitchMuted(bool muted) { state_.write(&State::ringerMuted, muted); }
    bool isRingerSwitchMuted() const { return state_.read(&State::ringerMuted); }
    void setSmartCoverClosed(bool closed) { state_.write(&State::smartCoverClosed, closed); }
    bool isSmartCoverClosed() const { return state_.read(&State::smartCoverClosed); }
    // 0 to 2; others are refused with a log line.
    void setVolumeAndPowerButtonPrecedence(int precedence);
    int volumeAndPowerButtonPrecedence() const { return state_.read(&State::buttonPrecedence); }

private:
    struct State {
        bool ringerMuted = false;
        bool smartCoverClosed = false;
        int buttonPrecedence = 0;
    };
    KLSLockedState<State> state_;
};
