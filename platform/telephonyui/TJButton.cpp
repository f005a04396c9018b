/*
 * A rounded button whose background follows its fixed colour style and its highlight state.
 */
#include "telephonyui/TJButton.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

TJButton::TJButton(long colorStyle) : PWButton(FNRect{}), colorStyle_(colorStyle)
{
    if (const auto& layer = this->layer())
        layer->setCornerRadius(8);
    applyColor();
}

void TJButton::setHighlighted(bool highlighted)
{
    // The base class goes first because applyColor reads the state back through isHighlighted.
    PWButton::setHighlighted(highlighted);
    applyColor();
}

void TJButton::applyColor()
{
    // Highlighting scales the colour and leaves alpha at 1: style 6 goes from 0.85 white to 0.595.
    const double dim = isHighlighted() ? 0.7 : 1.0;
    switch (colorStyle_) {
    case 6:
        setBackgroundColor(PWColor::colorWithWhiteAlpha(0.85 * dim, 1));
        break;
    case 15:
        setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.3 * dim, 0.85 * dim, 0.39 * dim, 1));
        break;
    default:
        setBackgroundColor(PWColor::colorWithWhiteAlpha(0.25 * dim, 1));
        break;
    }
}
