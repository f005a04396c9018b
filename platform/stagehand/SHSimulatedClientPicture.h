#pragma once

#include "foundation/FNGeometry.h"

#include <memory>
#include <string>

class TZBitmap;

// What a simulated application draws in its window: a plain picture of its own, filled with the
// average colour of its largest icon and showing its display name in the middle, so a picture of
// the screen tells which application is in front. Grey with the bundle identifier for one the
// library does not know or whose icon cannot be read. Main thread only.
std::shared_ptr<TZBitmap> SHSimulatedClientPictureForApplication(const std::string& bundleIdentifier, FNSize size,
                                                                 double scale);
