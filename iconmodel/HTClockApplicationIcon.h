#pragma once

#include "iconmodel/HTApplicationIcon.h"

// The clock application's icon: shown by the live clock image view everywhere, unless the local
// defaults turn live icons off.
class HTClockApplicationIcon : public HTApplicationIcon {
public:
    using HTApplicationIcon::HTApplicationIcon;
    static std::shared_ptr<HTClockApplicationIcon> withApplication(const std::shared_ptr<HTApplication>& application);

    HTViewClass iconImageViewClassForLocation(int location) const override;
};
