/*
 * Keeps an optional still picture of the screen behind the sheet, and raises the text-effects
 * windows when a keyboard comes up over it. Taking the picture and inserting it are separate
 * steps, so it can be held without being on screen. One token stands for the keyboard observation,
 * and starting again replaces it.
 */
#include "notificationcenter/HTNotificationCenterController.h"

#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTCommon.h"
#include "core/HTImageHelpers.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWTextEffectsWindow.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

// MARK: - Covered-content snapshot

// Where motion effects cannot run and the graphics are cut down, the sheet covers a still picture
// of the screen rather than the live content beneath it.
void HTNotificationCenterController::_updateCoveredContentSnapshot()
{
    if (HTGraphicsQuality() == 100 || PWView::_motionEffectsSupported())
        return;
    auto image = HTScreenSnapshotImage();
    if (!image)
        return;
    // Comes after the image check, so a failed capture leaves the earlier picture in place.
    // Without this step the old view would stay in the hierarchy once its pointer is overwritten.
    _invalidateCoveredContentSnapshot();
    coveredContentSnapshot_ = std::make_shared<PWImageView>(image);
    coveredContentSnapshot_->setOpaque(true);
}

void HTNotificationCenterController::_insertCoveredContentSnapshotIfNecessary(const std::shared_ptr<HTBulletinWindowController>& windowController)
{
    // The superview test makes a repeated call do nothing while the picture is already inserted.
    if (!coveredContentSnapshot_ || coveredContentSnapshot_->superview() || !windowController)
        return;
    // Index 0 puts the picture beneath the root view's other subviews.
    if (auto root = windowController->rootViewController())
        root->view()->insertSubviewAtIndex(coveredContentSnapshot_, 0);
}

void HTNotificationCenterController::_removeCoveredContentSnapshot()
{
    // The picture itself is kept and can be inserted again.
    if (coveredContentSnapshot_)
        coveredContentSnapshot_->removeFromSuperview();
}

void HTNotificationCenterController::_invalidateCoveredContentSnapshot()
{
    _removeCoveredContentSnapshot();
    coveredContentSnapshot_ = nullptr;
}

// MARK: - Keyboard

// A keyboard brought up over the sheet (by a widget, say) must not come up under it.
void HTNotificationCenterController::_startObservingKeyboard()
{
    // Ends any earlier observation, so a repeated start does not raise the windows twice.
    _stopObservingKeyboard();
    // A strong pointer in the stored closure would keep the controller alive as long as the
    // observation lasts.
    std::weak_ptr<HTNotificationCenterController> weak = self();
    keyboardNotificationObserverToken_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWKeyboardWillShowNotification, nullptr, FNQueue::main(), [weak](const auto&) {
            auto controller = weak.lock();
            if (!controller || !controller->isVisible())
                return;
            auto windowController = HTBulletinWindowController::sharedInstance();
            auto window = windowController ? windowController->window() : nullptr;
            if (window && window->isKeyWindow())
                PWTextEffectsWindow::raiseTextEffectsWindowsForShowNotificationCenter();
        });
}

void HTNotificationCenterController::_stopObservingKeyboard()
{
    // Emptying the member first lets a second stop find nothing to cancel.
    if (auto token = std::exchange(keyboardNotificationObserverToken_, nullptr))
        token->cancel();
}
