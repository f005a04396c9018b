#pragma once

// The scene in which the toolkit's keyboard is drawn.
inline constexpr const char* _PWKeyboardArbiter_SceneIdentifier = "com.varnel.paneworks.keyboard-arbiter";
