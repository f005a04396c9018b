#include "monkey/HTShellMonkey.h"

#include "monkey/HTMonkeySupport.h"

#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinModalController.h"
#include "callcontrol/TWCallCenter.h"
#include "core/Hearth.h"
#include "foundation/FCUserNotification.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "hearthservices/HTSUserNotificationKeys.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "ports/MPClient.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "power/PMSPowerSimulation.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHApplicationLibrary.h"
#include "support/HTUserNotificationRequest.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

// The providers whose bulletins the monkey posts, as their applications would.
const std::vector<std::string>& monkeyBulletinSections()
{
    static const std::vector<std::string> sections{"com.varnel.Messages", "com.varnel.Mailer", "com.varnel.reminders"};
    return sections;
}

} // namespace

void HTShellMonkey::openAnotherApplication()
{
    std::vector<std::string> candidates;
    auto current = HTWorkspaceCurrentApplication();
    for (const auto& bundleIdentifier : shown_)
        if (!hidden_.count(bundleIdentifier) && (!current || current->bundleIdentifier() != bundleIdentifier))
            candidates.push_back(bundleIdentifier);
    if (candidates.empty())
        return;
    const std::string target = pick(candidates);
    auto application = HTMonkeyApplicationNamed(target);
    if (!application)
        return;
    record((current ? current->bundleIdentifier() : std::string("a peer")) + " opens " + target);
    HTWorkspaceActivateApplicationWithActions(application, {}, [](int) {});
}

void HTShellMonkey::endApplication(bool crash)
{
    auto running = runningBundleIdentifiers();
    if (running.empty())
        return;
    auto current = HTWorkspaceCurrentApplication();
    const std::string target = current && chance(0.6) ? current->bundleIdentifier() : pick(running);
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(target);
    if (processes.empty())
        return;
    record(target + (crash ? " crashes" : " exits"));
    if (crash)
        SHProcessManager::sharedInstance()->simulateCrashOfProcess(processes.front());
    else
        SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0);
}

void HTShellMonkey::troubleNextLaunch()
{
    std::vector<std::string> candidates(shown_.begin(), shown_.end());
    if (candidates.empty())
        return;
    const std::string target = pick(candidates);
    auto manager = SHProcessManager::sharedInstance();
    switch (below(4)) {
    case 0:
        record(target + " will fail its next launches");
        manager->setLaunchBehaviorForBundleIdentifier(target, SHSimulatedLaunchBehavior::FailLaunch);
        break;
    case 1:
        record(target + " will hang in its next launch");
        manager->setLaunchBehaviorForBundleIdentifier(target, chance(0.5) ? SHSimulatedLaunchBehavior::Hang
                                                                        : SHSimulatedLaunchBehavior::HangScenes);
        break;
    case 2:
        record(target + " will exit by itself in its next launch");
        manager->setLaunchBehaviorForBundleIdentifier(target, SHSimulatedLaunchBehavior::ExitVoluntarilyOnce);
        break;
    default: {
        const double delay = between(0, 1.5);
        record(FNFormat("launches take %.2f s", delay));
        manager->setLaunchDelay(delay);
        return;
    }
    }
    hanging_.insert(target);
}

void HTShellMonkey::changeRestrictions()
{
    std::set<std::string> hidden;
    std::vector<std::string> candidates(shown_.begin(), shown_.end());
    const int count = chance(0.4) ? 0 : 1 + below(2);
    for (int index = 0; index < count && !candidates.empty(); ++index)
        hidden.insert(pick(candidates));
    std::string names;
    for (const auto& name : hidden)
        names += (names.empty() ? "" : ", ") + name;
    record("restrictions hide {" + names + "}");
    hidden_ = hidden;
    if (auto icons = HTIconController::sharedInstance())
        icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, hidden);
}

void HTShellMonkey::importLayout()
{
    auto icons = HTIconController::sharedInstance();
    if (!icons || !icons->model())
        return;
    FNValue state = icons->model()->exportState(true);
    if (!state.isDictionary() || !state["iconLists"].isArray())
        return;
    // The same icons, the pages in another order and the first page turned round.
    FNValue::Array pages = *state["iconLists"].asArray();
    std::reverse(pages.begin(), pages.end());
    if (!pages.empty() && pages.front().isArray()) {
        FNValue::Array first = *pages.front().asArray();
        std::reverse(first.begin(), first.end());
        pages.front() = FNValue(std::move(first));
    }
    state.set("iconLists", FNValue(std::move(pages)));
    record("a layout is imported");
    icons->importIconState(state);
}

void HTShellMonkey::relayout()
{
    record("the icon model is laid out again");
    if (auto icons = HTIconController::sharedInstance())
        icons->relayout();
}

void HTShellMonkey::installApplication()
{
    const std::string name = FNFormat("Monkey%d", ++installs_);
    const std::string bundleIdentifier = "com.example.monkey" + std::to_string(installs_);
    record("install " + bundleIdentifier);
    SHApplicationLibrary::sharedInstance()->installApplicationBundle(
        name, FNValue::dictionary({{"FCBundleIdentifier", bundleIdentifier},
                                   {"FCBundleDisplayName", name},
                                   {"FCBundleExecutable", name},
                                   {"FCBundleVersion", "1.0"},
                                   {"HTApplicationType", "User"},
                                   {"PWDeviceFamily", FNValue::array({1, 2})}}));
    installed_.insert(bundleIdentifier);
    shown_.insert(bundleIdentifier);
}

