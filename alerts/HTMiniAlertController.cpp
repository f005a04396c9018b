#include "alerts/HTMiniAlertController.h"

#include "applications/HTApplication.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlerts.h"

namespace {

constexpr const char* kShellPresenterIdentifier = "com.varnel.hearth";

bool modalAlertViewVisible = false;
std::optional<int> notifyToken;
const FNProcessStateReset kResetVisibility([] {
    modalAlertViewVisible = false;
    notifyToken.reset();
});

std::shared_ptr<PWApplicationSceneTransitionContext> fencedTransition()
{
    auto transition = std::make_shared<PWApplicationSceneTransitionContext>();
    transition->setAnimationFence(PWWindow::_synchronizedDrawingFence());
    return transition;
}

// Sets the scene's canShowAlerts, with the transition, when it differs.
void updateCanShowAlerts(const std::shared_ptr<SHScene>& scene, bool flag, const std::shared_ptr<FNObject>& transition)
{
    if (!scene || scene->settings()->canShowAlerts() == flag)
        return;
    auto settings = scene->settings()->copy();
    settings->setCanShowAlerts(flag);
    SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(scene, settings, transition);
}

bool shellAlertViewShows()
{
    return PWModalView::topMostAlert() || PWModalView::visibleAlert();
}

} // namespace

bool HTModalAlertViewIsVisible()
{
    return modalAlertViewVisible;
}

HTMiniAlertController::HTMiniAlertController()
{
    _setAlertVisibleNotifyStateWithFence(false, false);
    stackObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWModalViewStackDidChangeNotification, nullptr, nullptr, [this](const auto&) { noteMiniAlertStateChanged(); });
}

HTMiniAlertController::~HTMiniAlertController()
{
    stackObservation_->cancel();
}

namespace {

FNProcessWide<HTMiniAlertController>& sharedController()
{
    static FNProcessWide<HTMiniAlertController> shared;
    return shared;
}

} // namespace

std::shared_ptr<HTMiniAlertController> HTMiniAlertController::sharedInstance()
{
    return sharedController().get();
}

std::shared_ptr<HTMiniAlertController> HTMiniAlertController::sharedInstanceIfExists()
{
    return sharedController().getIfMade();
}

void HTMiniAlertController::displayWillShowMiniAlert(const std::shared_ptr<HTMiniAlertPresenter>& presenter)
{
    if (!presenter || _applicationIsShowingAlert(presenter))
        return;
    if (htMiniAlertVisible_) {
        _hideMiniAlertsForAppWithTransition(presenter, fencedTransition());
        return;
    }
    identifierToPresenters_[presenter->presenterIdentifier()] = presenter;
}

void HTMiniAlertController::displayWillDismissMiniAlert(const std::shared_ptr<HTMiniAlertPresenter>& presenter)
{
    if (presenter && _applicationIsShowingAlert(presenter))
        identifierToPresenters_.erase(presenter->presenterIdentifier());
}

void HTMiniAlertController::displayDidDismissMiniAlert(const std::shared_ptr<HTMiniAlertPresenter>& presenter)
{
    if (presenter && _applicationIsShowingAlert(presenter))
        return;
    auto topMost = PWModalView::topMostAlert();
    if (topMost && topMost != PWModalView::visibleAlert())
        topMost->popupAlertAnimated(true);
}

void HTMiniAlertController::deactivateAlertItemsForDisplay(const std::shared_ptr<HTMiniAlertPresenter>& presenter)
{
    if (!presenter || !_applicationIsShowingAlert(presenter))
        return;
    displayWillDismissMiniAlert(presenter);
    displayDidDismissMiniAlert(presenter);
}

void HTMiniAlertController::hideApplicationMiniAlerts()
{
    if (identifierToPresenters_.empty())
        return;
    auto transition = fencedTransition();
    for (const auto& [identifier, presenter] : identifierToPresenters_)
        _hideMiniAlertsForAppWithTransition(presenter, transition);
}

bool HTMiniAlertController::canShowAlerts() const
{
    return identifierToPresenters_.empty() || identifierToPresenters_.count(kShellPresenterIdentifier) > 0;
}

bool HTMiniAlertController::_applicationIsShowingAlert(const std::shared_ptr<HTMiniAlertPresenter>& presenter) const
{
    const auto found = identifierToPresenters_.find(presenter->presenterIdentifier());
    return found != identifierToPresenters_.end() && found->second->isSameExecutableAsPresenter(presenter);
}

void HTMiniAlertController::_hideMiniAlertsForAppWithTransition(const std::shared_ptr<HTMiniAlertPresenter>& presenter,
                                                                const std::shared_ptr<FNObject>& transition)
{
    auto scene = presenter->mainScene();
    if (scene && scene->settings()->canShowAlerts())
        updateCanShowAlerts(scene, false, transition);
}

void HTMiniAlertController::_showApplicationMiniAlertsIfNeededAndFence(bool fence)
{
    // An alert on its way up (its transition is taking the sheets down) covers them as well.
    if (PWModalView::topMostAlert() || HTWorkspaceActiveAlert() || HTWorkspaceIsAlertActivationPending())
        return;
    std::shared_ptr<FNObject> transition;
    for (const auto& application : HTWorkspaceForegroundApplications()) {
        auto scene = application->mainScene();
        if (!scene || scene->settings()->canShowAlerts())
            continue;
        if (fence && !transition)
            transition = fencedTransition();
        updateCanShowAlerts(scene, true, transition);
    }
}

void HTMiniAlertController::noteMiniAlertStateChanged()
{
    const bool visible = shellAlertViewShows();
    modalAlertViewVisible = visible;
    if (visible == htMiniAlertVisible_)
        return;
    if (auto workspace = HTMainWorkspace::_instanceIfExists())
        workspace->_updateFrontMostApplicationEventPort();
    htMiniAlertVisible_ = visible;
    _setAlertVisibleNotifyStateWithFence(visible, true);
    PWAlertView::setHearthAlertDisplayingOverApplicationAlert(visible && !identifierToPresenters_.empty());
}

void HTMiniAlertController::_setAlertVisibleNotifyStateWithFence(bool state, bool fence)
{
    auto center = FCNotifyCenter::sharedInstance();
    if (!notifyToken)
        notifyToken = center->registerCheck(HTShowingAlertItemNotification);
    if (notifyToken) {
        center->setState(*notifyToken, state ? 1 : 0);
        center->post(HTShowingAlertItemNotification);
    }
    if (!htMiniAlertVisible_)
        _showApplicationMiniAlertsIfNeededAndFence(fence);
}
