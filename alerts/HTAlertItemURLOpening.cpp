/*
 * Finds the application that handles an address and activates it, answering false if either fails.
 */
#include "alerts/HTAlertItemURLOpening.h"

#include "workspace/HTWorkspaceActivation.h"

bool HTAlertItemOpenURL(const std::string& url)
{
    auto application = HTWorkspaceApplicationForURLWithActivationURL(url);
    return application && HTWorkspaceActivateApplication(application);
}
