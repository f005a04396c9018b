#pragma once

#include <string>
#include <vector>

// What the shell holds now, one line per hold ("kind "reason" (holder)"), sorted: everything the
// holds registry answers. A shell at rest on its home screen holds what it held right after boot.
std::vector<std::string> HTMonkeyHoldsNow();
// The holds only a transition or an animation takes, which no shell at rest has, whatever it shows.
std::vector<std::string> HTMonkeyTransientHoldsNow();
