/*
 * Opens an application by bundle identifier and takes the button's name, identifier and visibility
 * from it. displayID_ decides the path: with it set, the methods ask the application and icon
 * controllers, and without it they fall back on the class's own identity and activateApp opens
 * nothing.
 */
#include "controlcenter/HTCCShortcutModule.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "workspace/HTWorkspaceActivation.h"

namespace {

std::shared_ptr<HTApplication> HTCCInstalledApplication(const std::string& bundleIdentifier)
{
    // The controller is not created just for a lookup; while there is none, the application counts
    // as not installed.
    auto controller = HTApplicationController::sharedInstanceIfExists();
    return controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

} // namespace

std::optional<std::string> HTCCShortcutModule::identifier() const
{
    return displayID_ ? displayID_ : _classIdentifier();
}

std::string HTCCShortcutModule::displayName() const
{
    if (auto application = displayID_ ? HTCCInstalledApplication(*displayID_) : nullptr)
        return application->displayName();
    return _classDisplayName();
}

bool HTCCShortcutModule::isRestricted() const
{
    if (!displayID_)
        return false;
    auto icons = HTIconController::sharedInstance();
    const auto& model = icons ? icons->model() : nullptr;
    // With no icon model the button is hidden, whereas a missing application or restriction
    // controller further down does not hide it.
    if (!model || !model->isIconVisible(model->applicationIconForBundleIdentifier(*displayID_)))
        return true;
    auto applications = HTApplicationController::sharedInstanceIfExists();
    return applications && applications->restrictionController() &&
           applications->restrictionController()->isApplicationIdentifierRestricted(*displayID_);
}

bool HTCCShortcutModule::_toggleState()
{
    activateApp();
    return true;
}

void HTCCShortcutModule::activateApp()
{
    if (displayID_)
        activateAppWithDisplayIDURL(*displayID_, url_);
}

void HTCCShortcutModule::activateAppWithDisplayIDURL(const std::string& displayID, const std::optional<std::string>& url)
{
    auto application = HTCCInstalledApplication(displayID);
    if (!application)
        return;
    // These settings must be in place before the activation request; without a URL an empty value
    // is written, so one from an earlier launch does not linger.
    application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromCC);
    application->setObjectForActivationSetting(url ? FNValue(*url) : FNValue(), HTActivationSettingUrl);
    HTWorkspaceActivateApplication(application);
}
