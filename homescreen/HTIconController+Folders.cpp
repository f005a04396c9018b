#include "homescreen/HTIconController.h"

#include "core/HTIconLogger.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTFolderController.h"
#include "iconmodel/HTFolder.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceActivation.h"

namespace {

constexpr const char* kOpenFolderEventName = "Open Folder";
constexpr const char* kCloseFolderEventName = "Close Folder";
// Held from the start of a folder animation to its end, so no other display change (another
// open or close above all) runs while one folder zooms.
constexpr const char* kFolderOpenCloseLockReason = "FolderOpenClose";
constexpr const char* kFolderAnimationSamplingReason = "folder animation";

std::shared_ptr<SHWorkspaceEventQueueLock> folderQueueLock(const std::string& reason)
{
    return SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason(reason);
}

} // namespace

std::shared_ptr<HTFolderController> HTIconController::_openFolderController() const
{
    return rootFolderController_ ? rootFolderController_->deepestFolderController() : nullptr;
}

std::shared_ptr<HTFolder> HTIconController::openFolder() const
{
    const std::shared_ptr<HTFolderController> open = _openFolderController();
    return open && open->isOpen() ? open->folder() : nullptr;
}

void HTIconController::openFolderAnimated(const std::shared_ptr<HTFolder>& folder, bool animated)
{
    if (!folder)
        return;
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(kOpenFolderEventName, [weak, folder, animated] {
            auto controller = weak.lock();
            if (!controller)
                return;
            auto lock = folderQueueLock(kOpenFolderEventName);
            controller->_animateFolderOpenAnimatedWithCompletion(folder, true, animated, [lock] { lock->relinquish(); });
            if (!animated)
                controller->_setHasAnimatingFolder(false);
            FNNotificationCenter::defaultCenter()->postNotificationName(HTIconOpenFolderChangedNotification);
        }));
}

void HTIconController::closeFolderAnimated(bool animated) { closeFolderAnimatedWithCompletion(animated, nullptr); }

void HTIconController::closeFolderAnimatedWithCompletion(bool animated, std::function<void()> completion)
{
    const std::shared_ptr<HTFolderController> controller = hasOpenFolder() ? _openFolderController() : nullptr;
    if (!controller || droppingIconsInOrOutOfFolder_) {
        HTIconLogger::sharedInstance()->log("IGNORING. Controller = %@; animating dropped icons = %d", controller,
                                            droppingIconsInOrOutOfFolder_ ? 1 : 0);
        if (completion)
            completion();
        return;
    }
    // One folder animation at a time: a close asked for while a folder still opens or closes is
    // dropped, never run over it.
    if (animatingFolder_ || (animated && HTWorkspaceIsBusy())) {
        if (completion)
            completion();
        return;
    }
    closingFolder_ = controller->folder();
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(kCloseFolderEventName, [weak, animated, completion] {
            auto controller = weak.lock();
            if (!controller) {
                if (completion)
                    completion();
                return;
            }
            auto lock = folderQueueLock(kCloseFolderEventName);
            controller->_animateFolderOpenAnimatedWithCompletion(controller->closingFolder_, false, animated,
                                                                 [lock, animated, completion] {
                                                                     lock->relinquish();
                                                                     if (animated && completion)
                                                                         completion();
                                                                 });
            if (!animated) {
                controller->_cleanupForClosingFolderAnimated(false);
                lock->relinquish();
                if (completion)
                    completion();
            }
        }));
}

void HTIconController::_animateFolderOpenAnimatedWithCompletion(const std::shared_ptr<HTFolder>& folder, bool open,
                                                               bool animated, std::function<void()> completion)
{
    if (animated)
        _setHasAnimatingFolder(true);
    auto lock = folderQueueLock(kFolderOpenCloseLockReason);
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    auto finish = [weak, open, lock, completion](bool finished) {
        if (auto controller = weak.lock())
            controller->_folderDidFinishOpenCloseAnimated(open, finished);
        lock->relinquish();
        if (completion)
            completion();
    };
    bool started = false;
    if (rootFolderController_)
        started = open ? rootFolderController_->pushFolderAnimatedCompletion(folder, animated, finish)
                       : rootFolderController_->popFolderAnimatedCompletion(animated, finish);
    // A refused open or close still ends the animation state and gives the queue back.
    if (!started)
        finish(false);
}

void HTIconController::_folderDidFinishOpenCloseAnimated(bool open, bool animated)
{
    if (!open)
        _cleanupForClosingFolderAnimated(animated);
    if (hasAnimatingFolder() && iconToReveal_)
        finishInstallingIconAnimated(true);
    _setHasAnimatingFolder(false);
}

void HTIconController::_cleanupForClosingFolderAnimated(bool)
{
    closingFolder_.reset();
}

void HTIconController::_setHasAnimatingFolder(bool animating)
{
    if (animating == animatingFolder_)
        return;
    animatingFolder_ = animating;
    _noteFolderAnimationStateDidChange();
}

void HTIconController::_noteFolderAnimationStateDidChange()
{
    if (animatingFolder_ != animatingSignificantly_) {
        animatingSignificantly_ = animatingFolder_;
        auto wallpaper = HTWallpaperController::sharedInstance();
        if (animatingSignificantly_) {
            HTNoteSignificantAnimationWillBegin();
            wallpaper->suspendColorSamplingForReason(kFolderAnimationSamplingReason);
        } else {
            HTNoteSignificantAnimationDidEnd();
            wallpaper->resumeColorSamplingForReason(kFolderAnimationSamplingReason);
        }
    }
    if (hasAnimatingFolder())
        return;
    if (needsRelayout_) {
        FNLog("HTIconController: requesting delayed relayout because folder finished animating.");
        relayout();
    }
    // A turn held back while the folder moved takes place now.
    FNQueue::main()->async([] {
        if (auto ui = HTUIController::sharedInstanceIfExists())
            if (auto window = ui->window())
                window->updateInterfaceOrientationFromDeviceOrientation(true);
    });
}
