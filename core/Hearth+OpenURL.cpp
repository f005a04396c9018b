#include "core/Hearth.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "foundation/FNLog.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

void Hearth::applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
    const std::string& url, const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& sender,
    bool publicURLsOnly, bool animating, bool, const std::shared_ptr<HTActivationSettings>& activationSettings,
    std::function<void(int)> result)
{
    auto answer = [&result](int code) {
        if (result)
            result(code);
    };
    std::string resolved = url;
    auto target = application;
    if (!target)
        target = HTWorkspaceApplicationForURL(url, nullptr, &resolved);
    if (!target) {
        FNLog("No application opens the URL %@", url);
        answer(HTActivationResultNotSupported);
        return;
    }
    // A source limited to public URLs may not dial.
    if (publicURLsOnly && (HTIsTelephonyURL(resolved) || HTIsEmergencyCallURL(resolved))) {
        FNLog("Ignoring unsafe request to open URL %@", url);
        answer(HTActivationResultNotSupported);
        return;
    }
    target->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingSuspended);
    target->setObjectForActivationSetting(FNValue(resolved), HTActivationSettingUrl);
    target->setObjectForActivationSetting(sender ? FNValue(*sender) : FNValue(),
                                          HTActivationSettingOriginatingURLBundleIdentifier);
    target->setFlagForActivationSetting(animating ? GWSettingFlagNo : GWSettingFlagYes, HTActivationSettingNoAnimate);
    if (activationSettings)
        target->applyActivationSettings(activationSettings.get());

    auto workspace = HTMainWorkspace::sharedInstance();
    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(
        workspace->createRequestForApplicationActivationOptions(HTWorkspaceApplication::entityForApplication(target), 0));
    if (target->boolForActivationSetting(HTActivationSettingFromBanner))
        request->setSource(6);
    else if (target->boolForActivationSetting(HTActivationSettingFromBulletinList))
        request->setSource(4);
    else
        request->setSource(14);
    request->applicationContext()->setResultBlock(std::move(result));
    workspace->executeTransitionRequest(request);
}
