#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// A colour as views and layers are painted with it: red, green, blue and alpha, or a white level
// and alpha. A value: immutable, equal when its space and components are.
class PWColor : public FNObject {
public:
    enum class Space { RGB, White };

    PWColor(Space space, double first, double second, double third, double alpha);

    static std::shared_ptr<PWColor> colorWithRedGreenBlueAlpha(double red, double green, double blue, double alpha);
    static std::shared_ptr<PWColor> colorWithWhiteAlpha(double white, double alpha);
    // The toolkit's neutral grey of system surfaces.
    static std::shared_ptr<PWColor> systemGrayColor();

    static std::shared_ptr<PWColor> blackColor();
    // No colour at all: white 0, alpha 0.
    static std::shared_ptr<PWColor> clearColor();
    // The system's blue, for the first of a row's actions.
    static std::shared_ptr<PWColor> systemBlueColor();
    // The system's red, for dates and warnings.
    static std::shared_ptr<PWColor> systemRedColor();
    // The system's pink: what a view shows that is in use after it was given up.
    static std::shared_ptr<PWColor> systemPinkColor();
    // The teal that marks the focused item on an external (car) display.
    static std::shared_ptr<PWColor> externalDisplayTealColor();

    Space space() const { return space_; }
    // Each reading succeeds only for a colour of its own space and then fills the outputs that
    // are not null; otherwise it answers false and leaves them as they were.
    bool getRedGreenBlueAlpha(double* red, double* green, double* blue, double* alpha) const;
    bool getWhiteAlpha(double* white, double* alpha) const;

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const Space space_;
    // Red, green, blue; or white in the first.
    const double components_[3];
    const double alpha_;
};
