#include "overlook/OLPictureInPictureController.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNQueue.h"
#include "overlook/OLPictureInPictureApplication.h"
#include "overlook/OLPictureInPictureSimulation.h"
#include "overlook/OLPictureInPictureViewController.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "toolkit/PWScreen.h"

bool OLPictureInPictureController::isPictureInPictureSupported()
{
    return DQGetBoolAnswer("picture-in-picture");
}

std::shared_ptr<OLPictureInPictureController> OLPictureInPictureController::make()
{
    auto controller = std::shared_ptr<OLPictureInPictureController>(new OLPictureInPictureController());
    OLPictureInPictureSimulation::sharedInstance()->_setController(controller);
    SHProcessManager::sharedInstance()->addObserver(controller);
    return controller;
}

OLPictureInPictureController::~OLPictureInPictureController() = default;

std::vector<std::shared_ptr<OLPictureInPictureApplication>> OLPictureInPictureController::pictureInPictureApplications() const
{
    std::vector<std::shared_ptr<OLPictureInPictureApplication>> applications;
    for (const auto& video : OLPictureInPictureSimulation::sharedInstance()->playingVideos())
        applications.push_back(std::make_shared<OLPictureInPictureApplication>(video.processIdentifier, video.bundleIdentifier));
    return applications;
}

std::shared_ptr<OLPictureInPictureApplication> OLPictureInPictureController::activePictureInPictureApplication() const
{
    return activeViewController_ ? activeViewController_->application() : nullptr;
}

bool OLPictureInPictureController::shouldStartPictureInPictureForApplicationEnteringBackground(
    const std::shared_ptr<OLPictureInPictureApplication>& application)
{
    const int pid = application ? application->processIdentifier() : 0;
    OLPictureInPictureSimulation::sharedInstance()->record("shouldStart", {pid});
    if (!application || isPictureInPictureActive())
        return false;
    for (const auto& video : OLPictureInPictureSimulation::sharedInstance()->playingVideos())
        if (video.processIdentifier == pid)
            return true;
    return false;
}

void OLPictureInPictureController::startPictureInPictureForApplicationEnteringBackgroundAnimatedCompletionHandler(
    const std::shared_ptr<OLPictureInPictureApplication>& application, bool animated, StartCompletion completion)
{
    auto simulation = OLPictureInPictureSimulation::sharedInstance();
    simulation->record("start", {application ? application->processIdentifier() : 0, animated});
    const auto answer = simulation->startAnswer();
    if (answer == OLPictureInPictureSimulation::StartAnswer::Never)
        return;
    std::weak_ptr<OLPictureInPictureController> weakSelf = std::static_pointer_cast<OLPictureInPictureController>(shared_from_this());
    FNQueue::main()->asyncAfter(simulation->startDelay(), [weakSelf, application, answer, completion = std::move(completion)] {
        auto self = weakSelf.lock();
        const bool refused = answer == OLPictureInPictureSimulation::StartAnswer::Refusal || !application ||
                             !self || self->isPictureInPictureActive();
        if (refused) {
            if (completion)
                completion(false, FNError{"OLPictureInPictureErrorDomain", 1, "Picture in picture could not start."});
            return;
        }
        self->finishStart(application, completion);
    });
}

void OLPictureInPictureController::finishStart(const std::shared_ptr<OLPictureInPictureApplication>& application,
                                               const StartCompletion& completion)
{
    FNSize natural{16, 9};
    for (const auto& video : OLPictureInPictureSimulation::sharedInstance()->playingVideos())
        if (video.processIdentifier == application->processIdentifier())
            natural = video.naturalSize;
    auto viewController = std::make_shared<OLPictureInPictureViewController>(application, natural);
    activeViewController_ = viewController;
    if (auto delegate = delegate_.lock())
        delegate->pictureInPictureControllerDidCreatePictureInPictureViewController(*this, viewController);
    auto container = viewController->contentContainer();
    if (!container) {
        if (completion)
            completion(true, std::nullopt);
        return;
    }
    // The video leaves the application's full screen for its corner.
    const auto screen = PWScreen::mainScreen()->bounds();
    std::weak_ptr<OLPictureInPictureViewControllerContentContainer> weakContainer = container;
    container->prepareStartAnimationWithInitialLayerFrameCompletionHandler(screen, [weakContainer, completion] {
        auto container = weakContainer.lock();
        if (!container) {
            if (completion)
                completion(true, std::nullopt);
            return;
        }
        container->performStartAnimationWithAnimationHandlerCompletionHandler(nullptr, [completion] {
            if (completion)
                completion(true, std::nullopt);
        });
    });
}

void OLPictureInPictureController::stopPictureInPicture()
{
    auto viewController = activeViewController_;
    if (!viewController)
        return;
    auto finish = [weakSelf = std::weak_ptr<OLPictureInPictureController>(std::static_pointer_cast<OLPictureInPictureController>(shared_from_this())), viewController] {
        auto self = weakSelf.lock();
        if (self && self->activeViewController_ == viewController)
            self->destroyViewController(viewController);
    };
    if (auto container = viewController->contentContainer())
        container->performStopAnimationWithFinalLayerFrameAnimationHandlerCompletionHandler(
            PWScreen::mainScreen()->bounds(), nullptr, finish);
    else
        finish();
}

void OLPictureInPictureController::destroyViewController(const std::shared_ptr<OLPictureInPictureViewController>& viewController)
{
    if (auto delegate = delegate_.lock())
        delegate->pictureInPictureControllerWillDestroyPictureInPictureViewController(*this, viewController);
    if (activeViewController_ == viewController)
        activeViewController_ = nullptr;
}

void OLPictureInPictureController::processDidExit(const std::shared_ptr<SHApplicationProcess>& process)
{
    if (!process)
        return;
    const int pid = process->pid();
    OLPictureInPictureSimulation::sharedInstance()->stopPlayingVideo(pid);
    // Nothing is left to animate back into: the floating video goes at once.
    if (auto active = activeViewController_; active && active->application() && active->application()->processIdentifier() == pid)
        destroyViewController(active);
}

void OLPictureInPictureController::pictureInPictureInterruptionBegan()
{
    OLPictureInPictureSimulation::sharedInstance()->record("interruptionBegan", {});
}

void OLPictureInPictureController::pictureInPictureInterruptionEnded()
{
    OLPictureInPictureSimulation::sharedInstance()->record("interruptionEnded", {});
}
