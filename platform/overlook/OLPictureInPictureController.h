#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "stagehand/SHProcessManagerObserver.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class OLPictureInPictureApplication;
class OLPictureInPictureController;
class OLPictureInPictureViewController;

// Told when the service makes a floating video's view controller and before it destroys one: the
// two calls bracket the life of every hosted view controller.
class OLPictureInPictureControllerDelegate {
public:
    virtual ~OLPictureInPictureControllerDelegate() = default;
    virtual void pictureInPictureControllerDidCreatePictureInPictureViewController(
        OLPictureInPictureController& controller, const std::shared_ptr<OLPictureInPictureViewController>& viewController) = 0;
    virtual void pictureInPictureControllerWillDestroyPictureInPictureViewController(
        OLPictureInPictureController& controller, const std::shared_ptr<OLPictureInPictureViewController>& viewController) = 0;
};

// The host's side of the picture-in-picture service: whether the device floats video at all, which
// applications play video that could float, and starting one as it leaves the screen. A video ends
// with its process: the service watches the process manager. The service is simulated by
// OLPictureInPictureSimulation; every request is recorded there. Main thread.
class OLPictureInPictureController : public FNObject, public SHProcessManagerObserver {
public:
    using StartCompletion = std::function<void(bool success, std::optional<FNError> error)>;

    // The device's "picture-in-picture" answer.
    static bool isPictureInPictureSupported();
    static std::shared_ptr<OLPictureInPictureController> make();
    ~OLPictureInPictureController() override;

    void setDelegate(const std::shared_ptr<OLPictureInPictureControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<OLPictureInPictureControllerDelegate> delegate() const { return delegate_.lock(); }

    std::vector<std::shared_ptr<OLPictureInPictureApplication>> pictureInPictureApplications() const;
    // Yes for an application playing video that does not float yet; nil is no.
    bool shouldStartPictureInPictureForApplicationEnteringBackground(const std::shared_ptr<OLPictureInPictureApplication>& application);
    // Answers as the simulation is told to: at once, later, with a refusal, or never.
    void startPictureInPictureForApplicationEnteringBackgroundAnimatedCompletionHandler(
        const std::shared_ptr<OLPictureInPictureApplication>& application, bool animated, StartCompletion completion);
    void pictureInPictureInterruptionBegan();
    void pictureInPictureInterruptionEnded();
    bool isPictureInPictureActive() const { return activeViewController_ != nullptr; }
    std::shared_ptr<OLPictureInPictureApplication> activePictureInPictureApplication() const;
    const std::shared_ptr<OLPictureInPictureViewController>& activeViewController() const { return activeViewController_; }

    // The user closes the floating video (or the application stops it): the stop animation runs,
    // then the view controller is destroyed.
    void stopPictureInPicture();

    // SHProcessManagerObserver
    void processDidExit(const std::shared_ptr<SHApplicationProcess>& process) override;

private:
    OLPictureInPictureController() = default;
    void finishStart(const std::shared_ptr<OLPictureInPictureApplication>& application, const StartCompletion& completion);
    // The host hears that the view controller goes, then it is gone.
    void destroyViewController(const std::shared_ptr<OLPictureInPictureViewController>& viewController);

    std::shared_ptr<OLPictureInPictureViewController> activeViewController_;
    std::weak_ptr<OLPictureInPictureControllerDelegate> delegate_;
};
