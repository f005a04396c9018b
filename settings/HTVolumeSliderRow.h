#pragma once

#include "tunables/TNSSliderRow.h"

// A slider of the media volume, so the settings screen can change it while prototyping holds
// the volume buttons. It has no key path.
class HTVolumeSliderRow : public TNSSliderRow {
public:
    explicit HTVolumeSliderRow(std::string title);

    static std::shared_ptr<HTVolumeSliderRow> rowWithTitle(const std::string& title);

    FNValue value() const override;
    bool setValue(const FNValue& value) override;
};
