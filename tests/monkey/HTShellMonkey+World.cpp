/*
 * Makes the events that reach the shell from outside its own screens: applications, other
 * processes, profiles, telephony, displays, clock and media. As a rule a method draws its choice
 * at random, writes it down with record and then acts through a simulation singleton or a message
 * from a peer process, or returns without a record when the event has no object. Sets such as
 * shown_, hidden_ and installed_ carry what one event did into the choices of later ones. Events
 * which need an earlier one test for it first, and relaunchIfDue resets the state that belonged to
 * a shell that has ended.
 */
#include "monkey/HTShellMonkey.h"

#include "monkey/HTMonkeySupport.h"

#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinModalController.h"
#include "callcontrol/IQCallChat.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FCUserNotification.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNString.h"
#include "foundation/FNUserDefaults.h"
#include "hearthservices/HTSUserNotificationKeys.h"
#include "hearthuiservices/HTUIUserAgent.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "keelson/KLSOrientationSimulation.h"
#include "location/LQLocationManager.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTBestAppSuggestion.h"
#include "useractivity/UYBestAppSuggestionManager.h"
#include "usermanagement/UZUserSwitchBlockingTask.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "hearthuiservices/HTUIVibrantButton.h"
#include "login/HTLockScreenLogoutButtonViewController.h"
#include "login/HTUserSessionController.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWTouchInjector.h"
#include "usermanagement/UZUser.h"
#include "usermanagement/UZUserManager.h"
#include "stagehand/SHSystemService.h"
#include "managedconfig/MNProfileConnection.h"
#include "medialink/MQMediaLink.h"
#include "osupdate/OUSimulatedManager.h"
#include "osupdate/OUTypes.h"
#include "overlook/OLPictureInPictureSimulation.h"
#include "ports/MPClient.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "power/PMSPowerSimulation.h"
#include "services/HTMachServices.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSystemServiceClient.h"
#include "support/HTReduceMotion.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYRegistration.h"
#include "thermal/THThermal.h"
#include "telephony/TYSIMSupport.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWScreen.h"
#include "stagehand/SHApplicationLibrary.h"
#include "support/HTUserNotificationRequest.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The providers whose bulletins the monkey posts, as their applications would.
const std::vector<std::string>& monkeyBulletinSections()
{
    static const std::vector<std::string> sections{"com.varnel.Messages", "com.varnel.Mailer", "com.varnel.reminders"};
    return sections;
}

// The peer's running daemon, started with the entitlements when none runs.
std::shared_ptr<SHApplicationProcess> monkeyPeer(const std::string& bundleIdentifier, const std::vector<std::string>& entitlements)
{
    // Entitlements count only when a daemon has to be started. One that already runs is returned
    // with whatever it was started with, so callers that need different entitlements use different
    // bundle identifiers.
    for (const auto& candidate : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier))
        if (!candidate->hasExited())
            return candidate;
    return HTStartEntitledDaemon(bundleIdentifier, entitlements);
}

// Who asks the system service to open something: the application in front, else a daemon.
std::shared_ptr<SHApplicationProcess> monkeyRequester(const std::shared_ptr<HTApplication>& current)
{
    // The loop has no break, so the last live process wins when an application has several. An
    // application in front whose processes have all exited leaves this null, and the opener daemon
    // asks instead.
    std::shared_ptr<SHApplicationProcess> requester;
    if (current)
        for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(current->bundleIdentifier()))
            if (!process->hasExited())
                requester = process;
    return requester ? requester : monkeyPeer("com.example.monkey.opener", {});
}

} // namespace

// Picks from the applications that are shown, not restricted and not already in front. With none
// left it returns before any record.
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
    // shown_ is the monkey's own list, so a name in it is looked up before it is used. A name that
    // finds no application ends the event unrecorded.
    auto application = HTMonkeyApplicationNamed(target);
    if (!application)
        return;
    record((current ? current->bundleIdentifier() : std::string("a peer")) + " opens " + target);
    // As another program asks it: through the system service, from the application in front or a
    // daemon, so the shell's own checks (the lock among them) judge the request.
    const auto requester = monkeyRequester(current);
    // The result handler does nothing: a refusal, for instance while the device is locked, is an
    // acceptable outcome and not a failure of the run.
    SHSystemServiceClient(requester).openApplication(target, FNValue::dictionary(), [](int) {});
}

// Ends one running application, either as a crash or as a voluntary exit with status 0. Both go to
// the process manager, so the shell hears of the death as it would of a real one.
void HTShellMonkey::endApplication(bool crash)
{
    auto running = runningBundleIdentifiers();
    if (running.empty())
        return;
    auto current = HTWorkspaceCurrentApplication();
    // With an application in front, six times in ten that one is ended, since losing it is the
    // harder case for the shell. Otherwise any running one is drawn, which may be the front one
    // again. With nothing in front, chance is not called.
    const std::string target = current && chance(0.6) ? current->bundleIdentifier() : pick(running);
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(target);
    // processes.front() below needs at least one element, and an application may have lost its
    // process by now.
    if (processes.empty())
        return;
    record(target + (crash ? " crashes" : " exits"));
    if (crash)
        SHProcessManager::sharedInstance()->simulateCrashOfProcess(processes.front());
    else
        SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0);
}

// Sets a fault that shows only when the target is next launched; nothing happens to it now. Three
// outcomes concern one application and the fourth slows launches in general.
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
        // Two kinds of hang are drawn evenly: HangScenes is a separate behaviour from Hang, so the
        // shell meets both.
        manager->setLaunchBehaviorForBundleIdentifier(target, chance(0.5) ? SHSimulatedLaunchBehavior::Hang
                                                                        : SHSimulatedLaunchBehavior::HangScenes);
        break;
    case 2:
        record(target + " will exit by itself in its next launch");
        manager->setLaunchBehaviorForBundleIdentifier(target, SHSimulatedLaunchBehavior::ExitVoluntarilyOnce);
        break;
    default: {
        // The delay is set on the manager without a bundle identifier, so this case returns before
        // the insert into hanging_: no single application is to be marked for it.
        const double delay = between(0, 1.5);
        record(FNFormat("launches take %.2f s", delay));
        manager->setLaunchDelay(delay);
        return;
    }
    }
    // Reached for the three faults tied to one application, so hanging_ names those whose launch
    // may not end normally. relaunchIfDue empties it.
    hanging_.insert(target);
}

