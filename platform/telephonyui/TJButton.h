#pragma once

#include "toolkit/PWButton.h"

#include <memory>

// The telephony screens' wide rounded button, coloured by a style: 6 light grey (for a dismissal),
// 15 green (for the action that goes on); any other is the dark grey of a plain key.
class TJButton : public PWButton {
public:
    explicit TJButton(long colorStyle);
    static std::shared_ptr<TJButton> buttonWithColorStyle(long colorStyle) { return std::make_shared<TJButton>(colorStyle); }

    long colorStyle() const { return colorStyle_; }

    // The bottom bar's metrics that buttons of this kind are laid out by.
    static double defaultHeight() { return 50; }
    static double defaultBottomMargin() { return 16; }
    static double defaultInterButtonSpacing() { return 16; }
    static double defaultSingleButtonSideMargin() { return 16; }

    // PWControl
    void setHighlighted(bool highlighted) override;

private:
    void applyColor();

    const long colorStyle_;
};
