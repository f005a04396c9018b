#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// Weights of the system font.
enum class PWFontWeight { Light, Regular, Bold };

// A face at a size, as text is set in it: its point size and the height of one line. Widths are
// estimated per character until text is measured by the text engine. Immutable.
class PWFont : public FNObject {
public:
    PWFont(std::string familyName, double pointSize, PWFontWeight weight = PWFontWeight::Regular);

    static std::shared_ptr<PWFont> systemFontOfSize(double pointSize);
    static std::shared_ptr<PWFont> lightSystemFontOfSize(double pointSize);
    static std::shared_ptr<PWFont> boldSystemFontOfSize(double pointSize);

    const std::string& familyName() const { return familyName_; }
    double pointSize() const { return pointSize_; }
    PWFontWeight weight() const { return weight_; }
    std::shared_ptr<PWFont> fontWithSize(double pointSize) const;
    // The distance between baselines of two lines, in points.
    double lineHeight() const;
    // The size of one line of the text, rounded up to whole points.
    FNSize sizeOfString(const std::string& text) const;

    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

private:
    const std::string familyName_;
    const double pointSize_;
    const PWFontWeight weight_;
};
