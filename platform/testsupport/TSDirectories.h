#pragma once

#include <string>

// Where the source and build trees are, found at run time so no test object holds a checkout's
// path and the compiler cache serves every checkout. CTest passes them in HEARTH_SOURCE_DIR and
// HEARTH_BINARY_DIR; a test program started by hand finds them from the build tree it lives in.
const std::string& TSSourceDirectory();
const std::string& TSBinaryDirectory();

// A bundled demo device's directory ("demo-phone", "demo-tablet").
std::string TSDemoDevicePath(const std::string& name = "demo-phone");

// Spelled as the compile definition it replaces; every test program's sources see it.
#define HEARTH_SOURCE_DIR (TSSourceDirectory().c_str())
