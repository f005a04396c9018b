#include "homescreen/HTHomeScreenNeighbours.h"

#include "foundation/FNProcessState.h"

namespace {

struct HomeScreenNeighbourState {
    bool pictureInPictureSupported = false;
    bool searchViewVisible = false;
    std::vector<HTNeighbourInsetsRecord> overlayInsets;
    std::vector<HTNeighbourInsetsRecord> statusBarInsets;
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

void HTNeighbourSetAppStatusBarEdgeInsetsForLayoutLayer(const FNEdgeInsets& insets, int layer)
{
    homeScreenNeighbours().statusBarInsets.push_back({insets, layer, 0});
}

bool HTNeighbourIsSearchViewVisible() { return homeScreenNeighbours().searchViewVisible; }

void HTNeighbourSetSearchViewVisibleForTesting(bool visible) { homeScreenNeighbours().searchViewVisible = visible; }

std::vector<HTNeighbourInsetsRecord> HTNeighbourWindowOverlayInsetsForTesting()
{
    return homeScreenNeighbours().overlayInsets;
}

std::vector<HTNeighbourInsetsRecord> HTNeighbourAppStatusBarInsetsForTesting()
{
    return homeScreenNeighbours().statusBarInsets;
}
