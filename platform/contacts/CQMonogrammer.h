#pragma once

#include "contacts/CTContactStore.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>

class GXImage;

// Draws a contact's monogram: the card's picture cut to a circle of the diameter, or else its
// initials on a round backing, or else a silhouette on it. Style 2
// draws light, for a dark background; style 3 dark, for a light one (any other style as 2).
class CQMonogrammer : public FNObject {
public:
    static constexpr int kLightStyle = 2;
    static constexpr int kDarkStyle = 3;

    CQMonogrammer(int style, double diameter, double scale = 1);

    int style() const { return style_; }
    double diameter() const { return diameter_; }
    // Nothing for a diameter that draws no pixel.
    // A picture (PNG or JPEG data) that decodes is shown in place of the initials.
    std::shared_ptr<GXImage> monogramForContact(const CTContact& contact, const FNData* picture = nullptr) const;

private:
    const int style_;
    const double diameter_;
    const double scale_;
};
