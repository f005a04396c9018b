#include "telephony/HTSMSClass0Alert.h"

#include "alerts/HTAlertView.h"
#include "workspace/HTWorkspaceAlerts.h"

std::shared_ptr<HTSMSClass0Alert> HTSMSClass0Alert::alertWithStringAddress(const std::string& text, const std::string& address)
{
    auto alert = std::make_shared<HTSMSClass0Alert>(text, address);
    HTWorkspaceActivateAlert(alert);
    return alert;
}

std::shared_ptr<HTAlertView> HTSMSClass0Alert::alertDisplayViewWithSize(FNSize size)
{
    return std::make_shared<HTAlertView>(FNRect::make(0, 0, size.width, size.height));
}
