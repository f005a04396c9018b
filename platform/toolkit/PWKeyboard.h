#pragma once

#include "foundation/FNGeometry.h"

// The scene in which the toolkit's keyboard is drawn.
inline constexpr const char* _PWKeyboardArbiter_SceneIdentifier = "com.varnel.paneworks.keyboard-arbiter";

// Posted on the default centre (no object) as the keyboard shows, moves and hides. The user info
// holds the keyboard's end frame in the main screen's space (a rectangle value), the animation's
// duration (a number of seconds) and whether the change comes from a rotation (a boolean).
inline constexpr const char* PWKeyboardPrivateWillShowNotification = "PWKeyboardPrivateWillShowNotification";
inline constexpr const char* PWKeyboardPrivateWillChangeFrameNotification = "PWKeyboardPrivateWillChangeFrameNotification";
inline constexpr const char* PWKeyboardPrivateDidChangeFrameNotification = "PWKeyboardPrivateDidChangeFrameNotification";
inline constexpr const char* PWKeyboardPrivateWillHideNotification = "PWKeyboardPrivateWillHideNotification";
inline constexpr const char* _PWKeyboardInternalWillRotateNotification = "_PWKeyboardInternalWillRotateNotification";
// Posted on the default centre (no object) by the keyboard itself as it is ordered in and out:
// "will" as its slide starts, "did" once it has ended (at once when the slide is skipped). The
// user info holds the slide's duration and the keyboard's frames before and after the slide, in
// the interface's space (out of sight, the keyboard is a rectangle of no height at the
// interface's foot).
inline constexpr const char* PWKeyboardWillShowNotification = "PWKeyboardWillShowNotification";
inline constexpr const char* PWKeyboardDidShowNotification = "PWKeyboardDidShowNotification";
inline constexpr const char* PWKeyboardWillHideNotification = "PWKeyboardWillHideNotification";
inline constexpr const char* PWKeyboardDidHideNotification = "PWKeyboardDidHideNotification";
inline constexpr const char* PWKeyboardFrameBeginUserInfoKey = "PWKeyboardFrameBeginUserInfoKey";
inline constexpr const char* PWKeyboardFrameEndUserInfoKey = "PWKeyboardFrameEndUserInfoKey";
inline constexpr const char* PWKeyboardAnimationDurationUserInfoKey = "PWKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* PWKeyboardOriginatedFromRotationUserInfoKey = "PWKeyboardOriginatedFromRotationUserInfoKey";

// The keyboard that comes up with an editing text field. Ordered in or out it slides for
// PWKeyboardOrderAnimationDuration on the main run loop's clock, unless the animation is
// skipped. With automatic appearance (on at start) a text field orders it in as it starts
// editing and out as it resigns; with it off, the field leaves the keyboard alone. Main thread.
inline constexpr double PWKeyboardOrderAnimationDuration = 0.25;
bool PWKeyboardIsAutomaticAppearanceEnabled();
void PWKeyboardEnableAutomaticAppearance();
void PWKeyboardDisableAutomaticAppearance();
void PWKeyboardOrderInAutomatic();
void PWKeyboardOrderOutAutomatic();
void PWKeyboardOrderInAutomaticSkippingAnimation();
void PWKeyboardOrderOutAutomaticSkippingAnimation();
// Whether the keyboard has been ordered in (its slide may still run), whether its slide runs, and
// how long the last order's slide took (0 when skipped).
bool PWKeyboardIsOrderedIn();
bool PWKeyboardIsAnimating();
double PWKeyboardLastOrderDuration();
// Where the keyboard stands while ordered in (its slide may still run), in the interface's space;
// an empty rectangle while it is out.
FNRect PWKeyboardFrame();
// Where the keyboard stands at the foot of the main screen's interface turned to the orientation.
FNRect PWKeyboardDefaultFrameForInterfaceOrientation(int orientation);

// Turning the keyboard with the interface. Prepared for the orientation it is to stand in, an
// ordered-in keyboard announces the frame it will take (_PWKeyboardInternalWillRotateNotification,
// from a rotation); turned, it lays itself out for that orientation over the duration; finished,
// the turn is over. A keyboard that is not ordered in is left alone and announces nothing.
void PWKeyboardPrepareForRotationToOrientation(int orientation);
void PWKeyboardRotateToOrientation(int orientation, double duration);
void PWKeyboardFinishRotation();
// Whether a turn was prepared and has not finished, and the orientation the keyboard last stood in.
bool PWKeyboardIsRotating();
int PWKeyboardInterfaceOrientation();
