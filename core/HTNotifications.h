#pragma once

// The count of significant animations running, which quiets work that would make them stutter,
// and the search view's appearance notifications. Main thread.

inline constexpr const char* HTSignificantAnimationWillBeginNotification =
    "HTSignificantAnimationWillBeginNotification";
inline constexpr const char* HTSignificantAnimationDidEndNotification = "HTSignificantAnimationDidEndNotification";
inline constexpr const char* HTLumenWillAppearNotification = "HTLumenWillAppearNotification";
inline constexpr const char* HTLumenWillDismissNotification = "HTLumenWillDismissNotification";

bool HTIsSignificantAnimationInProgress();
// The first of overlapping animations posts the begin notification; the end of the last one
// posts the end notification. Each begin must be matched by one end; an end without a begin is a
// programming error.
void HTNoteSignificantAnimationWillBegin();
void HTNoteSignificantAnimationDidEnd();

void HTPostLumenWillAppear();
void HTPostLumenWillDismiss();