// Replaces the whole set of restricted applications rather than adding to it, so an application
// restricted by the last call is free again unless it is drawn anew.
void HTShellMonkey::changeRestrictions()
{
    std::set<std::string> hidden;
    std::vector<std::string> candidates(shown_.begin(), shown_.end());
    // Four times in ten the count is 0, which lifts all restrictions. Otherwise it is 1 or 2.
    const int count = chance(0.4) ? 0 : 1 + below(2);
    // candidates does not shrink between draws, so the same application can be drawn twice. The
    // set folds the two into one, and a count of 2 may then restrict a single application.
    for (int index = 0; index < count && !candidates.empty(); ++index)
        hidden.insert(pick(candidates));
    std::string names;
    for (const auto& name : hidden)
        names += (names.empty() ? "" : ", ") + name;
    record("a profile restricts {" + names + "}");
    // openAnotherApplication reads hidden_ to leave these out, so it has to match the setting sent
    // below.
    hidden_ = hidden;
    // As a profile installed or removed does: the setting written and its change announced.
    FNValue::Array identifiers;
    for (const auto& name : hidden)
        identifiers.push_back(FNValue(name));
    // With nothing restricted a default FNValue is written, not an empty array: the setting is
    // cleared instead of being left as a list with no entries.
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(hidden.empty() ? FNValue() : FNValue(std::move(identifiers)),
                                                                         MNSettingRestrictedAppBundleIDs);
}

// Round trip through the model's own export: the state is taken out, reordered and imported again.
// Keys other than iconLists go back as they came.
void HTShellMonkey::importLayout()
{
    auto icons = HTIconController::sharedInstance();
    if (!icons || !icons->model())
        return;
    FNValue state = icons->model()->exportState(true);
    // The steps below dereference iconLists as an array, so an export of another shape ends the
    // event here.
    if (!state.isDictionary() || !state["iconLists"].isArray())
        return;
    // The same icons, the pages in another order and the first page turned round.
    FNValue::Array pages = *state["iconLists"].asArray();
    // With pages A, B, C the order becomes C, B, A. The page then turned round is C, formerly the
    // last: its icons x, y, z become z, y, x. An empty layout skips that second step.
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

// Installs a new user application under a name not used before. The counter is raised first, so
// the first is Monkey1 with com.example.monkey1, and removal never lowers it, so no identifier
// comes back.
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
    // The two sets have different uses: installed_ holds what removeApplication may take away,
    // shown_ what the launching events may choose from.
    installed_.insert(bundleIdentifier);
    shown_.insert(bundleIdentifier);
}

// Removes one application that installApplication brought, never one of the system's, because it
// draws from installed_ alone. With none there it installs one instead, so the event is not
// wasted.
void HTShellMonkey::removeApplication()
{
    if (installed_.empty())
        return installApplication();
    const std::string target = pick(std::vector<std::string>(installed_.begin(), installed_.end()));
    record("remove " + target);
    // All three sets forget the application before the library removes it, so that no later event
    // picks an identifier that no longer exists.
    installed_.erase(target);
    shown_.erase(target);
    hidden_.erase(target);
    SHApplicationLibrary::sharedInstance()->removeApplicationForTesting(target);
}

void HTShellMonkey::rotate()
{
    // below(4) gives 0 to 3, so the orientation runs from 1 to 4.
    const int orientation = 1 + below(4);
    record(FNFormat("the device turns to orientation %d", orientation));
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
}

void HTShellMonkey::changeClock()
{
    // The upper bound is 259200 s, three days, enough to cross midnight and change the date shown.
    // The lower one of 60 s keeps a change from being too small to alter a clock that shows
    // minutes.
    const double offset = signedBetween(60, 3 * 86400);
    record(FNFormat("the clock is set by %.0f s", offset));
    // The offset is added to the present reading, and the clock is set before the shell is told.
    // Told first, it would read the old time again when it refreshes.
    clock_.setNow(FNDate{FNClock::current().now().timeIntervalSinceReferenceDate + offset});
    hearth_->significantTimeChange();
}

void HTShellMonkey::changeTimeZone()
{
    // The list mixes whole-hour zones with Adelaide and Chatham, whose standard offsets are 9:30
    // and 12:45, so code that assumes whole hours shows itself.
    static const std::vector<std::string> zones{"America/New_York", "Europe/Paris", "Asia/Tokyo", "Australia/Adelaide",
                                                "Pacific/Chatham", "UTC"};
    const std::string zone = pick(zones);
    record("the time zone becomes " + zone);
    auto global = FNUserDefaults::globalDomain();
    // Written to the global domain, not to one application's, since the zone belongs to the whole
    // device. The draw may repeat the zone already set.
    global->setObjectForKey(zone, "TimeZone");
    global->synchronize();
}


