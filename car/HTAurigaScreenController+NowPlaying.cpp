#include "car/HTAurigaScreenController.h"

#include "applications/HTActivationSettings.h"
#include "car/HTAurigaNowPlayingController.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTCarWindowLayoutStrategy.h"
#include "compositing/LYLayer.h"
#include "foundation/FNFormat.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSystemApp.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTWorkspaceApplication.h"

#include <unistd.h>

namespace {

constexpr const char* kHTAurigaScreenNowPlayingFocus = "aurigaNowPlaying";
// Holds the now-playing scene off the display while now playing is not shown.
constexpr const char* kHTAurigaScreenNowPlayingHostRequester = "aurigaScreenController";
constexpr std::int64_t kHTAurigaScreenNowPlayingHostPriority = 3;
constexpr std::int64_t kHTAurigaScreenNowPlayingAnimationHostPriority = kHTAurigaScreenNowPlayingHostPriority + 1;
constexpr float kHTAurigaScreenNowPlayingFocusPriority = 3;
constexpr const char* kHTAurigaScreenNowPlayingLeafIdentifier = "com.varnel.cardisplay.nowplaying";

} // namespace

// The car screen's side of its now-playing window and scene, held weakly so that neither keeps a
// torn-down car screen alive: the window's unconsumed back press, and the scene in the foreground
// exactly while it has content.
class HTAurigaScreenNowPlayingAdapter : public FNObject, public HTAurigaWindowDelegate, public SHSceneLayerManagerObserver {
public:
    explicit HTAurigaScreenNowPlayingAdapter(std::weak_ptr<HTAurigaScreenController> controller) : controller_(std::move(controller)) {}

    // HTAurigaWindowDelegate
    void aurigaWindowDidTriggerUnhandledBack(PWWindow*) override
    {
        if (auto controller = controller_.lock())
            controller->handleUnhandledBack();
    }

    // SHSceneLayerManagerObserver
    void sceneLayerManagerWillStartTrackingLayers(SHSceneLayerManager&) override
    {
        if (auto controller = controller_.lock())
            controller->_setNowPlayingSceneBackgrounded(false);
    }
    void sceneLayerManagerDidStopTrackingLayers(SHSceneLayerManager&) override
    {
        if (auto controller = controller_.lock())
            controller->_setNowPlayingSceneBackgrounded(true);
    }

private:
    std::weak_ptr<HTAurigaScreenController> controller_;
};

std::shared_ptr<SHScene> HTAurigaScreenController::_newNowPlayingScene()
{
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setFrame(_defaultScreenFrameOffsetForStatusBar(screen()));
    settings->setLevel(PWWindowLevelNormal);
    settings->setBackgrounded(true);
    settings->setInterfaceOrientation(1);
    // A local scene with no client process: the shell draws it itself.
    auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifierDisplayClientProcessSettings(
        FNFormat("com.varnel.hearth.car.nowPlaying-%p", static_cast<const void*>(this)), shsDisplay(), nullptr, settings);
    if (scene)
        scene->layerManager()->addObserver(nowPlayingAdapter_);
    return scene;
}

void HTAurigaScreenController::_setNowPlayingSceneBackgrounded(bool backgrounded)
{
    if (!nowPlayingScene_ || !nowPlayingScene_->settings() || nowPlayingScene_->settings()->isBackgrounded() == backgrounded)
        return;
    auto settings = nowPlayingScene_->settings()->copy();
    settings->setBackgrounded(backgrounded);
    SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(nowPlayingScene_, settings, nullptr);
}

void HTAurigaScreenController::_setUpNowPlaying()
{
    auto screen = configuration_->screen();
    nowPlayingAdapter_ = std::make_shared<HTAurigaScreenNowPlayingAdapter>(weakSelf());
    nowPlayingScene_ = _newNowPlayingScene();
    nowPlayingController_ = HTAurigaNowPlayingController::make();
    // Our windows stand on the display itself, not in their scene's space: the window lies where
    // its scene does, beside the status-bar strip.
    nowPlayingWindow_ = std::make_shared<HTAurigaNowPlayingWindow>(
        screen,
        HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration_, HTCarWindowLayoutStrategy::kLayoutBesideStatusBar),
        "AurigaNowPlaying", nowPlayingScene_);
    nowPlayingWindow_->setWindowLevel(PWWindowLevelNormal);
    nowPlayingWindow_->setRootViewController(nowPlayingController_);
    // The view coming or going decides whether now playing can show.
    nowPlayingController_->setActiveDidChangeHandler([weak = weakSelf()](bool) {
        auto self = weak.lock();
        if (!self || (!self->wantsNowPlaying_ && !self->showingNowPlaying_))
            return;
        self->_toggleNowPlayingVisible(self->wantsNowPlaying_);
        self->cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
    });
    nowPlayingWindow_->setAurigaWindowDelegate(nowPlayingAdapter_);
    nowPlayingWindow_->_publishContentsToScene();
    if (auto host = nowPlayingWindow_->contextHostManager()) {
        auto weak = weakSelf();
        host->setHostingDidChangeHandler([weak] {
            if (auto self = weak.lock())
                self->_updateNowPlayingWindowVisibility();
        });
    }
    _toggleNowPlayingVisible(false);
}

void HTAurigaScreenController::_tearDownNowPlaying()
{
    if (nowPlayingWindow_) {
        if (auto host = nowPlayingWindow_->contextHostManager())
            host->setHostingDidChangeHandler(nullptr);
        nowPlayingWindow_->setHidden(true);
        nowPlayingWindow_->setRootViewController(nullptr);
    }
    nowPlayingWindow_ = nullptr;
    nowPlayingController_ = nullptr;
    if (auto scene = std::exchange(nowPlayingScene_, nullptr))
        SHSceneManager::sharedInstance()->destroyScene(scene);
    nowPlayingAdapter_ = nullptr;
}

