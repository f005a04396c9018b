/*
 * Takes its background colour and configuration from the controls' normal state, and applies each
 * again when the controls report a change to it.
 */
#include "controlcenter/HTControlCenterKnockoutView.h"

HTControlCenterKnockoutView::HTControlCenterKnockoutView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    setBackgroundColor(HTUIControlCenterControlColorForState(HTUIControlCenterControlStateNormal));
    HTUIControlCenterControlConfigureForState(*this, HTUIControlCenterControlStateNormal);
}

HTControlCenterKnockoutView::~HTControlCenterKnockoutView()
{
    // Pairs with the registration in make, which needs a shared pointer and so cannot happen in
    // the constructor.
    HTUIControlCenterControlRemoveObserver(this);
}

std::shared_ptr<HTControlCenterKnockoutView> HTControlCenterKnockoutView::make(const FNRect& frame)
{
    auto view = std::make_shared<HTControlCenterKnockoutView>(frame);
    HTUIControlCenterControlAddObserver(view);
    return view;
}

// Other states are ignored here and below, as the view only ever wears the normal look.
void HTControlCenterKnockoutView::controlAppearanceDidChangeForState(int state)
{
    if (state == HTUIControlCenterControlStateNormal)
        setBackgroundColor(HTUIControlCenterControlColorForState(state));
}

void HTControlCenterKnockoutView::controlConfigurationDidChangeForState(int state)
{
    if (state == HTUIControlCenterControlStateNormal)
        HTUIControlCenterControlConfigureForState(*this, state);
}
