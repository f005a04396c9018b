#pragma once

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
inline constexpr const char* PWKeyboardFrameEndUserInfoKey = "PWKeyboardFrameEndUserInfoKey";
inline constexpr const char* PWKeyboardAnimationDurationUserInfoKey = "PWKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* PWKeyboardOriginatedFromRotationUserInfoKey = "PWKeyboardOriginatedFromRotationUserInfoKey";
