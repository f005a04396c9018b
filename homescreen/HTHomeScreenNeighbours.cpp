#include "homescreen/HTHomeScreenNeighbours.h"

#include "foundation/FNProcessState.h"

namespace {

struct HomeScreenNeighbourState {
    bool pictureInPictureSupported = false;
    std::vector<HTNeighbourInsetsRecord> overlayInsets;
};

HomeScreenNeighbourState& homeScreenNeighbours()
{
    static HomeScreenNeighbourState* shared = new HomeScreenNeighbourState;
    return *shared;
}

const FNProcessStateReset kResetHomeScreenNeighbours([] { homeScreenNeighbours() = HomeScreenNeighbourState(); });

} // namespace

bool HTNeighbourIsPictureInPictureSupported() { return homeScreenNeighbours().pictureInPictureSupported; }

void HTNeighbourSetPictureInPictureSupportedForTesting(bool supported)
{
    homeScreenNeighbours().pictureInPictureSupported = supported;
}

void HTNeighbourApplyWindowOverlayInsetsFromSourceDuration(const FNEdgeInsets& insets, int source, double duration)
{
    homeScreenNeighbours().overlayInsets.push_back({insets, source, duration});
}

std::vector<HTNeighbourInsetsRecord> HTNeighbourWindowOverlayInsetsForTesting()
{
    return homeScreenNeighbours().overlayInsets;
}

