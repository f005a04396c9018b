#pragma once

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"

#include <memory>

// The car-screen recipe's alert: a plain red screen.
class HTTestAurigaAlert : public HTAlert {
public:
    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
};

// The red screen of the test car alert, coloured when it is about to show.
class HTTestAurigaAlertView : public HTAlertView {
public:
    using HTAlertView::HTAlertView;

    // HTAlertView
    void alertDisplayWillBecomeVisible() override;
};
