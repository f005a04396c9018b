#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "testrecipes/HTTestRecipe.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// "Bulletin Tour": walks the stops listed in the user defaults under "HTBulletinTourApplications"
// (each a bundle identifier, a title and maybe a message): volume up shows the current stop as a
// banner, volume down moves to the next, wrapping. The list is read once; a malformed one makes
// the tour do nothing.
class HTBulletinTourRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Bulletin Tour"; }

    void loadTourFromPrefsIfNecessary();
    std::uint32_t currentStop() const { return currentStop_; }
    bool failedToLoadTour() const { return failedToLoadTour_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    std::optional<FNValue::Array> tour_;
    std::uint32_t currentStop_ = 0;
    bool failedToLoadTour_ = false;
};