// Posts a new bulletin, changes an old one or withdraws one. Bulletins are known by a number:
// monkey-1 up to monkey-N, where N is bulletins_, the count of those created so far.
void HTShellMonkey::postBulletin()
{
    auto server = POServer::sharedInstance();
    const std::string section = pick(monkeyBulletinSections());
    // Before the first bulletin there is nothing to withdraw or change, and below(bulletins_)
    // would be asked for a number below 0, so 0 is forced. Afterwards 0, 1 and 2 mean a new
    // bulletin, 3 and 5 an update, 4 a withdrawal.
    const int action = bulletins_ == 0 ? 0 : below(6);
    if (action == 4) {
        // With bulletins_ at 5 this names monkey-1 to monkey-5. The one drawn may have been
        // withdrawn already, so the server also gets withdrawals of bulletins it no longer has.
        const std::string identifier = FNFormat("monkey-%d", 1 + below(bulletins_));
        record("the provider withdraws bulletin " + identifier);
        server->withdrawBulletinWithID(identifier);
        return;
    }
    // A new bulletin, or one already posted again with a new text.
    const bool update = action == 3 || action == 5;
    // Only the chosen side of the conditional is evaluated, so the counter rises for a new
    // bulletin and stays put for an update.
    const std::string identifier = update ? FNFormat("monkey-%d", 1 + below(bulletins_)) : FNFormat("monkey-%d", ++bulletins_);
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    // The section is drawn afresh on each call, so an update can arrive under another section than
    // the bulletin had at first.
    bulletin->setSectionID(section);
    bulletin->setTitle(pick(std::vector<std::string>{"Ada", "Grace Hopper", "Lin", ""}));
    // Drawn in a statement of its own. The order in which function arguments are evaluated is
    // unspecified, so two draws inside one call could come out differently from one compiler to
    // another and spoil a repeatable run.
    const std::string message = pick(std::vector<std::string>{"Are we still on?", "The figures are in: see the sheet.", ""});
    bulletin->setMessage(FNFormat("Message %d: %s", below(1000), message.c_str()));
    bulletin->setDate(FNClock::current().now().timeIntervalSinceReferenceDate);
    const std::string bundleIdentifier = section;
    bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock(bundleIdentifier, [](const auto&) { return true; }));
    // Each bulletin goes to the list and the lock screen. The line after the draw adds exactly one
    // more feed, modal alerts or banners, never both.
    std::uint32_t feeds = HTBulletinFeedList | HTBulletinFeedLockScreen;
    // Some interrupt, as an alarm or a reminder does, with a sheet of their own.
    const bool interrupting = chance(0.25);
    feeds |= interrupting ? HTBulletinFeedModalAlerts : HTBulletinFeedBanners;
    if (update) {
        record(FNFormat("the provider %s bulletin %s", chance(0.5) ? "modifies" : "posts again", identifier.c_str()));
        // Half the updates go through modifyBulletin and stop here, without feeds or extra
        // actions. The rest are published again under their old identifier, by the same path as
        // new ones.
        if (chance(0.5)) {
            server->modifyBulletin(bulletin);
            return;
        }
    } else {
        record(FNFormat("%s posts %sbulletin %s", section.c_str(), interrupting ? "an interrupting " : "", identifier.c_str()));
    }
    const bool sirens = chance(0.8);
    // The two extras are drawn separately, so a bulletin may have both, one or neither. With fewer
    // dice the block is skipped whole and takes no draws, which leaves the sequence of a run with
    // an older setting as it was.
    if (options_.dice >= 4) {
        // A message answered where it shows (its reply takes text), and one whose application
        // opens when the phone is raised.
        if (chance(0.4)) {
            auto reply = POAction::actionWithIdentifierTitle("reply", "Reply");
            reply->setActivationMode(POActionActivationModeBackground);
            reply->setBehavior(1);
            reply->setBlock([](const std::shared_ptr<FNObject>&) { return true; });
            bulletin->setSupplementaryActions({reply});
        }
        if (chance(0.4)) {
            auto raise = POAction::action();
            raise->setLaunchBundleID(bundleIdentifier);
            bulletin->setRaiseAction(raise);
        }
    }
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin, feeds, sirens);
}

// Asks for an alert the way another process does, by a message to the notification port. The
// request is built up in stages: texts, buttons, served content, typing fields, each adding keys
// to the same dictionary.
void HTShellMonkey::alertFromPeer()
{
    auto process = monkeyPeer("com.varnel.monkey.notifier", {HTUserNotificationEntitlement});
    FNValue request = FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, pick(std::vector<std::string>{"Update", "Network", "Disk Full"})},
                                           {kFCUserNotificationAlertMessageKey, "Something needs your answer."}});
    // Counts the buttons beyond the default one, hence the buttons + 1 in the record. A 2 sets
    // both the alternate and the other title, for three buttons in all.
    const int buttons = below(3);
    if (buttons >= 1)
        request.set(kFCUserNotificationAlternateButtonTitleKey, "Later");
    if (buttons >= 2)
        request.set(kFCUserNotificationOtherButtonTitleKey, "Settings");
    // Now and then with content a view service draws inside the sheet, or names a service that
    // has none, or only half a service.
    const char* content = "";
    // The dice are tested before chance is called, so below 2 no draw is spent here. The typing
    // fields further down are guarded in the same way.
    if (options_.dice >= 2 && chance(0.4)) {
        switch (below(3)) {
        case 0:
            request.set(HTUserNotificationRemoteServiceBundleIdentifierKey, kHTMonkeyTicketService);
            request.set(HTUserNotificationRemoteViewControllerClassNameKey, kHTMonkeyServedClass);
            content = ", a ticket served inside it";
            break;
        case 1:
            request.set(HTUserNotificationRemoteServiceBundleIdentifierKey, kHTMonkeyTicketService);
            request.set(HTUserNotificationRemoteViewControllerClassNameKey, "NoSuchPage");
            content = ", naming a view its service does not serve";
            break;
        default:
            // No service identifier is set, only the class name, so the shell gets a view to show
            // and nobody to ask for it.
            request.set(HTUserNotificationRemoteViewControllerClassNameKey, kHTMonkeyServedClass);
            content = ", naming half a view service";
            break;
        }
    }
    // From the typing dice on, now and then with fields to type into: a name, or a name and a
    // secure password.
    std::uint32_t flags = 0;
    const char* fields = "";
    if (options_.dice >= kTypingDice && chance(0.35)) {
        if (chance(0.5)) {
            // One field is given as a plain string, two as an array: the key is exercised in both
            // forms.
            request.set(kFCUserNotificationTextFieldTitlesKey, "Name");
            fields = ", a text field";
        } else {
            request.set(kFCUserNotificationTextFieldTitlesKey, FNValue::array({"Name", "Password"}));
            // Fields are counted from 0, so 1 marks Password, the second title, and leaves Name
            // readable.
            flags |= FCUserNotificationSecureTextField(1);
            fields = ", a text field and a secure one";
        }
    }
    record(FNFormat("another process asks for an alert with %d buttons%s%s", buttons + 1, content, fields));
    // The client is made from the daemon's audit token, so the shell judges the request by that
    // process and its entitlement, not by the test's own.
    MPClient(process->auditToken()).send(kFCUserNotificationPortName,
                                         MPMessage{HTUserNotificationRequestBytes(flags, request), {}, {}, nullptr, nullptr});
}

