#include "testrecipes/HTTestAurigaAlert.h"

#include "toolkit/PWColor.h"

std::shared_ptr<HTAlertView> HTTestAurigaAlert::alertDisplayViewWithSize(FNSize size)
{
    return std::make_shared<HTTestAurigaAlertView>(FNRect::make(0, 0, size.width, size.height));
}

void HTTestAurigaAlertView::alertDisplayWillBecomeVisible()
{
    setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
}
