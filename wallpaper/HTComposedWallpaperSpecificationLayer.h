#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

// One layer of a composed wallpaper; abstract. Immutable once made.
class HTComposedWallpaperSpecificationLayer : public FNObject {
public:
    // Only the concrete layers can be made from a dictionary.
    static std::shared_ptr<HTComposedWallpaperSpecificationLayer> withLayerDictionary(const FNValue& dictionary);
    virtual std::set<std::string> referencedAssetURLs() const { return {}; }
    virtual std::optional<FNValue> propertyListRepresentation() const { return std::nullopt; }
};
