#pragma once

// The element class the shell publishes its display-layout elements under, and the identifiers of
// the built-in elements, as other processes that watch the display layout know them.
inline constexpr const char* HTSDisplayLayoutElementClassName = "HTSDisplayLayoutElement";
inline constexpr const char* HTSDisplayLayoutElementHomeScreenIdentifier = "com.varnel.hearth.homescreen";
inline constexpr const char* HTSDisplayLayoutElementSideSwitcherIdentifier = "com.varnel.hearth.sideswitcher";
inline constexpr const char* HTSDisplayLayoutElementLumenIdentifier = "com.varnel.hearth.lumen";
inline constexpr const char* HTSDisplayLayoutElementNowPlayingIdentifier = "com.varnel.hearth.nowplaying";
