#pragma once

#include "foundation/FNValue.h"

#include <string>
#include <string_view>
#include <vector>

// The device-property query service: facts about the device by key, answered from the
// "Answers" dictionary of the device's "/device.plist". The file is read on first use and kept.
// A file that is missing, unreadable, not a dictionary, or whose "Answers" is not a dictionary
// is logged once and leaves every question unanswered (false, null); an answer that is a list or
// a dictionary is logged and left out. Nothing asked of the service ever fails harder than that.
//
// Besides the keys the system's callers name, the simulated device answers these:
//   "InternalBuild" (bool)                  an internal installation
//   "DeveloperStatus" (string)              the device-management developer status, "development"
//                                           on developer devices ("production" otherwise)
//   "ProcessorCount" (integer)              processor cores; absent, the host's count stands
//   "q9-chip" (bool)                        the processor is of the Q9 generation
//   "split-screen-multitasking" (bool)      side-by-side applications are supported
//   "split-screen-pinning" (bool)           a side application may be pinned
//   "picture-in-picture" (bool)             video may float over other applications

// True when the answer is the boolean true or a number other than 0; false for no answer and for
// answers of any other type.
bool DQGetBoolAnswer(std::string_view key);

// The answer (a string, number, boolean, data or date), or null when the device has none.
FNValue DQCopyAnswer(std::string_view key);

// The whole device description ("/device.plist"), an empty dictionary when it could not be
// read; for the other simulated services of the device (screens, hardware).
FNValue DQCopyDeviceDescription();

// Reads "/device.plist" again at the next question and forgets answers set for testing.
void DQReloadAnswersForTesting();
// Answers the key with the value from now on, whatever the file says; null makes it unanswered.
void DQSetAnswerForTesting(const std::string& key, FNValue value);
// The keys asked since the last reload, each once, in the order first asked.
std::vector<std::string> DQAskedKeysForTesting();
