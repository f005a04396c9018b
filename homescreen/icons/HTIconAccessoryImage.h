#pragma once

#include "homescreen/lists/HTCountedMapValue.h"
#include "toolkit/PWBitmapImage.h"

#include <memory>
#include <string>

class HTCountedMap;

// A bitmap shown by icon accessories (a badge's lozenge, a rendered badge text), shared between
// every accessory through one counted map under its key.
class HTIconAccessoryImage : public PWBitmapImage, public HTCountedMapValue {
public:
    HTIconAccessoryImage(std::shared_ptr<TZBitmap> bitmap, double scale, PWImageOrientation orientation)
        : PWBitmapImage(std::move(bitmap), scale, orientation)
    {
    }
    // An accessory image of the image's pixels, scale and orientation; nothing without pixels.
    static std::shared_ptr<HTIconAccessoryImage> withImage(const std::shared_ptr<PWImage>& image);

    const std::string& countedMapKeyString() const { return countedMapKey_; }
    void setCountedMapKey(const std::string& key) { countedMapKey_ = key; }

    // HTCountedMapValue
    FNValue countedMapKey() const override;

private:
    std::string countedMapKey_;
};

// The one map of accessory images of the process.
std::shared_ptr<HTCountedMap> HTIconAccessoryImageCountedMap();
