#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class PWPress;

// Press types of focus-driven input: arrows, select, menu, play/pause.
enum PWPressType : long {
    PWPressTypeUpArrow = 0,
    PWPressTypeDownArrow = 1,
    PWPressTypeLeftArrow = 2,
    PWPressTypeRightArrow = 3,
    PWPressTypeSelect = 4,
    PWPressTypeMenu = 5,
    PWPressTypePlayPause = 6,
};

enum class PWPressPhase { Began = 0, Changed = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

using PWPressSet = std::vector<std::shared_ptr<PWPress>>;

// One physical button of a remote or keyboard held down, from press to release.
class PWPress : public FNObject {
public:
    PWPress(long type, double timestamp) : type_(type), timestamp_(timestamp) {}

    long type() const { return type_; }
    PWPressPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    void _setPhaseTimestamp(PWPressPhase phase, double timestamp)
    {
        phase_ = phase;
        timestamp_ = timestamp;
    }

private:
    long type_;
    PWPressPhase phase_ = PWPressPhase::Began;
    double timestamp_;
};
