#pragma once

#include <optional>

// What an icon view asks of its delegate about its label: the label width the switcher and the
// car display want, and the car display's scale. Operations answer nothing when not implemented.
class HTIconViewDelegate {
public:
    virtual ~HTIconViewDelegate() = default;
    virtual std::optional<double> iconLabelWidth() const { return std::nullopt; }
    virtual std::optional<double> scale() const { return std::nullopt; }
};
