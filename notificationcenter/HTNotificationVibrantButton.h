#pragma once

#include "toolkit/PWButton.h"

#include <memory>
#include <optional>
#include <string>

class HTControlColorSettings;
class HTNotificationControlColorSettings;
class PWColor;
class PWFont;
class PWImage;
class PWLabel;

// A rounded button drawn twice: a lower copy blended into the backdrop (vibrant) and an upper copy
// on top that takes the touches; the lower follows the upper's highlighted and selected states.
// Its targets hear a tap on the upper copy as their own touch-up-inside.
class HTNotificationVibrantButton : public PWButton {
public:
    static std::shared_ptr<HTNotificationVibrantButton>
    withColorSettings(const std::shared_ptr<HTNotificationControlColorSettings>& settings);

    const std::shared_ptr<PWButton>& vibrantButton() const { return vibrantButton_; }
    const std::shared_ptr<PWButton>& overlayButton() const { return overlayButton_; }
    void _configureVibrantViewWithSettings(const std::shared_ptr<HTControlColorSettings>& settings);
    void _configureOverlayViewWithSettings(const std::shared_ptr<HTControlColorSettings>& settings);

    // Both copies take the title; the upper copy's label is the button's.
    void setTitleForState(const std::optional<std::string>& title, unsigned state);
    std::shared_ptr<PWLabel> titleLabel() const;
    // A rounded 17-point square of the colour, stretchable between 8-point caps; made once per
    // colour and selection for the process.
    static std::shared_ptr<PWImage> _buttonImageForColor(const std::shared_ptr<PWColor>& color, bool selected);
    static std::shared_ptr<PWFont> _buttonFont();
    // After a change of the text size.
    void updateForContentCategorySizeChange();

    // PWControl
    void setHighlighted(bool highlighted) override;
    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    std::shared_ptr<PWButton> _newButton(const std::shared_ptr<HTControlColorSettings>& settings);
    void _replace(std::shared_ptr<PWButton>& copy, const std::shared_ptr<HTControlColorSettings>& settings);
    void _buttonStateChanged();

    std::shared_ptr<PWButton> vibrantButton_;
    std::shared_ptr<PWButton> overlayButton_;
};
