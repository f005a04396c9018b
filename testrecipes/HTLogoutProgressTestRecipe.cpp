#include "testrecipes/HTLogoutProgressTestRecipe.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "login/HTUserSessionController.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

std::shared_ptr<HTUserSessionController> htLogoutRecipeSessionController()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell ? shell->userSessionController() : nullptr;
}

void htLogoutRecipeRequestAlertTransition(const std::shared_ptr<HTLogoutProgressAlertViewController>& alert, bool activate)
{
    auto workspace = HTMainWorkspace::sharedInstance();
    if (!workspace)
        return;
    workspace->requestTransitionWithBuilder([alert, activate](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        auto context = HTWorkspaceAlertTransitionContext::context();
        if (activate)
            context->setAlertToActivate(std::make_shared<HTWorkspaceAlert>(alert));
        else
            context->setAlertToDeactivate(std::make_shared<HTWorkspaceAlert>(alert));
        context->setTransitionIsAlertActivation(activate);
        request->setAlertContext(context);
    });
}

} // namespace

void HTLogoutProgressTestRecipe::handleVolumeIncrease()
{
    if (logoutProgressAlert_)
        _removeOneOfEach();
    else
        _showAlert();
}

void HTLogoutProgressTestRecipe::_showAlert()
{
    auto session = htLogoutRecipeSessionController();
    logoutProgressAlert_ = std::make_shared<HTLogoutProgressAlertViewController>(session ? session->user() : nullptr);
    std::vector<std::shared_ptr<HTApplication>> applications;
    if (auto controller = HTApplicationController::sharedInstanceIfExists()) {
        for (const char* identifier : {"com.varnel.trekker", "com.varnel.Maps", "com.varnel.clockapp"})
            if (auto application = controller->applicationWithBundleIdentifier(identifier))
                applications.push_back(std::move(application));
    }
    remainingApplications_ = std::move(applications);
    const std::vector<std::shared_ptr<UZUserSwitchBlockingTask>> tasks = {
        UZUserSwitchBlockingTask::taskWithNameReason("name1", "reason1"),
        UZUserSwitchBlockingTask::taskWithNameReason("name2", "reason2")};
    remainingBlockingTasks_ = UZBlockingTasksByBundleID{{"com.varnel.Trekker", tasks}, {"com.varnel.Phone", tasks}};
    logoutProgressAlert_->setDataSource(std::static_pointer_cast<HTLogoutProgressTestRecipe>(shared_from_this()));
    htLogoutRecipeRequestAlertTransition(logoutProgressAlert_, true);
    if (session)
        session->setLoggingOut(true);
}

void HTLogoutProgressTestRecipe::_removeOneOfEach()
{
    if (remainingApplications_ && remainingApplications_->size() < 2)
        remainingApplications_.reset();
    else if (remainingApplications_)
        remainingApplications_->erase(remainingApplications_->begin());
    if (remainingBlockingTasks_ && !remainingBlockingTasks_->empty())
        remainingBlockingTasks_->erase(remainingBlockingTasks_->begin());
    else
        remainingBlockingTasks_.reset();
    logoutProgressAlert_->refreshData();
}

void HTLogoutProgressTestRecipe::handleVolumeDecrease()
{
    if (!logoutProgressAlert_)
        return;
    htLogoutRecipeRequestAlertTransition(std::exchange(logoutProgressAlert_, nullptr), false);
    remainingApplications_.reset();
    if (auto session = htLogoutRecipeSessionController())
        session->setLoggingOut(false);
}

std::vector<std::shared_ptr<HTApplication>>
HTLogoutProgressTestRecipe::pendingApplicationsForLogoutProgressAlertViewController(const HTLogoutProgressAlertViewController&)
{
    return remainingApplications_.value_or(std::vector<std::shared_ptr<HTApplication>>{});
}

UZBlockingTasksByBundleID
HTLogoutProgressTestRecipe::debugBlockingTasksForLogoutProgressAlertViewController(const HTLogoutProgressAlertViewController&)
{
    return remainingBlockingTasks_.value_or(UZBlockingTasksByBundleID{});
}
