#include "core/HTPolicyAggregator.h"

#include "applications/HTActivationSettings.h"
#include "core/Hearth.h"
#include "login/HTUserSessionController.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <set>
#include <string>

namespace {

const std::set<std::string>& loginWindowApplications()
{
    static const std::set<std::string> identifiers{"com.varnel.managedconfiguration.MDMRemoteAlertService"};
    return identifiers;
}

} // namespace

HTPolicyAggregator::HTPolicyAggregator(std::shared_ptr<SHSDisplay> display) : display_(std::move(display)) {}

std::shared_ptr<HTUserSessionController> HTPolicyAggregator::_userSessionController()
{
    if (!lazyUserSessionController_)
        if (auto shell = Hearth::sharedApplicationIfExists())
            lazyUserSessionController_ = shell->userSessionController();
    return lazyUserSessionController_;
}

void HTPolicyAggregator::_setUserSessionController(std::shared_ptr<HTUserSessionController> controller)
{
    lazyUserSessionController_ = std::move(controller);
}

bool HTPolicyAggregator::_isWhitelistedApplicationAllowedToLaunchInLoginWindow(
    const std::shared_ptr<HTWorkspaceApplication>& entity) const
{
    return entity && entity->boolForActivationSetting(HTActivationSettingSuspended) &&
           loginWindowApplications().contains(entity->bundleIdentifier());
}

bool HTPolicyAggregator::allowsTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto sessions = _userSessionController();
    if (!request || !sessions || !sessions->isLoginSession())
        return true;
    const auto& context = request->applicationContext();
    if (context && _isWhitelistedApplicationAllowedToLaunchInLoginWindow(context->activatingApplication()))
        return true;
    const auto alerts = request->alertContext();
    return alerts && alerts->alertToActivate();
}