void HTShellMonkey::changeBattery()
{
    if (chance(0.15)) {
        // A gauge that reads no number: the reading is dropped, the level shown stays as it was.
        const double broken[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
        const double value = broken[below(3)];
        const bool ofTheMaximum = chance(0.3);
        record(FNFormat("the battery reads %g%s", value, ofTheMaximum ? " as its maximum" : ""));
        PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(FNValue::dictionary(
            {{"CurrentCapacity", ofTheMaximum ? FNValue(50) : FNValue(value)}, {"MaxCapacity", ofTheMaximum ? FNValue(value) : FNValue(100)},
             {"Voltage", 3700}, {"ExternalConnected", false}, {"ExternalChargeCapable", true}, {"IsCharging", false}}));
        return;
    }
    // Half the draws are held to 0 to 24 so that low levels come often. Counting the other half,
    // which runs from 0 to 100, about 62 in 100 readings lie below 25.
    const int level = chance(0.5) ? below(25) : below(101);
    const bool charging = chance(0.3);
    record(FNFormat("the battery reads %d%%%s", level, charging ? ", charging" : ""));
    // ExternalConnected and IsCharging take the same value, so the device is either plugged in and
    // charging or neither.
    PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(FNValue::dictionary(
        {{"CurrentCapacity", level}, {"MaxCapacity", 100}, {"Voltage", 3700}, {"ExternalConnected", charging},
         {"ExternalChargeCapable", true}, {"IsCharging", charging}}));
}

// Brings in a call or changes one that exists. The call is picked without regard to its state, so
// a call may be held while it still rings or answered when already active.
void HTShellMonkey::phoneCall()
{
    auto calls = TWCallCenter::sharedInstance();
    // With no call there is nothing to change, so one always comes in. With one present, two times
    // in ten another arrives beside it.
    if (calls->currentCalls().empty() || chance(0.2)) {
        record("a call comes in");
        // Two padded digits follow the prefix: a draw of 7 gives +1 555 0107. These numbers are
        // set aside for fiction and reach nobody.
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

void HTShellMonkey::insertSIM()
{
    // The SIM taken out and one put in: a locked one asks its PIN again.
    auto radio = TYSimulatedRadio::sharedInstance();
    const bool locked = chance(0.7);
    record(locked ? "a SIM that asks its PIN is put in" : "a SIM with no lock is put in");
    radio->reportNewSIMInserted(locked ? kTYSIMSupportSIMStatusPINLocked : kTYSIMSupportSIMStatusReady);
}

// Events are drawn without tracking whether a session is open, so an end, an error or a
// termination can also come when none was begun.
void HTShellMonkey::USSDFromNetwork()
{
    auto radio = TYSimulatedRadio::sharedInstance();
    switch (below(5)) {
    case 0:
        record("the network opens a USSD session with a question");
        radio->reportUSSDSessionBegin();
        radio->reportUSSDString("Balance 4.20\n1 Top up\n2 Offers", true, false);
        break;
    case 1:
        record("the network answers a USSD request");
        // The third answer is 4000 wide letters with no space to break at, a text that cannot fit
        // one screen.
        radio->reportUSSDString(pick(std::vector<std::string>{"Your balance is 4.20.", "Top-up done.", std::string(4000, 'W')}), false);
        break;
    case 2:
        record("the network ends the USSD session");
        radio->reportUSSDSessionEnd();
        break;
    case 3:
        record("the USSD session fails");
        // An error comes with a code half the time and with none otherwise, so the shell must be
        // able to word both.
        radio->reportUSSDSessionError(chance(0.5) ? std::optional<std::string>("30") : std::nullopt);
        break;
    default:
        record("the network ends the USSD session early");
        radio->reportUSSDSessionTerminated();
        break;
    }
}

void HTShellMonkey::softwareUpdate()
{
    // The update service: a download done (the prompt to install, with its choices), or one that
    // fails. An install the user chooses fails once begun, so the device never restarts under
    // the monkey.
    auto manager = OUSimulatedManager::sharedInstance();
    // Set again on each call, before any download starts, so that it already holds when a prompt
    // raised below is answered.
    manager->setInstallFailureAfterStart(OUError{OUErrorDomain, 14});
    auto update = std::make_shared<OUDescriptor>("Kestra 2.1", "2.1", "21A100", "These are the terms.");
    switch (below(3)) {
    case 0:
        record("a software update the user asked for finishes downloading");
        manager->startDownload(update, OUDownloadMetadata{false, 0});
        manager->finishDownload();
        break;
    case 1:
        record("a software update downloaded by itself is ready");
        // This differs from the case above only in the metadata's first value, true for a download
        // nobody asked for. The descriptor is the same in both.
        manager->startDownload(update, OUDownloadMetadata{true, 0});
        manager->finishDownload();
        break;
    default:
        record("a software update download fails");
        // Only a running download can fail, so one is started when there is none. When one already
        // runs, that one fails.
        if (!manager->isDownloading())
            manager->startDownload(update, OUDownloadMetadata{false, 0});
        manager->failDownload(OUError{OUErrorDomain, 3});
        break;
    }
}

// Switches between plugged and unplugged: a car screen that exists is disconnected, otherwise one
// is connected. A call does one or the other, never both.
void HTShellMonkey::plugCar()
{
    auto displays = SHDisplayManager::sharedInstance();
    if (auto screen = PWScreen::_carScreen()) {
        if (auto display = SHDisplayManager::displayForScreen(screen)) {
            record("the car is unplugged");
            displays->disconnectDisplay(display);
        }
        // Returns even when the screen has no display to disconnect, so that a second car is never
        // connected beside an existing screen.
        return;
    }
    // Unplugging leaves this set, so it tells that a car has been plugged in, not that one is
    // there now.
    carPlugged_ = true;
    // Now and then the driver has music playing or the way shown just before plugging in.
    if (chance(0.4)) {
        const std::string target = chance(0.5) ? "com.varnel.Music" : "com.varnel.Maps";
        if (auto current = HTWorkspaceCurrentApplication(); !current || current->bundleIdentifier() != target) {
            record("a peer opens " + target + " before the car is plugged in");
            SHSystemServiceClient(monkeyRequester(current)).openApplication(target, FNValue::dictionary(), [](int) {});
            // The open request needs time to bring its application to the front. Without this wait
            // the car would be plugged in before the music or the map is there.
            pass(between(0.5, 2));
        }
    }
    // The front application is asked for again, because the wait above may have changed it. It is
    // noted before the display is connected, since connecting may change what is in front.
    if (auto current = HTWorkspaceCurrentApplication())
        met(current->bundleIdentifier() == "com.varnel.Music"  ? "the car plugged in with an audio application in front"
            : current->bundleIdentifier() == "com.varnel.Maps" ? "the car plugged in with a navigation application in front"
                                                               : "the car plugged in with an ordinary application in front");
    else
        met("the car plugged in with nothing in front");
    record("the car is plugged in");
    displays->connectDisplayWithType(SHSDisplayTypeCar, FNRect::make(0, 0, 800, 480));
}

void HTShellMonkey::toggleReduceMotion()
{
    const bool on = !PWAccessibilityIsReduceMotionEnabled();
    record(on ? "reduce motion is switched on" : "reduce motion is switched off");
    HTSetReduceMotion(on);
}

void HTShellMonkey::playVideo()
{
    auto current = HTWorkspaceCurrentApplication();
    if (!current)
        return;
    // The return inside the loop limits this to the first live process. An application whose
    // processes have all exited plays nothing and leaves no record.
    for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(current->bundleIdentifier()))
        if (!process->hasExited()) {
            record(current->bundleIdentifier() + " plays a video");
            OLPictureInPictureSimulation::sharedInstance()->setProcessPlaysVideo(process->pid(), current->bundleIdentifier(),
                                                                                 chance(0.7) ? FNSize{16, 9} : FNSize{3, 4});
            return;
        }
}

// Sends the shell input that no well-behaved program would: random messages, enormous texts,
// values of the wrong type and odd URLs. The shell may refuse all of it, and the run checks that
// it carries on.
void HTShellMonkey::hostilePeer()
{
    // A process with no entitlement at all.
    auto process = monkeyPeer("com.example.monkey.stranger", {});
    switch (below(4)) {
    case 0: {
        // Bytes that are no request at all, or a request of any number with words of any value.
        FNData bytes(std::size_t(below(160)));
        for (auto& byte : bytes)
            byte = std::uint8_t(next());
        // The lambda runs only when the conditional picks it, so a raw message spends no draws on
        // words. It builds a request numbered 2000000 to 2000079 with 0 to 5 random words, and now
        // and then the same random bytes after them.
        MPMessage message = chance(0.5) ? MPMessage{bytes, {}, {}, nullptr, nullptr} : [&] {
            MPRequestBuilder request(2000000 + below(80));
            for (int word = below(6); word > 0; --word)
                request.int32(std::int32_t(next()));
            if (chance(0.3))
                request.rawBytes(bytes);
            return request.build();
        }();
        record(FNFormat("a stranger sends %zu bytes to the shell's service port", message.bytes.size()));
        // The message is moved away here, so its size has to be recorded first.
        MPClient(process->auditToken()).send(kHTMainServiceName, std::move(message));
        break;
    }
    case 1: {
        // An alert asked for with texts far longer than any screen.
        const std::size_t length = 20000 + std::size_t(below(200000));
        FNValue request = FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, std::string(length / 10, 'H')},
                                               {kFCUserNotificationAlertMessageKey, std::string(length, 'm')},
                                               {kFCUserNotificationDefaultButtonTitleKey, std::string(length / 20, 'B')}});
        record(FNFormat("a stranger asks for an alert with a %zu-character message", length));
        MPClient(process->auditToken()).send(kFCUserNotificationPortName,
                                             MPMessage{HTUserNotificationRequestBytes(0, request), {}, {}, nullptr, nullptr});
        break;
    }
    case 2: {
        // An entry of the wrong type where a text goes.
        FNValue request = FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, FNValue::array({1, 2})},
                                               {kFCUserNotificationAlertMessageKey, 7},
                                               {kFCUserNotificationAlternateButtonTitleKey, FNValue::dictionary({{"x", 1}})}});
        record("a stranger asks for an alert whose texts are not texts");
        // Here the flags are random too, so wrong types meet whatever options the bits happen to
        // select.
        MPClient(process->auditToken()).send(kFCUserNotificationPortName,
                                             MPMessage{HTUserNotificationRequestBytes(std::uint32_t(next()), request), {}, {}, nullptr, nullptr});
        break;
    }
    default: {
        // The explicit length of 9 keeps the zero byte and the two bytes after it, six characters
        // being "notes:". Without it the string would end at the zero.
        static const std::vector<std::string> urls{"file:///etc/passwd", "javascript:alert(1)", "tel:%00;reboot",
                                                   "../../../home/Library", "http://" + std::string(100000, 'a') + ".example",
                                                   std::string("notes:\0\xff\xfe", 9), "x-none-such:" + std::string(3000, '%'), ""};
        const std::string url = pick(urls);
        // Shows at most a short prefix, cut where a character ends, next to the full size, so that
        // the 100000-letter host does not flood the record.
        record(FNFormat("a stranger opens a URL of %zu characters (\"%s\")", url.size(), std::string(FNStringPrefixOnCharacterBoundary(url, 40)).c_str()));
        SHSystemServiceClient(process).openURL(url, chance(0.3) ? std::optional<std::string>("com.varnel.Notes") : std::nullopt,
                                               FNValue::dictionary(), [](int) {});
        break;
    }
    }
}

