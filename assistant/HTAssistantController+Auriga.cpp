#include "assistant/HTAssistantController.h"

#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"

#include "caraccessory/AQExternalDevice.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

namespace {

constexpr const char* kHTAssistantAurigaLayoutElementIdentifier = "com.varnel.hearth.assistant";
constexpr const char* kHTAssistantAurigaBorrowClient = "com.varnel.hearth";
constexpr const char* kHTAssistantAurigaBorrowReason = "10s buffer (launch from auriga vesper)";
constexpr double kHTAssistantAurigaBorrowDuration = 10.0;
constexpr const char* kHTAssistantAurigaLaunchOperation =
    "-[HTAssistantController uiPlugin:launchApplicationWithBundleID:openURL:allowDismissal:]";

void HTAssistantAurigaWorkspaceLog(const char* operation, const std::string& line)
{
    auto logger = SHWorkspaceLogger::sharedInstance();
    if (logger->level() > 2)
        logger->logAtLevel(3, "", FNFormat("%@ %@", operation, line));
}

} // namespace

void HTAssistantController::_observeAurigaVesperAppearance()
{
    if (!aurigaObservations_.empty())
        return;
    std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (HTAssistantController::*handler)()) {
        aurigaObservations_.push_back(center->addObserverForName(name, nullptr, nullptr, [weak, handler](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                (self.get()->*handler)();
        }));
    };
    observe("AurigaVesperWillAppearNotification", &HTAssistantController::_aurigaVesperWillAppear);
    observe("AurigaVesperDidAppearNotification", &HTAssistantController::_aurigaVesperDidAppear);
    observe("AurigaVesperWillDisappearNotification", &HTAssistantController::_aurigaVesperWillDisappear);
    observe("AurigaVesperDidDisappearNotification", &HTAssistantController::_aurigaVesperDidDisappear);
}

void HTAssistantController::_aurigaVesperWillAppear()
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto car = manager ? manager->currentScreenController() : nullptr;
    auto screen = car ? car->screen() : nullptr;
    const FNRect bounds = screen ? screen->bounds() : FNRect{};
    if (!aurigaDisplayLayoutElement_)
        aurigaDisplayLayoutElement_ = std::make_shared<SHDisplayLayoutElement>(SHSDisplayTypeCar, kHTAssistantAurigaLayoutElementIdentifier,
                                                                               HTSDisplayLayoutElementClassName);
    aurigaDisplayLayoutElement_->activateWithBuilder([bounds](SHDisplayLayoutElement& element) {
        element.setFillsDisplayBounds(true);
        element.setReferenceFrame(bounds);
        element.setLevel(static_cast<int>(PWWindowLevelNormal + 3));
        element.setLayoutRole(4);
    });
    tellObservers([&](HTAssistantObserver& observer) { observer.assistantViewWillAppear(*this, HTAssistantViewTypeAurigaScreen); });
}

void HTAssistantController::_aurigaVesperDidAppear()
{
    _viewDidAppearWithType(HTAssistantViewTypeAurigaScreen);
}

void HTAssistantController::_aurigaVesperWillDisappear()
{
    tellObservers([&](HTAssistantObserver& observer) { observer.assistantViewWillDisappear(*this, HTAssistantViewTypeAurigaScreen); });
}

void HTAssistantController::_aurigaVesperDidDisappear()
{
    // Also when the car screen took its assistant down itself.
    launchedInAuriga_ = false;
    if (aurigaDisplayLayoutElement_)
        aurigaDisplayLayoutElement_->deactivate();
    _viewDidDisappearWithType(HTAssistantViewTypeAurigaScreen);
}

void HTAssistantController::_borrowAurigaScreenForLaunch()
{
    auto device = AQExternalDevice::connectedCarDevice();
    if (!device)
        return;
    auto token = device->borrowScreenForClientReason(kHTAssistantAurigaBorrowClient, kHTAssistantAurigaBorrowReason);
    HTAssistantAurigaWorkspaceLog(kHTAssistantAurigaLaunchOperation, FNFormat("aurigaScreen: borrow: %p - %@", static_cast<const void*>(token.get()),
                                                      kHTAssistantAurigaBorrowReason));
    // The token alone keeps the borrow; it goes whatever became of the launch.
    FNQueue::main()->asyncAfter(kHTAssistantAurigaBorrowDuration, [token] {
        HTAssistantAurigaWorkspaceLog(kHTAssistantAurigaLaunchOperation, FNFormat("aurigaScreen: borrow release: %p - %@", static_cast<const void*>(token.get()),
                                                          kHTAssistantAurigaBorrowReason));
        token->releaseToken();
    });
}
