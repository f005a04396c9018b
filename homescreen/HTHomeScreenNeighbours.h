#pragma once

#include "foundation/FNGeometry.h"

#include <string>
#include <vector>

// What the home screen asks of subsystems that do not exist yet, answered here until they do
// (each entry is in STANDINS.md). Tests read what was asked and set the answers.

// Picture in picture: not supported until the controller exists (tests may say otherwise).
bool HTNeighbourIsPictureInPictureSupported();
void HTNeighbourSetPictureInPictureSupportedForTesting(bool supported);
// The main display's window overlay insets by source; only recorded.
void HTNeighbourApplyWindowOverlayInsetsFromSourceDuration(const FNEdgeInsets& insets, int source, double duration);

struct HTNeighbourInsetsRecord {
    FNEdgeInsets insets;
    int sourceOrLayer;
    double duration;
};
std::vector<HTNeighbourInsetsRecord> HTNeighbourWindowOverlayInsetsForTesting();
