#include "core/HTWindowSelfHostWrapper.h"

#include "hearthfoundation/HTFOrientation.h"

#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHWindow.h"
#include "toolkit/PWView.h"


namespace {

std::shared_ptr<SHScene> sceneOfWindow(const std::shared_ptr<PWWindow>& window)
{
    auto systemWindow = std::dynamic_pointer_cast<SHWindow>(window);
    if (!systemWindow || !systemWindow->_scene())
        return nullptr;
    return SHSceneManager::sharedInstance()->sceneWithIdentifier(systemWindow->_scene()->identifier());
}

} // namespace

HTWindowSelfHostWrapper::HTWindowSelfHostWrapper(std::shared_ptr<PWWindow> window,
                                                 std::shared_ptr<PWView> contextHostView,
                                                 std::string contextHostRequester)
    : window_(std::move(window)), contextHostView_(std::move(contextHostView)),
      contextHostRequester_(std::move(contextHostRequester))
{
}

void HTWindowSelfHostWrapper::stopHosting()
{
    if (auto scene = sceneOfWindow(window_))
        scene->contextHostManager()->disableHostingForRequester(contextHostRequester_);
}

std::shared_ptr<HTWindowSelfHostWrapper> PWWindow_ht_hostWrapperForUseInWindowHostRequester(
    const std::shared_ptr<PWWindow>& window, const std::shared_ptr<PWWindow>& targetWindow, const std::string& requester)
{
    std::shared_ptr<PWView> hostView;
    if (auto scene = sceneOfWindow(window))
        hostView = scene->contextHostManager()->hostViewForRequesterEnableAndOrderFront(requester, true);
    if (hostView && targetWindow && targetWindow->interfaceOrientation() != 1) {
        const double angle = HTFOrientationAngle(targetWindow->interfaceOrientation());
        const FNAffineTransform rotation = FNAffineTransform::rotation(-angle);
        hostView->setTransform(rotation);
        const FNRect rotated = hostView->frame();
        hostView->setTransform(PWIntegralTransform(
            rotation.concatenating(FNAffineTransform::translation(-rotated.origin.x, -rotated.origin.y))));
    }
    return std::make_shared<HTWindowSelfHostWrapper>(window, hostView, requester);
}
