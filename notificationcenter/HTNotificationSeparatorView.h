#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWColor;

// The hairline between notification rows, sections and bars. Its colour and blending follow the
// increase-contrast setting and the graphics quality, and its height stays the one it was made
// with whatever frame it is given. Subclasses change the colour of each mode.
class HTNotificationSeparatorView : public PWView {
public:
    // 0 plain, 1 blended over a full-quality backdrop, 2 increased contrast.
    enum Mode : int { Plain = 0, Blended = 1, HighContrast = 2 };

    HTNotificationSeparatorView(const FNRect& frame, int mode);

    static int separatorViewModeForCurrentState();
    // Class-level appearance of the current mode; subclasses override `colorForMode`.
    virtual std::shared_ptr<PWColor> colorForMode(int mode) const;
    std::shared_ptr<PWColor> color() const { return colorForMode(separatorViewModeForCurrentState()); }
    static int blendMode() { return separatorViewModeForCurrentState() == Blended ? 3 : 0; }

    // A separator one point wide and one pixel high at the scale.
    template <typename Separator = HTNotificationSeparatorView>
    static std::shared_ptr<Separator> separatorWithScreenScale(float scale, int mode)
    {
        auto separator = std::make_shared<Separator>(FNRect::make(0, 0, 1.0, 1.0 / scale), mode);
        separator->updateForCurrentState();
        return separator;
    }
    template <typename Separator = HTNotificationSeparatorView> static std::shared_ptr<Separator> separatorForCurrentState()
    {
        return separatorWithScreenScale<Separator>(currentScreenScale(), separatorViewModeForCurrentState());
    }

    // Owners call it again when the contrast setting changes.
    void updateForCurrentState();
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    static float currentScreenScale();

    float height_;
};
