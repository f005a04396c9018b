/*
 * Shows one window inside another through a host view, which comes from the window's scene or, for
 * a window without one, is a portal drawing the window itself. The two free functions build the
 * view and its wrapper. The wrapper can then lay a portal over an empty scene and take the window
 * out of its own place by setting its alpha to 0, both of which work in either order. stopHosting
 * ends the scene's hosting and gives the alpha back.
 */
#include "core/HTWindowSelfHostWrapper.h"

#include "hearthfoundation/HTFOrientation.h"

#include "compositing/LYLayer.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHWindow.h"
#include "toolkit/PWPortalView.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <optional>

namespace {

// Gives null for a null window, for one that is not an SHWindow and for one without a scene;
// callers take that as nothing to host.
std::shared_ptr<SHScene> sceneOfWindow(const std::shared_ptr<PWWindow>& window)
{
    auto systemWindow = std::dynamic_pointer_cast<SHWindow>(window);
    if (!systemWindow || !systemWindow->_scene())
        return nullptr;
    return SHSceneManager::sharedInstance()->sceneWithIdentifier(systemWindow->_scene()->identifier());
}

bool sceneCarriesPixels(const std::shared_ptr<SHScene>& scene)
{
    const auto& layers = scene->layerManager()->layers();
    return std::ranges::any_of(layers, [](const auto& layer) { return layer->hasContents(); });
}


} // namespace

void HTWindowSelfHostWrapper::showWindowLayersIfSceneCarriesNoPixels()
{
    auto scene = sceneOfWindow(window_);
    if (!contextHostView_ || !scene || sceneCarriesPixels(scene))
        return;
    // The window drawn live where it is hosted, even while the window itself stays off the screen,
    // in place of its scene's empty pixels.
    contextHostView_->layer()->setContents(nullptr);
    portal_ = std::make_shared<PWPortalView>(contextHostView_->bounds(), window_);
    contextHostView_->addSubview(portal_);
    // The window may already have left its own place, in which case the new portal needs the saved
    // alpha at once.
    showOwnAlphaInPortal();
}

void HTWindowSelfHostWrapper::leaveOwnPlaceWhileHosted()
{
    // A second call would read the alpha as 0 and lose the real one.
    if (!window_ || leftOwnPlace_)
        return;
    ownAlpha_ = window_->alpha();
    leftOwnPlace_ = true;
    window_->setAlpha(0);
    showOwnAlphaInPortal();
}

void HTWindowSelfHostWrapper::showOwnAlphaInPortal()
{
    // With the window itself at 0, the portal is given the saved alpha, say 0.7. Once the window
    // is back in its place the override is removed.
    if (portal_)
        portal_->setSourceOpacity(leftOwnPlace_ ? std::optional<double>(ownAlpha_) : std::nullopt);
}

// A host view that is itself a portal, as for a window without a scene, is also kept as portal_,
// so that the saved alpha reaches it.
HTWindowSelfHostWrapper::HTWindowSelfHostWrapper(std::shared_ptr<PWWindow> window,
                                                 std::shared_ptr<PWView> contextHostView,
                                                 std::string contextHostRequester)
    : window_(std::move(window)), contextHostView_(std::move(contextHostView)),
      contextHostRequester_(std::move(contextHostRequester)),
      portal_(std::dynamic_pointer_cast<PWPortalView>(contextHostView_))
{
}

void HTWindowSelfHostWrapper::stopHosting()
{
    if (auto scene = sceneOfWindow(window_))
        scene->contextHostManager()->disableHostingForRequester(contextHostRequester_);
    if (window_ && leftOwnPlace_) {
        // Cleared before showOwnAlphaInPortal, which reads it to decide whether to drop the
        // override.
        leftOwnPlace_ = false;
        window_->setAlpha(ownAlpha_);
        showOwnAlphaInPortal();
    }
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
        // The turned view's frame may no longer start at the origin. If it starts at (50, -50),
        // the view is moved by (-50, 50) after the rotation, which brings it to (0, 0).
        const FNRect rotated = hostView->frame();
        hostView->setTransform(PWIntegralTransform(
            rotation.concatenating(FNAffineTransform::translation(-rotated.origin.x, -rotated.origin.y))));
    }
    return std::make_shared<HTWindowSelfHostWrapper>(window, hostView, requester);
}

std::shared_ptr<HTWindowSelfHostWrapper> HTWindowSelfHostWrapperShowingWindowLayers(const std::shared_ptr<PWWindow>& window,
                                                                                  const std::shared_ptr<PWWindow>& targetWindow,
                                                                                  const std::string& requester)
{
    if (!window)
        return nullptr;
    if (sceneOfWindow(window)) {
        auto wrapper = PWWindow_ht_hostWrapperForUseInWindowHostRequester(window, targetWindow, requester);
        wrapper->showWindowLayersIfSceneCarriesNoPixels();
        return wrapper;
    }
    // No scene to host, so the portal is the host view, as large as the window; stopHosting then
    // has only the alpha to give back.
    auto view = std::make_shared<PWPortalView>(FNRect{{0, 0}, window->bounds().size}, window);
    return std::make_shared<HTWindowSelfHostWrapper>(window, view, requester);
}