void HTAurigaScreenController::_toggleNowPlayingVisible(bool wanted)
{
    wantsNowPlaying_ = wanted;
    // A view the media service does not give is not shown: an empty window would take every
    // touch from the launcher under it.
    const bool visible = wanted && nowPlayingController_ && nowPlayingController_->isActive();
    showingNowPlaying_ = visible;
    if (!nowPlayingWindow_)
        return;
    nowPlayingWindow_->setUserInteractionEnabled(visible);
    auto host = nowPlayingWindow_->contextHostManager();
    if (visible) {
        if (host)
            host->disableHostingForRequester(kHTAurigaScreenNowPlayingHostRequester);
        if (focusController_)
            focusController_->takeWithPriorityReasonForWindowBundleIdentifierPid(
                kHTAurigaScreenNowPlayingFocusPriority, kHTAurigaScreenNowPlayingFocus, nowPlayingWindow_,
                kSHSystemApplicationBundleIdentifier, static_cast<std::int32_t>(::getpid()));
    } else {
        if (host)
            host->enableHostingForRequesterPriority(kHTAurigaScreenNowPlayingHostRequester, kHTAurigaScreenNowPlayingHostPriority);
        if (focusController_)
            focusController_->dropReason(kHTAurigaScreenNowPlayingFocus);
    }
    _updateNowPlayingWindowVisibility();
}

void HTAurigaScreenController::_updateNowPlayingWindowVisibility()
{
    if (!nowPlayingWindow_)
        return;
    // Shown on the display by nobody else: the scene draws there itself.
    auto host = nowPlayingWindow_->contextHostManager();
    nowPlayingWindow_->setHidden(!showingNowPlaying_ || (host && host->hostingRequester()));
}

std::shared_ptr<SHSceneContextHostManager> HTAurigaScreenController::nowPlayingContextHostManager()
{
    if (!nowPlayingWindow_)
        return nullptr;
    nowPlayingWindow_->_publishContentsToScene();
    return nowPlayingWindow_->contextHostManager();
}

std::shared_ptr<PWView> HTAurigaScreenController::nowPlayingSnapshot() const
{
    auto view = nowPlayingController_ ? nowPlayingController_->view() : nullptr;
    if (!view)
        return nullptr;
    // Taken as the view stands, without waiting for the screen to update.
    auto snapshot = std::make_shared<PWView>(FNRect{{0, 0}, view->bounds().size});
    const double scale = screen() ? screen()->scale() : 1.0;
    snapshot->layer()->setContents(PWViewRenderImage(view, scale));
    return snapshot;
}

void HTAurigaScreenController::setNowPlayingForWorkspaceApplication(const std::shared_ptr<HTWorkspaceApplication>& application)
{
    nowPlayingApplication_ = application ? std::static_pointer_cast<HTWorkspaceApplication>(application->copy()) : nullptr;
    if (!application || !nowPlayingController_)
        return;
    const FNValue leaf = application->objectForActivationSetting(HTActivationSettingFromIconWithLeafIdentifier);
    const bool fromNowPlayingIcon = leaf.isString() && leaf.stringValue() == kHTAurigaScreenNowPlayingLeafIdentifier;
    nowPlayingController_->switchToState({fromNowPlayingIcon ? "nowplaying" : "current", application->bundleIdentifier()});
}

void HTAurigaScreenController::notifyWhenNowPlayingIsActiveWithTimeout(std::function<void(bool)> block, double timeout)
{
    if (!nowPlayingController_) {
        block(false);
        return;
    }
    // Live now: whoever shows the scene shows the view as it now stands.
    std::weak_ptr<HTAurigaNowPlayingWindow> weakWindow = nowPlayingWindow_;
    nowPlayingController_->notifyWhenActiveWithTimeout(
        [weakWindow, block = std::move(block)](bool active) {
            if (auto window = weakWindow.lock(); window && active)
                window->_publishContentsToScene();
            block(active);
        },
        timeout);
}

FNRect HTAurigaScreenController::nowPlayingFrameInView(const std::shared_ptr<PWView>& view) const
{
    const FNRect onDisplay = nowPlayingScene_ && nowPlayingScene_->settings() ? nowPlayingScene_->settings()->frame()
                                                                               : _defaultScreenFrameOffsetForStatusBar(screen());
    if (!view)
        return onDisplay;
    // Our windows stand on the display: a window's space is the display's moved to its origin.
    FNRect inWindow = onDisplay;
    if (auto window = view->window()) {
        inWindow.origin.x -= window->frame().origin.x;
        inWindow.origin.y -= window->frame().origin.y;
    }
    return view->convertRectFromView(inWindow, nullptr);
}

std::shared_ptr<PWView> HTAurigaScreenController::nowPlayingHostViewForRequesterInView(const std::string& requester,
                                                                                     const std::shared_ptr<PWView>& view)
{
    auto host = nowPlayingContextHostManager();
    // In front of the others, and of the hold that keeps the scene off the display while now
    // playing is not shown, which comes and goes while the animation runs.
    if (host)
        host->enableHostingForRequesterPriority(requester, kHTAurigaScreenNowPlayingAnimationHostPriority);
    auto hostView = host ? host->hostViewForRequester(requester) : nullptr;
    if (hostView)
        hostView->setFrame(nowPlayingFrameInView(view));
    return hostView;
}

void HTAurigaScreenController::disableNowPlayingHostingForRequester(const std::string& requester)
{
    if (auto host = nowPlayingWindow_ ? nowPlayingWindow_->contextHostManager() : nullptr)
        host->disableHostingForRequester(requester);
}