// Gives the import a state that is wrong in one of five ways. Unlike importLayout it builds the
// state itself and needs no model to export from.
void HTShellMonkey::importMalformedLayout()
{
    auto icons = HTIconController::sharedInstance();
    if (!icons)
        return;
    // What an import may bring that is no layout: a wrong type, pages that are no lists, icons of
    // no application, folders nested deeper than any folder goes, the same icon twice.
    FNValue state;
    std::string what;
    switch (below(5)) {
    case 0:
        state = FNValue(std::string("iconLists"));
        what = "a text";
        break;
    case 1:
        // Only the pages are wrong here. The button bar has the type of a dictionary, so a check
        // of one key does not stand for the other.
        state = FNValue::dictionary({{"iconLists", 7}, {"buttonBar", FNValue::dictionary()}});
        what = "pages that are not a list";
        break;
    case 2:
        // One page mixes a number, an unknown identifier and an empty value, and the bar holds a
        // duplicate and a fraction, so each entry has to be judged by itself.
        state = FNValue::dictionary({{"iconLists", FNValue::array({FNValue::array({1, "com.none.such", FNValue()})})},
                                     {"buttonBar", FNValue::array({"com.varnel.Notes", "com.varnel.Notes", 4.5})}});
        what = "icons of no application and the same icon twice";
        break;
    case 3: {
        // Built from the inside out: it starts as a page with one icon, and each turn wraps the
        // page in a folder and that folder in a new page. After 200 turns the icon lies under 200
        // folders, which tests any code that descends by recursion.
        FNValue folder = FNValue::array({"com.varnel.Notes"});
        for (int depth = 0; depth < 200; ++depth)
            folder = FNValue::array({FNValue::dictionary({{"displayName", "deep"}, {"iconLists", FNValue::array({folder})}})});
        state = FNValue::dictionary({{"iconLists", FNValue::array({folder})}});
        what = "folders nested 200 deep";
        break;
    }
    default: {
        FNValue::Array pages;
        for (int page = 0; page < 500; ++page)
            pages.push_back(FNValue::array({}));
        state = FNValue::dictionary({{"iconLists", FNValue(std::move(pages))}});
        what = "500 empty pages";
        break;
    }
    }
    record("a layout of " + what + " is imported");
    icons->importIconState(state);
}

