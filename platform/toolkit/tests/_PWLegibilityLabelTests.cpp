#include "compositing/GXImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWLegibilityLabel.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The strongest alpha of the halo around a block of text: pixels of the shadow's side of grey
// (dark for a dark shadow, light for a light one), which the text itself never is.
double haloAlpha(const std::shared_ptr<_PWLegibilityLabel>& label, bool darkShadow)
{
    auto image = PWViewRenderImage(label, 1);
    double strongest = 0;
    for (int x = 0; x < image->pixelWidth(); ++x)
        for (int y = 0; y < image->pixelHeight(); ++y) {
            const auto pixel = image->pixelAt(x, y);
            if (pixel.alpha > 0.01 && (darkShadow ? pixel.red < 0.3 : pixel.red > 0.7))
                strongest = std::max(strongest, pixel.alpha);
        }
    return strongest;
}

} // namespace

// A legibility label sets its text off with a halo of its settings' shadow colour (dark under the
// light text of style 2, light under the dark text of style 1), deeper as the strength grows,
// medium when automatic and gone at strength 0; a new strength or new settings redraw it.
TEST(_PWLegibilityLabel, TextStandsOnAHaloAsStrongAsAsked)
{
    const struct {
        const char* name;
        long style;
        double strength;
        double minimum;
        double maximum;
    } cases[] = {
        {"none", 2, 0, 0, 0},
        {"automatic", 2, _PWLegibilityStrengthAutomatic, 0.05, 0.26},
        {"medium", 2, _PWLegibilityStrengthMedium, 0.05, 0.26},
        {"high", 2, _PWLegibilityStrengthHigh, 0.26, 0.6},
        {"light background", 1, _PWLegibilityStrengthHigh, 0.26, 0.6},
    };
    auto label = std::make_shared<_PWLegibilityLabel>(_PWLegibilitySettings::sharedInstanceForStyle(2), 0, "\u2588",
                                                      PWFont::systemFontOfSize(30));
    label->setFrame(FNRect::make(0, 0, 80, 60));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        label->setSettings(_PWLegibilitySettings::sharedInstanceForStyle(c.style));
        label->setStrength(c.strength);
        const double alpha = haloAlpha(label, c.style != 1);
        EXPECT_GE(alpha, c.minimum);
        EXPECT_LE(alpha, c.maximum);
    }
}

// With its image hidden the label draws its halo alone: no light glyph pixel of style 2's text
// over a dark halo; showing the image again brings the text back over it.
TEST(_PWLegibilityLabel, HiddenImageLeavesTheShadow)
{
    auto label = std::make_shared<_PWLegibilityLabel>(_PWLegibilitySettings::sharedInstanceForStyle(2),
                                                      _PWLegibilityStrengthHigh, "\u2588", PWFont::systemFontOfSize(30));
    label->setFrame(FNRect::make(0, 0, 80, 60));
    for (bool hides : {true, false}) {
        SCOPED_TRACE(hides);
        label->setHidesImage(hides);
        EXPECT_EQ(haloAlpha(label, false) > 0.5, !hides);
        EXPECT_GT(haloAlpha(label, true), 0.26);
    }
}