void HTShellMonkey::removeApplication()
{
    if (installed_.empty())
        return installApplication();
    const std::string target = pick(std::vector<std::string>(installed_.begin(), installed_.end()));
    record("remove " + target);
    installed_.erase(target);
    shown_.erase(target);
    hidden_.erase(target);
    SHApplicationLibrary::sharedInstance()->removeApplicationForTesting(target);
}

void HTShellMonkey::rotate()
{
    const int orientation = 1 + below(4);
    record(FNFormat("the device turns to orientation %d", orientation));
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
}

void HTShellMonkey::changeClock()
{
    const double offset = (chance(0.5) ? 1 : -1) * between(60, 3 * 86400);
    record(FNFormat("the clock is set by %.0f s", offset));
    clock_.setNow(FNDate{FNClock::current().now().timeIntervalSinceReferenceDate + offset});
    hearth_->significantTimeChange();
}

void HTShellMonkey::changeTimeZone()
{
    static const std::vector<std::string> zones{"America/New_York", "Europe/Paris", "Asia/Tokyo", "Australia/Adelaide",
                                                "Pacific/Chatham", "UTC"};
    const std::string zone = pick(zones);
    record("the time zone becomes " + zone);
    auto global = FNUserDefaults::globalDomain();
    global->setObjectForKey(zone, "TimeZone");
    global->synchronize();
}


void HTShellMonkey::postBulletin()
{
    auto server = POServer::sharedInstance();
    const std::string section = pick(monkeyBulletinSections());
    const int action = bulletins_ == 0 ? 0 : below(6);
    if (action == 4) {
        const std::string identifier = FNFormat("monkey-%d", 1 + below(bulletins_));
        record("the provider withdraws bulletin " + identifier);
        server->withdrawBulletinWithID(identifier);
        return;
    }
    // A new bulletin, or one already posted again with a new text.
    const bool update = action == 3 || action == 5;
    const std::string identifier = update ? FNFormat("monkey-%d", 1 + below(bulletins_)) : FNFormat("monkey-%d", ++bulletins_);
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    bulletin->setSectionID(section);
    bulletin->setTitle(pick(std::vector<std::string>{"Ada", "Grace Hopper", "Lin", ""}));
    bulletin->setMessage(FNFormat("Message %d: %s", below(1000),
                                  pick(std::vector<std::string>{"Are we still on?", "The figures are in: see the sheet.", ""}).c_str()));
    bulletin->setDate(FNClock::current().now().timeIntervalSinceReferenceDate);
    const std::string bundleIdentifier = section;
    bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock(bundleIdentifier, [](const auto&) { return true; }));
    std::uint32_t feeds = HTBulletinFeedList | HTBulletinFeedLockScreen;
    // Some interrupt, as an alarm or a reminder does, with a sheet of their own.
    const bool interrupting = chance(0.25);
    feeds |= interrupting ? HTBulletinFeedModalAlerts : HTBulletinFeedBanners;
    if (update) {
        record(FNFormat("the provider %s bulletin %s", chance(0.5) ? "modifies" : "posts again", identifier.c_str()));
        if (chance(0.5)) {
            server->modifyBulletin(bulletin);
            return;
        }
    } else {
        record(FNFormat("%s posts %sbulletin %s", section.c_str(), interrupting ? "an interrupting " : "", identifier.c_str()));
    }
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin, feeds, chance(0.8));
}

void HTShellMonkey::alertFromPeer()
{
    static constexpr const char* kNotifier = "com.varnel.monkey.notifier";
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotifier);
    std::shared_ptr<SHApplicationProcess> process;
    for (const auto& candidate : processes)
        if (!candidate->hasExited())
            process = candidate;
    if (!process)
        process = HTStartEntitledDaemon(kNotifier, {HTUserNotificationEntitlement});
    FNValue request = FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, pick(std::vector<std::string>{"Update", "Network", "Disk Full"})},
                                           {kFCUserNotificationAlertMessageKey, "Something needs your answer."}});
    const int buttons = below(3);
    if (buttons >= 1)
        request.set(kFCUserNotificationAlternateButtonTitleKey, "Later");
    if (buttons >= 2)
        request.set(kFCUserNotificationOtherButtonTitleKey, "Settings");
    record(FNFormat("another process asks for an alert with %d buttons", buttons + 1));
    MPClient(process->auditToken()).send(kFCUserNotificationPortName,
                                         MPMessage{HTUserNotificationRequestBytes(0, request), {}, {}, nullptr, nullptr});
}

void HTShellMonkey::changeBattery()
{
    const int level = chance(0.5) ? below(25) : below(101);
    const bool charging = chance(0.3);
    record(FNFormat("the battery reads %d%%%s", level, charging ? ", charging" : ""));
    PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(FNValue::dictionary(
        {{"CurrentCapacity", level}, {"MaxCapacity", 100}, {"Voltage", 3700}, {"ExternalConnected", charging},
         {"ExternalChargeCapable", true}, {"IsCharging", charging}}));
}

void HTShellMonkey::phoneCall()
{
    auto calls = TWCallCenter::sharedInstance();
    if (calls->currentCalls().empty() || chance(0.2)) {
        record("a call comes in");
        calls->receiveCall(FNFormat("+1 555 01%02d", below(100)));
        return;
    }
    auto call = pick(calls->currentCalls());
    switch (below(3)) {
    case 0:
        record("the caller hangs up");
        calls->setCallStatus(call, TWCallStatusDisconnected);
        break;
    case 1:
        record("the call is answered on the headset");
        calls->answerCall(call);
        break;
    default:
        record("the call is put on hold");
        calls->setCallStatus(call, TWCallStatusHeld);
        break;
    }
}
