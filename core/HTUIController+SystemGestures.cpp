#include "core/HTUIController.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTApplication.h"
#include "core/HTDeviceClass.h"
#include "core/HTShellCoreNeighbours.h"
#include "foundation/FNAssert.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceHome.h"
#include "switcher/HTMainSwitcherViewController.h"

#include <array>

namespace {

constexpr unsigned kScrunchType = 4;
constexpr unsigned kSlideUpType = 5;
constexpr unsigned kSwitchAppType = 6;
constexpr int kSystemGestureSource = 12;
constexpr double kReleaseProjection = 3.0;

// Whether the main display allows a gesture of the type now; the refusal is logged.
bool typeAllowed(unsigned type, const char* category, const char* refusal)
{
    if (HTSystemGestureManager::mainDisplayManager()->isGestureWithTypeAllowed(type))
        return true;
    HTSystemGestureLog(category, "%s", refusal);
    return false;
}

// Began, ended, failed and cancelled are counted; possible and changed are not.
void countState(const char* gesture, PWGestureRecognizerState state)
{
    static constexpr std::array<const char*, 6> kStates = {nullptr, "began", nullptr, "ended", "failed", "cancelled"};
    const auto index = static_cast<std::size_t>(state);
    if (index < kStates.size() && kStates[index])
        HTNeighbourAnalyticsIncrementCounter(FNFormat("com.varnel.multitasking.systemgesture.%s.%s", gesture, kStates[index]));
}

const char* yesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

} // namespace

void HTUIController::_createMultitaskingGestures()
{
    if (!HTDeviceIsTablet())
        return;
    auto self = std::static_pointer_cast<HTUIController>(shared_from_this());
    std::weak_ptr<HTUIController> weakSelf = self;
    auto manager = HTSystemGestureManager::mainDisplayManager();
    auto install = [&](const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer, unsigned type,
                       void (HTUIController::*action)(const std::shared_ptr<HTTouchTemplateGestureRecognizer>&)) {
        recognizer->addTargetAction(self, [weakSelf, action](const std::shared_ptr<PWGestureRecognizer>& changed) {
            if (auto controller = weakSelf.lock())
                ((*controller).*action)(std::static_pointer_cast<HTTouchTemplateGestureRecognizer>(changed));
        });
        recognizer->setDelegate(self);
        PWGestureRecognizer_ht_setStylusTouchesAllowed(*recognizer, false);
        manager->addGestureRecognizerWithType(recognizer, type);
    };
    scrunchSystemGestureRecognizer_ = std::make_shared<HTScrunchSystemGestureRecognizer>();
    install(scrunchSystemGestureRecognizer_, kScrunchType, &HTUIController::_handleScrunchGesture);
    switcherSlideUpGestureRecognizer_ = std::make_shared<HTSwitcherSlideUpSystemGestureRecognizer>();
    install(switcherSlideUpGestureRecognizer_, kSlideUpType, &HTUIController::_handleSwitcherSlideUpGesture);
    switchAppSystemGestureRecognizer_ = std::make_shared<HTSwitchAppSystemGestureRecognizer>();
    install(switchAppSystemGestureRecognizer_, kSwitchAppType, &HTUIController::_handleSwitchAppGesture);
}

bool HTUIController::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer && recognizer == scrunchSystemGestureRecognizer_)
        return _scrunchSystemGestureShouldBegin(recognizer);
    if (recognizer && recognizer == switcherSlideUpGestureRecognizer_)
        return _appSwitcherSystemGestureShouldBegin(recognizer);
    if (recognizer && recognizer == switchAppSystemGestureRecognizer_)
        return _switchAppSystemGestureShouldBegin(recognizer);
    return true;
}

