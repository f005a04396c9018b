#pragma once

#include "foundation/FNValue.h"
#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

// One picture of an accessory icon: its bytes, a named picture of a bundle, or a picture file
// (first given first taken).
struct POAccessoryIconImage {
    std::optional<FNData> data;
    std::optional<std::string> name;
    std::optional<std::string> bundlePath;
    std::optional<std::string> path;
};

// The small mark a bulletin's title carries after it (a mask, tinted where it is drawn), with a
// picture for each text size category its publisher drew.
class POAccessoryIcon : public FNObject {
public:
    void setImageForContentSizeCategory(POAccessoryIconImage image, const std::string& category)
    {
        images_[category] = std::move(image);
    }
    // None when the category has no picture of its own.
    const POAccessoryIconImage* imageForContentSizeCategory(const std::string& category) const
    {
        const auto found = images_.find(category);
        return found == images_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, POAccessoryIconImage> images_;
};
