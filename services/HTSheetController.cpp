#include "services/HTSheetController.h"

#include "applications/HTApplication.h"
#include "core/Hearth.h"
#include "core/HTWindow.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "lockscreen/HTLockScreenManager.h"
#include "services/HTSheetView.h"
#include "toolkit/PWRemoteApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>

namespace {

constexpr double kSheetAnimationDuration = 0.5;

void tellApplication(const std::shared_ptr<HTApplication>& application, const std::string& identifier)
{
    if (auto remote = application ? PWRemoteApplication::forProcessIdentifier(application->pid()) : nullptr)
        remote->sheetWithRemoteViewIdentifierDidDismiss(identifier);
}

void updateOrientationDetection()
{
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->updateOrientationDetectionSettings();
}

} // namespace

std::shared_ptr<HTSheetController> HTSheetController::sharedInstance()
{
    static FNProcessWide<HTSheetController> shared;
    return shared.get();
}

HTSheetController::~HTSheetController()
{
    if (lockObservation_)
        lockObservation_->cancel();
}

void HTSheetController::observeLockIfNeeded()
{
    if (lockObservation_)
        return;
    std::weak_ptr<HTSheetController> weakSelf = std::static_pointer_cast<HTSheetController>(shared_from_this());
    lockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLockScreenUIDidLockNotification, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            if (auto self = weakSelf.lock(); self && self->isShowingSheets())
                self->dismissAllSheets();
        });
}

void HTSheetController::setRemoteSheetActive(bool active)
{
    FCNotifyCenter::sharedInstance()->setStateForName(HTRemoteSheetActiveNotifyName, active ? 1 : 0);
}

void HTSheetController::updateFrontmostApplicationEventPort()
{
    HTWorkspaceUpdateFrontmostApplicationEventPort();
}

void HTSheetController::sheetsChanged()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTTopSheetDidChangeNotification, shared_from_this());
    updateOrientationDetection();
}

bool HTSheetController::presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(
    const std::string& identifier, const std::shared_ptr<HTApplication>& application, bool requireTopApplication, bool animated)
{
    if (!application)
        return false;
    if (requireTopApplication && !HTWorkspaceTopApplication()) {
        tellApplication(application, identifier);
        return false;
    }
    // Over the lock screen a sheet would take the touches that unlock the device.
    if (auto lockScreen = HTLockScreenManager::sharedInstanceIfExists(); lockScreen && lockScreen->isUILocked()) {
        FNLog("Not presenting sheet %@ of %@ while the interface is locked", identifier, application->bundleIdentifier());
        tellApplication(application, identifier);
        return false;
    }
    observeLockIfNeeded();
    auto& stack = appToSheetMap_[application->bundleIdentifier()];
    auto sheet = HTSheetView::withIdentifier(identifier, application, animated);
    stack.push_back(sheet);
    presentSheetViewAnimated(sheet, animated);
    updateOrientationDetection();
    updateFrontmostApplicationEventPort();
    setRemoteSheetActive(true);
    return true;
}

FNPoint HTSheetController::offscreenOffset(const std::shared_ptr<HTSheetView>& sheet, int orientation)
{
    const FNSize size = sheet->bounds().size;
    switch (orientation) {
    case 2:
        return {0, -size.height};
    case 3:
        return {-size.width, 0};
    case 4:
        return {size.width, 0};
    default:
        return {0, size.height};
    }
}

void HTSheetController::presentSheetViewAnimated(const std::shared_ptr<HTSheetView>& sheet, bool animated)
{
    auto screen = PWScreen::mainScreen();
    const FNRect bounds = screen->bounds();
    auto hearth = Hearth::sharedApplicationIfExists();
    const FNPoint offset = offscreenOffset(sheet, hearth ? hearth->activeInterfaceOrientation() : 1);
    if (presentationWindow_) {
        presentationWindow_->setFrame(bounds);
        contentView_->setFrame(bounds);
    } else {
        presentationWindow_ = std::make_shared<HTWindow>(screen, "Sheets");
        presentationWindow_->setFrame(bounds);
        contentView_ = std::make_shared<PWView>(bounds);
        presentationWindow_->addSubview(contentView_);
    }
    sheet->setTransform(FNAffineTransform::translation(offset.x, offset.y));
    contentView_->addSubview(sheet);
    if (animated) {
        std::weak_ptr<HTSheetView> weakSheet = sheet;
        // The sheet's slide up ("animateRemoteSheetUp").
        PWView::animateWithDurationAnimations(kSheetAnimationDuration, [weakSheet] {
            if (auto shown = weakSheet.lock())
                shown->setTransform(FNAffineTransform::identity());
        });
    } else {
        sheet->setTransform(FNAffineTransform::identity());
    }
    presentationWindow_->setWindowLevel(PWWindowLevelAlert + 10);
    presentationWindow_->makeKeyAndVisible();
    sheetsChanged();
}

