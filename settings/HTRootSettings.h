#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTLumenSettings;
class HTMosaicSettings;

// The root of the tunable-parameter tree: one child settings object per feature area.
class HTRootSettings : public FNObject {
public:
    HTRootSettings();

    std::shared_ptr<HTLumenSettings> lumenSettings() const { return lumenSettings_; }
    std::shared_ptr<HTMosaicSettings> mosaicSettings() const { return mosaicSettings_; }

private:
    const std::shared_ptr<HTLumenSettings> lumenSettings_;
    const std::shared_ptr<HTMosaicSettings> mosaicSettings_;
};
