#pragma once

#include <string>

// Where an application keeps the interface state it restores at its next launch, inside its data
// container.
std::string PWStateRestorationArchivePathForApplication(const std::string& bundleIdentifier, const std::string& dataContainerPath);
// Removes that state, so the next launch starts afresh; false when nothing was removed. An empty
// container has none.
bool _deleteStateRestorationArchiveForApplication(const std::string& bundleIdentifier, const std::string& dataContainerPath);
