#include "car/HTAurigaWorkspaceTransaction.h"

#include "applications/HTApplication.h"
#include "car/HTApplication+Auriga.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHSDisplay.h"

namespace {

void aurigaAnimationLog(const char* operation, const std::shared_ptr<HTApplication>& application,
                        const std::shared_ptr<HTAurigaScreenController>& controller)
{
    FNLog("%s %@ on %@", operation, application->bundleIdentifier(), controller ? controller->className() : std::string("(none)"));
}

} // namespace

void ht_willAnimateActivationOnAurigaScreenController(const std::shared_ptr<HTApplication>& application,
                                                      const std::shared_ptr<HTAurigaScreenController>& controller)
{
    if (application)
        aurigaAnimationLog("-[HTApplication willAnimateActivationOnAurigaScreenController:]", application, controller);
}

void ht_didAnimateActivationOnAurigaScreenController(const std::shared_ptr<HTApplication>& application,
                                                     const std::shared_ptr<HTAurigaScreenController>& controller)
{
    if (application)
        aurigaAnimationLog("-[HTApplication didAnimateActivationOnAurigaScreenController:]", application, controller);
}

void ht_willAnimateDeactivationOnAurigaScreenController(const std::shared_ptr<HTApplication>& application,
                                                        const std::shared_ptr<HTAurigaScreenController>& controller)
{
    if (application)
        aurigaAnimationLog("-[HTApplication willAnimateDeactivationOnAurigaScreenController:]", application, controller);
}

void ht_didAnimateDeactivationOnAurigaScreenController(const std::shared_ptr<HTApplication>& application,
                                                       const std::shared_ptr<HTAurigaScreenController>& controller)
{
    if (!application)
        return;
    aurigaAnimationLog("-[HTApplication didAnimateDeactivationOnAurigaScreenController:]", application, controller);
    const auto state = application->activationState();
    if (state != HTActivationStateDeactivatedEventsOnly && state != HTActivationStateDeactivated)
        return;
    if (!controller || !controller->screen())
        return;
    if (const auto sceneID = application->carSceneID())
        application->flushSnapshotsForSceneID(*sceneID);
}

HTAurigaWorkspaceTransaction::HTAurigaWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTWorkspaceTransaction(request),
      aurigaScreenController_(request ? request->screenController() : nullptr),
      aurigaScreenAlertManager_(request ? request->alertManager() : nullptr)
{
    FN_ASSERT(aurigaScreenController_ != nullptr, "Invalid parameter not satisfying: %@", "screenController");
}

const std::shared_ptr<SHDisplayLayoutTransition>& HTAurigaWorkspaceTransaction::rootLayoutTransition()
{
    // The class name is only known once the object is whole, so the transition is not made in
    // the constructor.
    if (!rootLayoutTransition_) {
        const int type = display() ? int(display()->type()) : int(SHSDisplayTypeCar);
        rootLayoutTransition_ = std::make_shared<SHDisplayLayoutTransition>(type, FNFormat("HTAurigaTransaction:%@", className()));
    }
    return rootLayoutTransition_;
}

void HTAurigaWorkspaceTransaction::_willBegin()
{
    HTWorkspaceTransaction::_willBegin();
    // The alert manager holds its observers weakly, so a finished transaction drops out by itself.
    if (aurigaScreenAlertManager_)
        aurigaScreenAlertManager_->addObserver(std::dynamic_pointer_cast<HTAlertManagerObserver>(shared_from_this()));
    rootLayoutTransition()->beginTransition();
}

void HTAurigaWorkspaceTransaction::_didComplete()
{
    aurigaScreenController_->cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
    rootLayoutTransition()->endTransition();
    HTWorkspaceTransaction::_didComplete();
}
