#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <vector>

// The traits a view is drawn for: the display's scale and the interface idiom (0 phone, 1 tablet,
// 3 car). A trait left unset takes the value of the next collection it is merged with.
class PWTraitCollection : public FNObject {
public:
    PWTraitCollection(std::optional<double> displayScale, std::optional<int> userInterfaceIdiom)
        : displayScale_(displayScale), userInterfaceIdiom_(userInterfaceIdiom)
    {
    }

    static std::shared_ptr<PWTraitCollection> traitCollectionWithDisplayScale(double scale)
    {
        return std::make_shared<PWTraitCollection>(scale, std::nullopt);
    }
    static std::shared_ptr<PWTraitCollection> traitCollectionWithUserInterfaceIdiom(int idiom)
    {
        return std::make_shared<PWTraitCollection>(std::nullopt, idiom);
    }
    // Later collections win for the traits they set.
    static std::shared_ptr<PWTraitCollection>
    traitCollectionWithTraitsFromCollections(const std::vector<std::shared_ptr<PWTraitCollection>>& collections)
    {
        std::optional<double> scale;
        std::optional<int> idiom;
        for (const auto& collection : collections) {
            if (!collection)
                continue;
            if (collection->displayScale_)
                scale = collection->displayScale_;
            if (collection->userInterfaceIdiom_)
                idiom = collection->userInterfaceIdiom_;
        }
        return std::make_shared<PWTraitCollection>(scale, idiom);
    }

    double displayScale() const { return displayScale_.value_or(0); }
    int userInterfaceIdiom() const { return userInterfaceIdiom_.value_or(-1); }

    bool operator==(const PWTraitCollection& other) const
    {
        return displayScale_ == other.displayScale_ && userInterfaceIdiom_ == other.userInterfaceIdiom_;
    }

private:
    std::optional<double> displayScale_;
    std::optional<int> userInterfaceIdiom_;
};
