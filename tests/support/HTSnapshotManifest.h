#pragma once

#include "foundation/FNValue.h"

#include <string>

// Writes the snapshot service's manifest of the application into the device and, for each of its
// entries, the demo device's 120 x 120 Pacewell icon as the entry's picture.
void HTWriteSnapshotManifest(const std::string& bundleIdentifier, const FNValue& entries);
// Puts the demo device's 120 x 120 Pacewell icon into the application bundle's folder (in
// "/Applications") under the file name, as a launch image the boot ingests.
void HTWriteBundleLaunchImage(const std::string& bundleFolder, const std::string& fileName);
