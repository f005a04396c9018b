#pragma once

#include <string>

// The device directory whose resources every process of the user shares (media, the stores'
// databases): the user's home.
std::string SPSharedResourcesDirectory();
