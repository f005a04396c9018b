#pragma once

#include <string>
#include <vector>

// Host-name lookups of the simulated device. The device has no name service of its own, so a
// lookup answers no addresses; what was asked is recorded for tests.
std::vector<std::string> FNLookUpHost(const std::string& hostName);
std::vector<std::string> FNHostLookupsForTesting();
void FNClearHostLookupsForTesting();
