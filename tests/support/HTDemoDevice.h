#pragma once

#include "testsupport/TSDirectories.h"

#include <string>

// The bundled demo phone and applications on it that tests launch.
inline const std::string kDemoPhone = TSDemoDevicePath("demo-phone");
inline constexpr const char* kNotes = "com.varnel.notes"; // a system application
inline constexpr const char* kPuzzler = "com.example.puzzler"; // a user application
inline constexpr const char* kMaps = "com.varnel.Maps";
