#pragma once

#include "foundation/FNDate.h"

#include <optional>

class HTDateTimeController;

// Told when the shell's date is pinned to an override date, moved, or given back to real time.
class HTDateTimeOverrideObserver {
public:
    virtual ~HTDateTimeOverrideObserver() = default;
    virtual void controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                         const std::optional<FNDate>& previousOverrideDate) = 0;
};
