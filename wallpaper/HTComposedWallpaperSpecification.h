#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class HTComposedWallpaperSpecificationLayer;

// A wallpaper described rather than stored: layers painted in order, first lowest, read from
// and written to a property list ("version" 1, "layers"). Immutable; a copy is the same object.
class HTComposedWallpaperSpecification : public FNObject {
public:
    using Layers = std::vector<std::shared_ptr<HTComposedWallpaperSpecificationLayer>>;

    explicit HTComposedWallpaperSpecification(Layers layers = {}) : layers_(std::move(layers)) {}
    static std::shared_ptr<HTComposedWallpaperSpecification> specificationWithLayers(Layers layers);
    // None for anything that is not a dictionary of version 1; malformed layers are dropped.
    static std::shared_ptr<HTComposedWallpaperSpecification> withPropertyList(const FNValue& propertyList);
    // None when the data is not a readable property list or the description is invalid.
    static std::shared_ptr<HTComposedWallpaperSpecification> withPropertyListData(const FNData& data);

    const Layers& layers() const { return layers_; }
    std::set<std::string> allAssetURLs() const;
    FNValue propertyListRepresentation() const;
    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

private:
    Layers layers_;
};
