#pragma once

#include "foundation/FNObject.h"

// What the classic switcher tells its cards as it comes and goes.
inline constexpr const char* HTAppSwitcherWillAnimatePresentationNotification = "HTAppSwitcherWillAnimatePresentationNotification";
inline constexpr const char* HTAppSwitcherAnimatePresentationNotification = "HTAppSwitcherAnimatePresentationNotification";
inline constexpr const char* HTAppSwitcherDidAnimatePresentationNotification = "HTAppSwitcherDidAnimatePresentationNotification";
inline constexpr const char* HTAppSwitcherAnimateDismissalNotification = "HTAppSwitcherAnimateDismissalNotification";
inline constexpr const char* HTAppSwitcherDidAnimateDismissalNotification = "HTAppSwitcherDidAnimateDismissalNotification";

// The app switcher's controller.
class HTAppSwitcherController : public FNObject {
public:
    // Set once after an update from an old system; the switcher's model migrates its stored list
    // when it next loads.
    static void setPerformTamarindMigrationTasksWhenLoaded(bool flag);
    static bool performTamarindMigrationTasksWhenLoaded();
    // At the lowest graphics quality live cards are swapped for still pictures once shown.
    static bool shouldProvideSnapshotIfPossible();
    // A card's scale relative to the screen, fixed for the process: a half on tablets and the
    // larger phones, a little less on the small phones so their cards land on whole points.
    static double pageScale();
};
