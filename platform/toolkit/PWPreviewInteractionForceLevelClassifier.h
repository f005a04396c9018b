#pragma once

#include "foundation/FNObject.h"

class PWTouch;

// Sorts how hard a finger presses into levels: 0 resting, 1 a firm press (half the panel's
// maximum force or more), 2 a deep one (nine tenths or more). A finger a system gesture has taken
// from the views counts as resting while the classifier respects that filtering, so views do not
// act on a press the system owns. Made by name by its users. Main thread.
class PWPreviewInteractionForceLevelClassifier : public FNObject {
public:
    static constexpr double kFirmShare = 0.5;
    static constexpr double kDeepShare = 0.9;

    bool respectsSystemGestureTouchFiltering() const { return respectsFiltering_; }
    void setRespectsSystemGestureTouchFiltering(bool flag) { respectsFiltering_ = flag; }
    int forceLevelForTouch(const PWTouch& touch) const;
    // The least force of the level (0 for resting).
    static double forceForLevel(int level);

private:
    bool respectsFiltering_ = true;
};
