#include "car/HTAurigaWorkspaceTransaction.h"

#include "applications/HTApplication.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHSDisplay.h"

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
    // A zoom's full-screen icon layout never outlives the change that installed it.
    if (const auto& icons = aurigaScreenController_->iconController())
        icons->setIconLayoutOverrideStrategy(nullptr);
    rootLayoutTransition()->endTransition();
    HTWorkspaceTransaction::_didComplete();
}
