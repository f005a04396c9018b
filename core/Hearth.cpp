#include "core/Hearth.h"

#include "device/HTResetManager.h"

#include "alerts/HTMiniAlertController.h"
#include "applications/HTApplicationController.h"
#include "audio/AQSystemController.h"
#include "core/HTDefaults.h"
#include "core/HTPolicyAggregator.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLog.h"
#include "foundation/FNObject.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNWeakCollection.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "login/HTUserSessionController.h"
#include "services/HTMachServices.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceDebugging.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <ctime>

namespace {

bool stackshotFeedback = false;
const FNProcessStateReset kResetStackshotFeedback([] { stackshotFeedback = false; });
constexpr const char* kLogDirectory = "/Library/Logs/syslog";

} // namespace

Hearth::Hearth()
{
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kSHSystemApplicationBundleIdentifier);
    FN_ASSERT(scene != nullptr,
              "Must have our initial scene at boot time so we can initialize our active interface orientation properly.");
    activeInterfaceOrientation_ = scene->settings()->interfaceOrientation();
    // The shell is its own scene's client: what other processes send it comes to the application.
    scene->setClientActionHandler([](const std::vector<std::shared_ptr<PWAction>>& actions) {
        if (auto application = PWApplication::sharedApplication())
            application->_handleSceneActions(actions);
    });
    holdSource_ = FNHoldRegistry::addSource("Hearth", [this](FNHoldReport& report) { _reportHolds(report); });
}

std::shared_ptr<SHScene> Hearth::_mainScene() const
{
    return SHSceneManager::sharedInstance()->sceneWithIdentifier(kSHSystemApplicationBundleIdentifier);
}

bool Hearth::applicationHandleOpenURL(const std::string&)
{
    // Opening URLs is the open-URL requests' work; the shell's own scene takes them and stops.
    return true;
}

Hearth::~Hearth()
{
    // The service threads serve until the end of the process; a shell that goes before it (a
    // test's) stops them first, so no thread outlives what it serves.
    HTStopMachServiceThreads();
    for (std::thread* thread : {&backgroundMIGServerThread_, &iconGenerationMIGServerThread_})
        if (thread->joinable())
            thread->join();
}

void Hearth::registerClass()
{
    FNClassRegistry::registerClass("Hearth", [] { return std::static_pointer_cast<FNObject>(std::make_shared<Hearth>()); });
}

std::shared_ptr<Hearth> Hearth::sharedApplicationIfExists()
{
    auto application = PWApplication::sharedApplication();
    // Asked for hundreds of times a launch: the shell itself is known by its type without a cast's search.
    if (application && FNTypeOf(*application) == typeid(Hearth))
        return std::static_pointer_cast<Hearth>(std::move(application));
    return std::dynamic_pointer_cast<Hearth>(std::move(application));
}

void Hearth::wipeDeviceNow()
{
    auto resetManager = HTResetManager::sharedInstance();
    resetManager->prepareToResetInMode(5);
    resetManager->beginReset();
}

bool Hearth::canShowAlerts() const
{
    return HTMiniAlertController::sharedInstance()->canShowAlerts();
}

namespace {

bool HearthMainDisplayAllows(int capability, std::string* explanation)
{
    const auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    return policy && policy->allowsCapabilityExplanation(capability, explanation);
}

} // namespace

bool Hearth::lockScreenCameraSupported() const
{
    return HearthMainDisplayAllows(HTPolicyCapabilityLockScreenCameraSupported, nullptr);
}

bool Hearth::canShowLockScreenCameraGrabber() const
{
    std::string explanation;
    if (HearthMainDisplayAllows(HTPolicyCapabilityLockScreenCamera, &explanation))
        return true;
    FNLog("Can't show lock screen camera grabber! %@", explanation);
    return false;
}

void Hearth::applicationWillTerminate(const std::shared_ptr<PWApplication>&)
{
    FNLogDebug("Hearth will terminate");
    if (auto registry = HTApplicationController::sharedInstanceIfExists())
        registry->_finishLaunchImageRefreshesLeftByBoot();
}

void Hearth::handleSignal(int signal)
{
    switch (signal) {
    case SIGUSR2:
        FNLog("Dumping workspace state in response to signal.");
        HTWorkspaceDumpDebugDescription();
        break;
    case SIGUSR1:
        FNLog("Reloading debugging prefs in response to signal.");
        _reloadDemoAndDebuggingDefaultsAndCapabilities();
        break;
    default:
        FNLog("%s Unhandled signal: %d", "-[Hearth handleSignal:]", signal);
        break;
    }
}

void Hearth::_createLogFile()
{
    auto files = FNFileManager::defaultManager();
    if (!files->fileExistsAtPath(kLogDirectory))
        files->createDirectoryAtPath(kLogDirectory, false);
    bool isDirectory = false;
    if (!files->fileExistsAtPath(kLogDirectory, &isDirectory) || !isDirectory)
        return;
    for (int n = 0;; ++n) {
        const std::string candidate = FNFormat("%@/syslog.%d.txt", std::string(kLogDirectory), n);
        if (!files->fileExistsAtPath(candidate) && !files->isSymbolicLinkAtPath(candidate)) {
            logFile_ = candidate;
            return;
        }
    }
}

void Hearth::writeLogFile()
{
    _createLogFile();
    if (logFile_.empty())
        return;
    // Stamped in the device's time zone, not the host's.
    const auto zone = FNTimeZone::systemTimeZone();
    std::string text;
    for (const FNLogMessage& message : FNLogQueryAllMessages()) {
        const std::time_t seconds = static_cast<std::time_t>(
            std::floor(message.time.timeIntervalSince1970() + zone->secondsFromGMTForDate(message.time)));
        std::tm local{};
        gmtime_r(&seconds, &local);
        char stamp[64];
        std::strftime(stamp, sizeof stamp, "%a %m/%d %H:%M", &local);
        text += FNFormat("%@~|~%s~|~%s\n", std::string(stamp), message.sender, message.message);
    }
    FNDataWriteToFile(FNData(text.begin(), text.end()), logFile_);
}

void Hearth::updateStackshotSettings()
{
    stackshotFeedback = HTDefaults::localDefaults()->miscellaneousDefaults()->showStackshotUIFeedback();
}

bool Hearth::stackshotFeedbackEnabled()
{
    return stackshotFeedback;
}

void Hearth::addNowLocatingApp(const std::shared_ptr<HTApplication>& application)
{
    if (application && std::find(nowLocatingApps_.begin(), nowLocatingApps_.end(), application) == nowLocatingApps_.end())
        nowLocatingApps_.push_back(application);
}

void Hearth::removeNowLocatingApp(const std::shared_ptr<HTApplication>& application)
{
    std::erase(nowLocatingApps_, application);
}
