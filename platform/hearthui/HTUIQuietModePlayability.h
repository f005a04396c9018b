#pragma once

// What the lock screen asks of anything that may sound or wake the screen while locked: whether
// it stays silent there, outranks everything, or may break through quiet mode or a pocket.
class HTUIQuietModePlayability {
public:
    virtual ~HTUIQuietModePlayability() = default;
    virtual bool inertWhenLocked() const = 0;
    virtual bool isCritical() const = 0;
    virtual bool overridesQuietMode() const = 0;
    virtual bool overridesPocketMode() const = 0;
};
