#pragma once

// The event-routing server's keys inside open-application options: the kind of event an
// activation is for, and the debugging options of a launch.
inline constexpr const char* KLSActivateForEventOptionTypeBackgroundContentFetching = "BackgroundContentFetching";

inline constexpr const char* KLSDebugOptionKeyArguments = "arguments"; // array
inline constexpr const char* KLSDebugOptionKeyEnvironment = "environment"; // dictionary
inline constexpr const char* KLSDebugOptionKeyStandardOutPath = "standardOutPath"; // string
inline constexpr const char* KLSDebugOptionKeyStandardErrorPath = "standardErrorPath"; // string
inline constexpr const char* KLSDebugOptionKeyDebugOnNextLaunch = "debugOnNextLaunch"; // boolean
inline constexpr const char* KLSDebugOptionKeyCancelDebugOnNextLaunch = "cancelDebugOnNextLaunch"; // boolean
inline constexpr const char* KLSDebugOptionKeyDisableASLR = "disableASLR"; // boolean
inline constexpr const char* KLSDebugOptionKeyWaitForDebugger = "waitForDebugger"; // boolean
