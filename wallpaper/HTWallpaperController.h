#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

// The wallpaper's controller, as far as transitions need it: the reasons that keep the
// wallpaper shown (required) and those that suspend the sampling of its colours. Each set may
// hold a reason once; removing an absent reason changes nothing. Main thread only.
class HTWallpaperController : public FNObject {
public:
    static std::shared_ptr<HTWallpaperController> sharedInstance();

    void beginRequiringWithReason(const std::string& reason);
    void endRequiringWithReason(const std::string& reason);
    bool isRequired() const { return !requiringReasons_.empty(); }
    const std::vector<std::string>& requiringReasons() const { return requiringReasons_; }

    void suspendColorSamplingForReason(const std::string& reason);
    void resumeColorSamplingForReason(const std::string& reason);
    bool isColorSamplingSuspended() const { return !colorSamplingSuspensionReasons_.empty(); }
    const std::vector<std::string>& colorSamplingSuspensionReasons() const { return colorSamplingSuspensionReasons_; }

private:
    std::vector<std::string> requiringReasons_;
    std::vector<std::string> colorSamplingSuspensionReasons_;
};