void HTShellMonkey::setIdleText()
{
    // The carrier's service, through the shell's user agent, as its peers reach it.
    auto agent = HTUIGetUserAgent();
    if (!agent)
        return;
    if (chance(0.25)) {
        record("the idle-mode text is cleared");
        // idleText_ is the text the shell is expected to show, and no value means none. It is
        // changed first and then handed to the agent, so the two cannot differ.
        idleText_ = std::nullopt;
    } else {
        idleText_ = pick(std::vector<std::string>{"No service", "Emergency calls only", "Searching…", std::string(300, 'N')});
        // Only the 300-letter text is longer than 40 and gets cut. The shell still receives it
        // whole.
        record("the idle-mode text becomes \"" + std::string(FNStringPrefixOnCharacterBoundary(*idleText_, 40)) + "\"");
    }
    agent->setIdleText(idleText_);
}

void HTShellMonkey::restartTelephony()
{
    // The argument false asks for the manager only if it exists, so this event does not bring
    // telephony up just to restart it.
    if (!HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false))
        return;
    record("the telephony service restarts");
    // The text came from the service that now restarts, so none is expected afterwards until
    // setIdleText sets one again.
    idleText_ = std::nullopt;
    TWCallCenter::sharedInstance()->simulateRestart();
}

void HTShellMonkey::changePasscodePolicy()
{
    // The device-management service writes a new policy, then announces it.
    auto profile = MNProfileConnection::sharedConnection();
    // The last choice is an empty value, a policy with no limit, which the record words as "any
    // time".
    const FNValue inactivity = pick(std::vector<FNValue>{FNValue(60), FNValue(120), FNValue(300), FNValue()});
    const bool fingerprint = chance(0.7);
    const bool controlsWhileLocked = chance(0.7);
    record(FNFormat("a passcode policy comes: locks after %s, fingerprint unlock %s, control centre while locked %s",
                    inactivity.isNumber() ? FNFormat("%g s", inactivity.doubleValue()).c_str() : "any time",
                    fingerprint ? "allowed" : "refused", controlsWhileLocked ? "allowed" : "refused"));
    profile->setEffectiveValueForSetting(inactivity, MNFeatureAutoLockTime);
    profile->setEffectiveValueForSetting(fingerprint, MNFeatureFingerprintUnlockAllowed);
    profile->setEffectiveValueForSetting(controlsWhileLocked, MNFeatureLockScreenControlCenterAllowed);
    // Announced once, after all three settings are written. Announced earlier, a listener would
    // read a mix of the old policy and the new.
    profile->notePasscodePolicyChanged();
}

// Raises or withdraws the heat warning and keeps the result in overheated_, by which coolDown
// knows whether there is anything to take back.
void HTShellMonkey::overheat()
{
    // The thermal service asks for its warning, or takes the ask back.
    const bool show = chance(0.8);
    record(show ? "the device overheats: the thermal service asks for its warning" : "the thermal service takes its warning back");
    auto center = FCNotifyCenter::sharedInstance();
    // The state is set before the post, because the post carries just the name: whoever wakes on
    // it reads the state then and would otherwise find the old one.
    center->setStateForName(kTHThermalNotificationAlert, show ? 1 : 0);
    center->post(kTHThermalNotificationAlert);
    overheated_ = show;
}

void HTShellMonkey::coolDown()
{
    // Reads the flag and clears it in one step, so a second call in a row does nothing, and
    // neither does a call when no warning was up.
    if (!std::exchange(overheated_, false))
        return;
    record("the device cools down: the thermal service takes its warning back");
    auto center = FCNotifyCenter::sharedInstance();
    center->setStateForName(kTHThermalNotificationAlert, 0);
    center->post(kTHThermalNotificationAlert);
    step(0);
}

void HTShellMonkey::videoCall()
{
    const auto chats = IQCallChat::chatList();
    // The list is taken once, so the call ended below is one of those seen here. With no chat an
    // invitation always comes; with one, two times in ten another comes on top.
    if (chats.empty() || chance(0.2)) {
        const bool answered = chance(0.7);
        record(answered ? "a video call comes in and is answered on another device" : "a video call comes in");
        const bool video = chance(0.8);
        auto chat = IQCallChat::receiveInvitation(FNFormat("friend%d@example.com", below(10)), video);
        // The state changes right after the invitation, with no time passing between, so the shell
        // may have to drop a call it has barely begun to show.
        if (answered)
            chat->setState(3);
        return;
    }
    record("the other side ends the video call");
    pick(chats)->endChat();
}

// The first call only installs the claimer. Later ones open a URL of a claimed scheme and check
// that the claimer was not launched for it.
void HTShellMonkey::openURLOfScheme()
{
    if (!schemeClaimerInstalled_) {
        // A user application, after the system's in the library, claims every scheme they own.
        record(std::string("install ") + kHTMonkeySchemeClaimer + ", claiming the system's URL schemes");
        FNValue::Array schemes;
        for (const char* scheme : {"mailto", "maps", "tel", "telprompt", "prefs", "clock-alarm"})
            schemes.push_back(FNValue(scheme));
        SHApplicationLibrary::sharedInstance()->installApplicationBundle(
            "MonkeySchemes", FNValue::dictionary({{"FCBundleIdentifier", kHTMonkeySchemeClaimer},
                                                  {"FCBundleDisplayName", "Schemes"},
                                                  {"FCBundleExecutable", "MonkeySchemes"},
                                                  {"FCBundleVersion", "1.0"},
                                                  {"HTApplicationType", "User"},
                                                  {"FCBundleURLTypes", FNValue::array({FNValue::dictionary(
                                                                           {{"FCBundleURLSchemes", FNValue(std::move(schemes))}})})},
                                                  {"PWDeviceFamily", FNValue::array({1, 2})}}));
        schemeClaimerInstalled_ = true;
        // It is not added to installed_, so removeApplication never takes it away and the claim
        // lasts. Being in shown_, it can still be opened by its identifier.
        shown_.insert(kHTMonkeySchemeClaimer);
        return;
    }
    // One address has its scheme in capitals: schemes are compared without regard to case, so it
    // must reach the same handler as mailto.
    static const std::vector<std::string> urls{"mailto:ava@example.com", "maps:?q=harbour", "tel:5550100", "telprompt:5550101",
                                               "prefs:root=General", "clock-alarm:", "MAILTO:ben@example.com"};
    const std::string url = pick(urls);
    auto current = HTWorkspaceCurrentApplication();
    const auto requester = monkeyRequester(current);
    record((current ? current->bundleIdentifier() : std::string("a peer")) + " opens " + url);
    const auto claimerProcesses = [] {
        return SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kHTMonkeySchemeClaimer).size();
    };
    // Counted before and after, because the claimer may already run from an ordinary launch. From
    // 1 to 1 is fine; from 0 to 1 means the URL started it.
    const std::size_t before = claimerProcesses();
    SHSystemServiceClient(requester).openURL(url, std::nullopt, FNValue::dictionary(), [](int) {});
    // Stands between the open and the second count, so that a launch it causes can be seen.
    pass(0);
    // The system's own application handles its schemes, whatever else claims them.
    if (claimerProcesses() > before)
        fail("url", url + " launched " + kHTMonkeySchemeClaimer + ", not the system's handler of its scheme");
}

