#pragma once

// What the test plug-in's code and the tests that install it agree on. The code's classes, a
// bundle's principal class picks one (no principal class: the lock-screen plug-in):
// - "HTTestAwayViewPlugin": a lock-screen plug-in whose every answer is the entry of that method's
//   name in its bundle's answers file (kHTTestPluginAnswersFileName), read at each question, so a
//   test changes an answer by writing the file; an answer it lacks is the base class's;
// - "HTTestBundleController": conforms to the bundle-controller protocol; its awakening throws
//   the answers' "awakeningThrows" text when there is one;
// - "HTTestNoRootClass", "HTTestThrowingRootClass", "HTTestForeignRootClass",
//   "HTTestEmptyRootClass": classes with no root view controller, one that throws, one that makes
//   no lock-screen plug-in and one that makes nothing;
// - "HTUIScriptedPluginController": the shell's scripted user-interface plug-in.
// Each plug-in posts kHTTestPluginMadeNotification (itself as object) when made, and an event
// notification for each thing the shell tells it.
inline constexpr const char* kHTTestPluginExecutable = "HearthTestPlugin";
inline constexpr const char* kHTTestPluginAnswersFileName = "Answers.plist";

inline constexpr const char* kHTTestPluginAwayViewClass = "HTTestAwayViewPlugin";
inline constexpr const char* kHTTestPluginBundleControllerClass = "HTTestBundleController";
inline constexpr const char* kHTTestPluginNoRootClass = "HTTestNoRootClass";
inline constexpr const char* kHTTestPluginThrowingRootClass = "HTTestThrowingRootClass";
inline constexpr const char* kHTTestPluginForeignRootClass = "HTTestForeignRootClass";
inline constexpr const char* kHTTestPluginEmptyRootClass = "HTTestEmptyRootClass";
inline constexpr const char* kHTTestPluginUIClass = "HTUIScriptedPluginController";

// User info of both: the bundle's name (its file name without the extension), and the event.
inline constexpr const char* kHTTestPluginMadeNotification = "HTTestPluginMadeNotification";
inline constexpr const char* kHTTestPluginEventNotification = "HTTestPluginEventNotification";
inline constexpr const char* kHTTestPluginBundleNameKey = "bundle";
inline constexpr const char* kHTTestPluginEventKey = "event";
// Posted by a test (user info: the bundle's name) to end the plug-in's own transition in progress.
inline constexpr const char* kHTTestPluginFinishTransitionNotification = "HTTestPluginFinishTransitionNotification";
