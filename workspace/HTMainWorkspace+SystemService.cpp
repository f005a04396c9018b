/*
 * Answers other processes that ask the shell about activation or the passcode state, or hand it
 * actions to carry out. The two queries are worked out and answered before the call returns, while
 * actions go through the workspace's event queue and are answered when the action handler reports
 * back. In each case the result block may be empty.
 */
#include "workspace/HTMainWorkspace.h"

#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "lockscreen/HTDeviceLockController.h"
#include "services/HTActionHandler.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWAction.h"
#include "workspace/HTWorkspaceActivation.h"

void HTMainWorkspace::systemServiceCanActivateApplicationWithResult(const std::shared_ptr<SHSystemService>&,
                                                                   const std::optional<std::string>& bundleIdentifier,
                                                                   ResultBlock result)
{
    int code = HTActivationResultSuccess;
    // The order matters: the identifier has to exist before it is looked up, and the application
    // before its icon is. An unknown application is thus not reported as restricted.
    if (!bundleIdentifier) {
        code = HTActivationResultInvalidRequest;
    } else if (!HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(*bundleIdentifier)) {
        code = HTActivationResultUnknownApplication;
    } else {
        auto shell = Hearth::sharedApplicationIfExists();
        const bool restricted = shell ? shell->isBundleIdentifierRestrictionDisabled(*bundleIdentifier)
                                      : HTWorkspaceIsBundleIdentifierRestricted(*bundleIdentifier);
        const auto& model = HTIconController::sharedInstance()->model();
        auto icon = model ? model->applicationIconForBundleIdentifier(*bundleIdentifier) : nullptr;
        // Without a model the icon is null too, so the test stops at the missing icon before it
        // uses the model.
        if (restricted || !icon || !model->isIconVisible(icon))
            code = HTActivationResultRestricted;
    }
    if (result)
        result(code);
}

void HTMainWorkspace::systemServiceIsPasscodeLockedOrBlockedWithResult(const std::shared_ptr<SHSystemService>&,
                                                                      std::function<void(bool)> result)
{
    if (result)
        result(HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked());
}

void HTMainWorkspace::systemServiceHandleActionsOriginWithResult(const std::shared_ptr<SHSystemService>&,
                                                                const std::vector<std::shared_ptr<PWAction>>& actions,
                                                                const std::shared_ptr<SHProcessHandle>& origin,
                                                                std::function<void(bool)> result)
{
    // The event may run after this call has returned, so the actions, the origin and the block are
    // captured by value.
    eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(
        "SHSystemService-HandleActions", [actions, origin, result] {
            // A vector of derived pointers does not convert by itself; the new vector shares the
            // same actions.
            const std::vector<std::shared_ptr<FNObject>> objects(actions.begin(), actions.end());
            HTActionHandler::sharedInstance()->handleActionsOriginWithResult(objects, origin, [result](int code) {
                if (result)
                    result(code == HTActionHandler::kResultDone);
            });
        }));
}