// A shared device's sessions

bool HTShellMonkey::inLoginSession() const
{
    // hearth_ is empty for a moment during a relaunch. Then, as on a device that is not shared,
    // the answer is false.
    auto sessions = hearth_ ? hearth_->userSessionController() : nullptr;
    return options_.shared && sessions && sessions->isLoginSession();
}

void HTShellMonkey::tapLogoutButton()
{
    auto lockScreen = HTTestLockScreenIfExists();
    auto controller = lockScreen ? lockScreen->logoutButtonViewController() : nullptr;
    // A missing lock screen or controller becomes a null button, and tapButtonShown is left to
    // decide what can be tapped.
    tapButtonShown(controller ? controller->button() : nullptr, "the lock screen's \"Log Out\"", "a logout from the lock screen");
}

void HTShellMonkey::logIn()
{
    // The login application, once a user has picked an account and given its password, asks the
    // system to switch to it.
    const std::string name = pick(std::vector<std::string>{"ava", "ben"});
    auto users = UZUserManager::sharedManager();
    auto user = users->userNamed(name);
    // A device without this user ends the event before the record, so the record names only logins
    // that were really asked for.
    if (!user)
        return;
    record("the login window logs " + name + " in");
    users->switchToUserWithCompletionHandler(user, [](std::optional<FNError>) {});
}

// Stands in for the system restarting the shell process. The order matters: drop what refers to
// the old shell, let it go, build the new one, then make fresh injectors and read the monkey's
// expectations from the new shell.
void HTShellMonkey::relaunchIfDue()
{
    // Without a relaunch function in the options the monkey cannot build a new shell, so a due
    // relaunch is left alone.
    if (!options_.relaunch || !SHSystemService::sharedInstance()->relaunchIsDue())
        return;
    // Asked while the old shell still exists, since inLoginSession reads its session controller.
    // The same question after the relaunch is about the new shell.
    record(inLoginSession() ? "the system ends the login session's shell and starts it in the user's session"
                            : "the system ends the shell and starts it again");
    // Whatever the fingers and keys held went with the old shell.
    panel_.reset();
    keys_.reset();
    taps_.clear();
    // Faults, warnings and held touches are forgotten, but shown_, hidden_ and installed_ stay:
    // applications and restrictions belong to the device and outlive the shell.
    hanging_.clear();
    overheated_ = false;
    inCallService_.reset();
    // Nothing of the ended shell may be held while it is let go (see the relaunch).
    hearth_.reset();
    hearth_ = options_.relaunch();
    if (options_.dice >= 6)
        startInCallService();
    panel_ = std::make_unique<PWTouchInjector>();
    keys_ = std::make_unique<PWKeyboardInjector>();
    holdsToRetake_ = modelToRetake_ = true;
    met(inLoginSession() ? "the shell started again in the login session" : "the shell started again in a user's session");
    wasLocked_ = false;
    auto icons = HTIconController::sharedInstance();
    // The expected text is read from the new shell instead of carried over from the old one.
    idleText_ = icons ? icons->idleModeText() : std::nullopt;
    // Starts from the newest log entry, so entries written before the restart are not taken for
    // new. With an empty log it starts from nothing.
    lastThermalEntry_.clear();
    if (const auto entries = THServiceEventLogEntries(); !entries.empty())
        lastThermalEntry_ = entries.back();
}

// What another device carries over

void HTShellMonkey::offerCarriedOver()
{
    auto activities = UYUserActivitySimulation::sharedInstance();
    if (chance(0.15)) {
        record("the other device carries nothing over any more");
        // A null suggestion takes back whatever was offered before.
        activities->offerBestAppSuggestion(nullptr);
        return;
    }
    UYBestAppSuggestion::Fields fields;
    // Each offer gets a number of its own, carried-1, carried-2 and so on. The notification case
    // then replaces this with a bulletin's identifier, leaving a gap in the numbers.
    fields.uniqueIdentifier = FNFormat("carried-%d", ++carriedOver_);
    fields.originatingDeviceName = "Office";
    std::string what;
    // (No call is carried over: the simulated in-call service draws no call screen, which a
    // carried-over call slides into.)
    switch (below(4)) {
    case 0:
        // A notification read there: one of the bulletins posted, or one never posted here.
        fields.bundleIdentifier = pick(monkeyBulletinSections());
        // Two numbers beyond the last are allowed: with 3 bulletins posted it draws monkey-1 to
        // monkey-5, and the last two were never posted here.
        fields.uniqueIdentifier = FNFormat("monkey-%d", 1 + below(bulletins_ + 2));
        fields.options[UYUserActivityIsNotificationOptionKey] = true;
        what = "a notification of " + *fields.bundleIdentifier;
        break;
    case 1:
        fields.bundleIdentifier = "com.varnel.notes";
        fields.type = 10;
        activities->setWebpageURLForActivity(fields.uniqueIdentifier, "notes://page/" + std::to_string(carriedOver_));
        what = "a web page";
        break;
    case 2:
        fields.bundleIdentifier = HTVesperBundleIdentifier;
        what = "a question to the assistant";
        break;
    default:
        fields.bundleIdentifier = pick(std::vector<std::string>{"com.varnel.clockapp", "com.varnel.notes", "com.varnel.Maps"});
        what = *fields.bundleIdentifier;
        break;
    }
    record("the other device carries over " + what + " (" + fields.uniqueIdentifier + ")");
    // The activity's details are stored under the identifier before the suggestion is offered, so
    // a shell that fetches them at once finds them.
    activities->setUserInfoForActivity(fields.uniqueIdentifier, FNValue::dictionary({{"from", "Office"}}));
    activities->offerBestAppSuggestion(std::make_shared<UYBestAppSuggestion>(fields));
}

