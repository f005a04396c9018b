/*
 * Draws a user's initials on a translucent disc. The factory creates the label, which the setters
 * and the colour update dereference, so views must come from it.
 */
#include "login/HTUserMonogramView.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

HTUserMonogramView::HTUserMonogramView(double diameter) : PWView(FNRect::make(0, 0, diameter, diameter))
{
    // Half the side as radius turns the square into a circle.
    layer()->setCornerRadius(diameter / 2);
}

std::shared_ptr<HTUserMonogramView> HTUserMonogramView::withDiameter(double diameter)
{
    auto view = std::make_shared<HTUserMonogramView>(diameter);
    view->initialsLabel_ = std::make_shared<PWLabel>();
    // Scales the initials with the disc: a diameter of 256 gives 110.08 points.
    view->initialsLabel_->setFont(PWFont::lightSystemFontOfSize(diameter * 0.43));
    view->initialsLabel_->setTextAlignment(PWLabel::Alignment::Center);
    view->initialsLabel_->setFrame(view->bounds());
    view->addSubview(view->initialsLabel_);
    view->_updateColors();
    return view;
}

void HTUserMonogramView::setContact(const std::optional<CTContact>& contact)
{
    // No contact empties the text. The label is then fitted and centred: 120 by 130 in a disc of
    // 256 lands at 68, 63.
    initialsLabel_->setText(contact ? CTMonogramInitials(*contact) : std::string());
    const FNSize size = initialsLabel_->sizeThatFits(bounds().size);
    initialsLabel_->setFrame(FNRect::make((bounds().size.width - size.width) / 2, (bounds().size.height - size.height) / 2,
                                    size.width, size.height));
}

void HTUserMonogramView::setMonogramStyle(int style)
{
    style_ = style;
    _updateColors();
}

void HTUserMonogramView::_updateColors()
{
    // Style 2 is white; any other value is black.
    const bool light = style_ == 2;
    setBackgroundColor(PWColor::colorWithWhiteAlpha(light ? 1.0 : 0.0, 0.25));
    initialsLabel_->setTextColor(PWColor::colorWithWhiteAlpha(light ? 1.0 : 0.0, 0.9));
}