bool HTUIController::_scrunchSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>&)
{
    constexpr const char* kCategory = "HTScrunchSystemGestureLog";
    if (!typeAllowed(kScrunchType, kCategory, "Not allowing the scrunch because no system gestures are allowed"))
        return false;
    const unsigned alertState = _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    if (!(alertState & 2)) {
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because there is an alert on screen that we can't dismiss': %d",
                   static_cast<int>(alertState));
        return false;
    }
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (workspace && workspace->eventQueue()->isLocked()) {
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because the workspace is locked");
        return false;
    }
    auto top = HTWorkspaceFrontmostApplication();
    const bool animate = top && top->boolForStateSetting(HTStateSettingAnimate);
    const bool finishedLaunching = top && top->boolForStateSetting(HTStateSettingFinishedLaunchingFrontmost);
    if (!top || animate || !finishedLaunching) {
        HTSystemGestureLog(kCategory,
                   "Not allowing the scrunch because the top app is: %@ stateSettingAnimate: %@ "
                   "stateSettingFinishedLaunchingFrontmost: %@",
                   top ? top->description() : std::string("(null)"), yesNo(animate), yesNo(finishedLaunching));
        return false;
    }
    if (alertState & 1) {
        HTAlertItemsController::sharedInstance()->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because we are trying to dismiss the visible alert instead");
        return false;
    }
    if (isAppSwitcherShowing()) {
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because the app switcher is showing");
        return false;
    }
    if (auto locks = HTLockStateAggregator::sharedInstance(); locks->hasAnyLockState()) {
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because we have a lock state: %lu",
                   static_cast<unsigned long>(locks->lockState()));
        return false;
    }
    return true;
}

bool HTUIController::_appSwitcherSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>&)
{
    constexpr const char* kCategory = "HTAppSwitcherSystemGestureLog";
    if (!typeAllowed(kSlideUpType, kCategory, "Not allowing the app switcher gesture because no system gestures are allowed"))
        return false;
    if (isAppSwitcherShowing()) {
        HTSystemGestureLog(kCategory, "Not allowing the app switcher gesture because switcher is showing");
        return false;
    }
    auto icons = HTIconController::sharedInstance();
    if (icons && (icons->isScrolling() || icons->hasAnimatingFolder())) {
        HTSystemGestureLog(kCategory, "Not allowing the app switcher gesture because the icon controller is scrolling: %@ hasAnimatingFolder:%@",
                   yesNo(icons->isScrolling()), yesNo(icons->hasAnimatingFolder()));
        return false;
    }
    if (HTWorkspaceIsBusy() || _ignoringEvents()) {
        HTSystemGestureLog(kCategory, "Not allowing the app switcher gesture because the workspace is busy: %@ ignoringEvents: %@",
                   yesNo(HTWorkspaceIsBusy()), yesNo(_ignoringEvents()));
        return false;
    }
    return true;
}

bool HTUIController::_switchAppSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>&)
{
    constexpr const char* kCategory = "HTSwitchAppSystemGestureLog";
    if (!typeAllowed(kSwitchAppType, kCategory, "Not allowing the switch app gesture because no system gestures are allowed"))
        return false;
    // Nothing switches applications yet: the list to walk is not kept.
    HTSystemGestureLog(kCategory, "Not allowing the switch app gesture because the switch app list doesn't contain the current app: %@ list: %@ ",
               HTWorkspaceFrontmostApplication() ? HTWorkspaceFrontmostApplication()->bundleIdentifier() : std::string("(null)"),
               "()");
    return false;
}

void HTUIController::_handleScrunchGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    const auto state = recognizer->state();
    countState("Suspend", state);
    if (state == PWGestureRecognizerState::Began) {
        HTSystemGestureLog("HTScrunchSystemGestureLog", "Gesture began");
        return;
    }
    if (state != PWGestureRecognizerState::Ended ||
        recognizer->projectedCompletionTypeForInterval(kReleaseProjection) != 1)
        return;
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!workspace)
        return;
    workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
        request->setSource(kSystemGestureSource);
        request->setEventLabel(std::string("HTScrunchAppGesture"));
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        });
    });
}

void HTUIController::_handleSwitcherSlideUpGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    if (recognizer->state() == PWGestureRecognizerState::Began && !isAppSwitcherShowing())
        HTMainSwitcherViewController::sharedInstance()->toggleSwitcherNoninteractively();
}

void HTUIController::_handleSwitchAppGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    countState("SwitchApp", recognizer->state());
}