void HTShellMonkey::changeLocationUse()
{
    static const std::vector<std::string> users{"com.varnel.Maps", "com.varnel.weather", "com.varnel.reminders", "com.varnel.camera"};
    const std::string who = pick(users);
    const LQLocationUse uses[] = {LQLocationUse::None, LQLocationUse::Monitoring, LQLocationUse::Locating};
    // Drawn without knowing the present use, so an application may stop when it never began, or go
    // straight from monitoring to locating.
    const LQLocationUse use = uses[below(3)];
    record(who + (use == LQLocationUse::None ? " stops using the location service"
                  : use == LQLocationUse::Monitoring ? " monitors a region" : " locates the device"));
    LQLocationManager::sharedManager()->setLocationUseForBundleIdentifier(who, use);
}

void HTShellMonkey::changeSwitcherStyle()
{
    auto prototypes = HTPrototypeController::sharedInstance();
    // The style is left alone while the switcher is showing, so that it does not change under a
    // switcher already laid out in the other one.
    if (!prototypes || HTUIController::sharedInstance()->isAppSwitcherShowing())
        return;
    auto settings = prototypes->rootSettings()->appSwitcherSettings();
    // Switches between the two: 0 becomes 1, and any other value becomes 0.
    const std::int64_t style = settings->switcherStyle() == 0 ? 1 : 0;
    record(style == 0 ? "the settings choose the classic switcher" : "the settings choose the deck switcher");
    settings->setSwitcherStyle(style);
}

void HTShellMonkey::changeSwitcherService()
{
    auto services = HTAppSwitcherServiceManager::sharedInstance();
    const char* name = chance(0.7) ? kHTMonkeySwitcherService : kHTMonkeySilentSwitcherService;
    auto service = HTAppSwitcherService::switcherServiceWithNameViewServiceClassName(name, kHTMonkeyServedClass);
    // Coming and going are drawn without looking at what is registered, so the manager can be
    // asked to drop a service it does not have or to add one twice.
    if (chance(0.4)) {
        record(std::string("the switcher service ") + name + " goes away");
        services->unregisterService(service);
        return;
    }
    record(std::string("the switcher service ") + name + " comes");
    services->registerService(service);
}

// Begins a piece of work that delays a user switch, or ends one at random. Tasks are kept in
// blockingTasks_ while they run, so that they can be ended later.
void HTShellMonkey::changeBlockingTask()
{
    if (!blockingTasks_.empty() && chance(0.4)) {
        const std::size_t index = std::size_t(below(int(blockingTasks_.size())));
        record("the work " + blockingTasks_[index]->name() + " that held a logout up ends");
        // The task is ended before it leaves the vector, which may hold the last reference to it.
        blockingTasks_[index]->end();
        blockingTasks_.erase(blockingTasks_.begin() + std::ptrdiff_t(index));
        return;
    }
    const std::string owner = pick(std::vector<std::string>{"com.varnel.Mailer", "com.varnel.notes", "com.varnel.photos"});
    auto task = std::make_shared<UZUserSwitchBlockingTask>(FNFormat("monkey-task-%d", below(1000)), "syncing before the switch", owner);
    record("the work " + task->name() + " of " + owner + " holds a logout up");
    task->begin();
    blockingTasks_.push_back(task);
}

void HTShellMonkey::endBlockingTasks()
{
    if (blockingTasks_.empty())
        return;
    record("the work that held a logout up ends");
    // The vector is emptied before the first task ends. The loop runs over the old contents, so
    // anything that touches blockingTasks_ while a logout proceeds cannot disturb it.
    for (const auto& task : std::exchange(blockingTasks_, {}))
        task->end();
    step(0);
}

void HTShellMonkey::changeNowPlaying()
{
    // The player of the media service: Music's process while it runs, a track of its album.
    auto media = MQMediaLinkSimulation::sharedInstance();
    // The titles include one too long for a row and an empty one. The longest track lasts 3671 s,
    // 1:01:11, so a time display also needs hours.
    static const std::vector<std::pair<std::string, double>> tracks{
        {"Harbour Lights", 214}, {"Low Tide", 187.5}, {"A Title Long Enough To Run Past The Edge Of Any Row", 3671}, {"", 30}};
    const auto begin = [&](const std::pair<std::string, double>& track) {
        // Stays 0 when Music is not running, so a track can also be announced with no live process
        // behind it.
        int pid = 0;
        for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier("com.varnel.Music"))
            if (!process->hasExited())
                pid = process->pid();
        media->setNowPlayingApplicationPID(pid);
        media->setNowPlayingApplicationDisplayID(std::string("com.varnel.Music"));
        media->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, track.first},
                                                      {kMQMediaLinkNowPlayingInfoArtist, "The Quays"},
                                                      {kMQMediaLinkNowPlayingInfoAlbum, "Shorelines"},
                                                      {kMQMediaLinkNowPlayingInfoDuration, track.second},
                                                      {kMQMediaLinkNowPlayingInfoElapsedTime, between(0, track.second)},
                                                      {kMQMediaLinkNowPlayingInfoPlaybackRate, 1.0}}));
        media->setNowPlayingApplicationIsPlaying(true);
    };
    // With no display identifier nothing has been announced yet, so a track begins. Otherwise all
    // four cases are open; 0 and 2 do the same work and differ in the record.
    switch (media->nowPlayingApplicationDisplayID() ? below(4) : 0) {
    case 0: {
        const auto& track = pick(tracks);
        record("the player begins \"" + track.first + "\"");
        begin(track);
        break;
    }
    case 1: {
        const bool playing = !media->nowPlayingApplicationIsPlaying();
        record(playing ? "the player plays on" : "the player pauses");
        FNValue info = media->nowPlayingInfo();
        // The rate in the info and the playing flag tell the same thing in two places, so both
        // change together. The rest of the info, elapsed time included, is written back as it was
        // read.
        info.set(kMQMediaLinkNowPlayingInfoPlaybackRate, playing ? 1.0 : 0.0);
        media->setNowPlayingInfo(info);
        media->setNowPlayingApplicationIsPlaying(playing);
        break;
    }
    case 2: {
        const auto& track = pick(tracks);
        record("the player goes on to \"" + track.first + "\"");
        begin(track);
        break;
    }
    default:
        record("the player stops: nothing plays");
        media->setNowPlayingApplicationIsPlaying(false);
        media->setNowPlayingInfo(FNValue::dictionary());
        // Clearing the display identifier is what makes the next call begin a track again.
        media->setNowPlayingApplicationDisplayID(std::nullopt);
        media->setNowPlayingApplicationPID(0);
        break;
    }
}