void HTSheetController::dismissSheetViewAnimated(const std::shared_ptr<HTSheetView>& sheet, bool animated)
{
    if (contentView_)
        contentView_->bringSubviewToFront(sheet);
    if (!animated) {
        _tearDownSheet(sheet);
        return;
    }
    auto hearth = Hearth::sharedApplicationIfExists();
    const FNPoint offset = offscreenOffset(sheet, hearth ? hearth->activeInterfaceOrientation() : 1);
    std::weak_ptr<HTSheetView> weakSheet = sheet;
    std::weak_ptr<HTSheetController> weakSelf = std::static_pointer_cast<HTSheetController>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        kSheetAnimationDuration,
        [weakSheet, offset] {
            if (auto leaving = weakSheet.lock())
                leaving->setTransform(FNAffineTransform::translation(offset.x, offset.y));
        },
        [weakSheet, weakSelf](bool) {
            auto leaving = weakSheet.lock();
            auto controller = weakSelf.lock();
            if (leaving && controller)
                controller->_tearDownSheet(leaving);
        });
}

void HTSheetController::_tearDownSheet(const std::shared_ptr<HTSheetView>& sheet)
{
    tellApplication(sheet->app(), sheet->remoteViewIdentifier());
    sheet->noteSheetDidEnd();
    sheet->removeFromSuperview();
    if (contentView_ && contentView_->subviews().empty() && presentationWindow_) {
        presentationWindow_->setHidden(true);
        presentationWindow_ = nullptr;
        contentView_ = nullptr;
    }
}

void HTSheetController::dismissStackNewestFirst(std::vector<std::shared_ptr<HTSheetView>>& stack)
{
    while (!stack.empty()) {
        auto sheet = stack.back();
        stack.pop_back();
        dismissSheetViewAnimated(sheet, sheet->wasPresentedAnimated());
    }
}

void HTSheetController::dismissRemoteViewIdentifierForApplicationAnimated(const std::string& identifier,
                                                                          const std::shared_ptr<HTApplication>& application,
                                                                          bool animated)
{
    if (identifier.empty() || !application)
        return;
    bool dismissed = false;
    auto entry = appToSheetMap_.find(application->bundleIdentifier());
    if (entry != appToSheetMap_.end()) {
        auto& stack = entry->second;
        for (std::size_t index = stack.size(); index-- > 0;) {
            if (stack[index]->remoteViewIdentifier() != identifier)
                continue;
            auto sheet = stack[index];
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
            dismissSheetViewAnimated(sheet, animated);
            dismissed = true;
        }
    }
    entry = appToSheetMap_.find(application->bundleIdentifier());
    if (entry == appToSheetMap_.end() || entry->second.empty()) {
        if (entry != appToSheetMap_.end())
            appToSheetMap_.erase(entry);
        updateFrontmostApplicationEventPort();
        // Another application's sheets keep the state up.
        setRemoteSheetActive(isShowingSheets());
    }
    if (dismissed)
        sheetsChanged();
}

void HTSheetController::dismissSheetsForApplication(const std::shared_ptr<HTApplication>& application)
{
    if (application) {
        if (auto entry = appToSheetMap_.find(application->bundleIdentifier()); entry != appToSheetMap_.end()) {
            auto stack = std::move(entry->second);
            appToSheetMap_.erase(entry);
            dismissStackNewestFirst(stack);
        }
        sheetsChanged();
        setRemoteSheetActive(isShowingSheets());
    }
    updateFrontmostApplicationEventPort();
}

void HTSheetController::dismissAllSheets()
{
    auto all = std::exchange(appToSheetMap_, {});
    for (auto& [bundleIdentifier, stack] : all)
        dismissStackNewestFirst(stack);
    sheetsChanged();
    updateFrontmostApplicationEventPort();
    setRemoteSheetActive(false);
}

bool HTSheetController::isShowingSheets() const
{
    return std::any_of(appToSheetMap_.begin(), appToSheetMap_.end(), [](const auto& entry) { return !entry.second.empty(); });
}

bool HTSheetController::isShowingSheetsForApplication(const std::shared_ptr<HTApplication>& application) const
{
    if (!application)
        return false;
    auto entry = appToSheetMap_.find(application->bundleIdentifier());
    return entry != appToSheetMap_.end() && !entry->second.empty();
}

std::shared_ptr<HTApplication> HTSheetController::applicationForTopSheet() const
{
    if (!contentView_)
        return nullptr;
    const auto& subviews = contentView_->subviews();
    for (auto view = subviews.rbegin(); view != subviews.rend(); ++view)
        if (auto sheet = std::dynamic_pointer_cast<HTSheetView>(*view))
            return sheet->app();
    return nullptr;
}

bool HTSheetController::sheetWantsProgress() const
{
    for (const auto& [bundleIdentifier, stack] : appToSheetMap_)
        if (auto application = HTWorkspaceApplicationForIdentifier(bundleIdentifier); application && application->showsProgress())
            return true;
    return false;
}

void HTSheetController::sendStatusBarOrientationWillChangeToSheetsDuration(int orientation, double duration)
{
    for (const auto& [bundleIdentifier, stack] : appToSheetMap_)
        if (!stack.empty())
            if (auto remote = PWRemoteApplication::forProcessIdentifier(stack.front()->app()->pid()))
                remote->statusBarWillChangeOrientationDuration(orientation, duration);
}
