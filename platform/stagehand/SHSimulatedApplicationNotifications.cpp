/*
 * Plays the notifications that installed applications list in their info dictionaries. start
 * parses each application's list into notices; alarms go straight to the local-notification
 * scheduler, while the others wait on one-shot timers that end in post. The running flag, the
 * timers and the per-application bulletin connections live in one shared state, which the
 * process-state reset empties so that start can run again.
 */
#include "stagehand/SHSimulatedApplicationNotifications.h"

#include "foundation/FNDate.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNString.h"
#include "foundation/FNTimer.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "postwall/POAction.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/PORemoteDataProvider.h"
#include "postwall/POSectionInfo.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace {

// One application's side of the bulletin server: its section, alerting with banners unless the
// user's settings say otherwise.
class SHSimulatedApplicationProvider : public PORemoteDataProvider {
public:
    explicit SHSimulatedApplicationProvider(std::string sectionID) : sectionID_(std::move(sectionID)) {}
    std::string sectionIdentifier() override { return sectionID_; }
    std::shared_ptr<POSectionInfo> defaultSectionInfo() override
    {
        auto info = POSectionInfo::defaultSectionInfoForType(0);
        info->setSectionID(sectionID_);
        info->setAlertType(POSectionAlertTypeBanner);
        return info;
    }

private:
    const std::string sectionID_;
};

// An application that has posted: its connection, provider and the proxy it publishes through.
struct SHSimulatedApplication {
    std::shared_ptr<PODataProviderConnection> connection;
    std::shared_ptr<SHSimulatedApplicationProvider> provider;
    std::shared_ptr<PODataProviderProxy> proxy;
    // Numbers this application's bulletins; the count is separate for each application.
    long posted = 0;
};

struct SHSimulationState {
    bool running = false;
    std::vector<std::shared_ptr<FNTimer>> timers;
    std::map<std::string, SHSimulatedApplication> applications;
};

SHSimulationState& state()
{
    // Built on first use, so it is ready whatever the order in which namespace-level statics are
    // initialised.
    static SHSimulationState shared;
    return shared;
}

const FNProcessStateReset kResetSimulation([] {
    // Timers are stopped before the state is swapped out; one left pending would post into the
    // fresh state.
    for (const auto& timer : state().timers)
        timer->invalidate();
    FNProcessState::retire(std::make_shared<SHSimulationState>(std::exchange(state(), SHSimulationState{})));
});

std::string cut(const std::string& text)
{
    // The limit counts bytes, and a text exactly at the limit is kept whole. A longer one is cut
    // at a character boundary, so it can end up shorter than the limit.
    return text.size() <= SHSimulatedApplicationNotifications::kMaximumTextLength
               ? text
               : std::string(FNStringPrefixOnCharacterBoundary(text, SHSimulatedApplicationNotifications::kMaximumTextLength));
}

void post(const SHSimulatedApplicationNotifications::Notice& notice)
{
    // The first notice creates an empty entry, and the missing proxy triggers the connection
    // below; later notices of the same application reuse it.
    auto& application = state().applications[notice.bundleIdentifier];
    if (!application.proxy) {
        application.connection = std::make_shared<PODataProviderConnection>(notice.bundleIdentifier + ".notifications");
        application.provider = std::make_shared<SHSimulatedApplicationProvider>(notice.bundleIdentifier);
        application.proxy = application.connection->addDataProvider(application.provider);
    }
    auto bulletin = std::make_shared<POBulletinRequest>();
    // Incremented before use: an application's first bulletin is "simulated-1", its next
    // "simulated-2".
    bulletin->setPublisherBulletinID("simulated-" + std::to_string(++application.posted));
    bulletin->setTitle(notice.title);
    if (notice.subtitle)
        bulletin->setSubtitle(*notice.subtitle);
    bulletin->setMessage(notice.message);
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate);
    auto open = POAction::action();
    open->setLaunchBundleID(notice.bundleIdentifier);
    bulletin->setDefaultAction(open);
    application.proxy->addBulletinInterrupt(bulletin, true);
}

// The alarm the application sets now for its moment, beside what its schedule holds already.
void scheduleAlarm(const SHSimulatedApplicationNotifications::Notice& notice, long number)
{
    const std::string identifier = "simulated-alarm-" + std::to_string(number);
    auto alarm = std::make_shared<UESLocalNotification>(identifier, FNDate::now().dateByAddingTimeInterval(notice.after), true);
    alarm->setUserInfo(FNValue::dictionary({{"AlarmIdKey", FNValue(identifier)}}));
    alarm->setAlertBody(notice.message);
    alarm->setAllowSnooze(true);
    // The existing schedule is read and handed back with the new alarm appended, so the entries
    // already there are part of what is submitted.
    auto schedule = UESNotificationScheduler::make(notice.bundleIdentifier)->scheduledLocalNotifications();
    schedule.push_back(std::move(alarm));
    UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier(notice.bundleIdentifier, schedule);
}

} // namespace

std::vector<SHSimulatedApplicationNotifications::Notice>
SHSimulatedApplicationNotifications::noticesInInfoDictionary(const std::string& bundleIdentifier, const FNValue& info)
{
    std::vector<Notice> notices;
    // An application without the key is the ordinary case and gives an empty list without a log
    // line.
    if (!info.isDictionary() || !info.contains(kInfoKey))
        return notices;
    const FNValue& entries = info[kInfoKey];
    if (!entries.isArray()) {
        FNLog("Simulated notifications of %@: the list is not an array; none posted", bundleIdentifier);
        return notices;
    }
    std::size_t index = 0;
    for (const FNValue& entry : *entries.asArray()) {
        ++index;
        // Counts accepted notices, not entries, so skipped ones use up no place. It is tested only
        // when another entry follows: a list that exactly fills the limit logs nothing.
        if (notices.size() == kMaximumPerApplication) {
            FNLog("Simulated notifications of %@: only the first %ld are posted", bundleIdentifier, static_cast<long>(kMaximumPerApplication));
            break;
        }
        // The dictionary test comes first, so the lookups run only on a dictionary. Delay and
        // message are required; title, subtitle and alarm may be absent but not of another type.
        const bool sound = entry.isDictionary() && entry[kAfterKey].isNumber() && entry[kMessageKey].isString() &&
                           (!entry.contains(kTitleKey) || entry[kTitleKey].isString()) &&
                           (!entry.contains(kSubtitleKey) || entry[kSubtitleKey].isString()) &&
                           (!entry.contains(kAlarmKey) || entry[kAlarmKey].isBoolean());
        const double after = sound ? entry[kAfterKey].doubleValue() : -1;
        // NaN would pass both range comparisons, hence the finiteness test. A delay of 0 and one
        // of exactly kLatestAfter are accepted; -0.5 is skipped.
        if (!sound || !std::isfinite(after) || after < 0 || after > kLatestAfter) {
            FNLog("Simulated notifications of %@: entry %ld is not a notification; skipped", bundleIdentifier, static_cast<long>(index));
            continue;
        }
        Notice notice;
        notice.bundleIdentifier = bundleIdentifier;
        notice.after = after;
        // A missing title becomes an empty string, whereas a missing subtitle stays unset and post
        // then leaves it off the bulletin.
        notice.title = entry.contains(kTitleKey) ? cut(entry[kTitleKey].stringValue()) : std::string();
        if (entry.contains(kSubtitleKey))
            notice.subtitle = cut(entry[kSubtitleKey].stringValue());
        notice.message = cut(entry[kMessageKey].stringValue());
        notice.alarm = entry.contains(kAlarmKey) && entry[kAlarmKey].boolValue();
        notices.push_back(std::move(notice));
    }
    return notices;
}

void SHSimulatedApplicationNotifications::start()
{
    if (state().running)
        return;
    // Set before any work and cleared only by the reset, so a second start adds no duplicate
    // timers or alarms.
    state().running = true;
    // Runs across all applications, so no two alarms of one start share an identifier.
    long alarms = 0;
    for (const auto& application : SHApplicationLibrary::sharedInstance()->allInstalledApplications()) {
        for (auto& notice : noticesInInfoDictionary(application->bundleIdentifier(), application->infoDictionary())) {
            if (notice.alarm) {
                scheduleAlarm(notice, ++alarms);
                continue;
            }
            // The timer's block owns its notice, moved out of the temporary list that ends with
            // this loop. The timer is kept in the state so the reset can stop it.
            state().timers.push_back(FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(
                notice.after, false, [notice = std::move(notice)](FNTimer&) { post(notice); }));
        }
    }
}

bool SHSimulatedApplicationNotifications::isRunning()
{
    return state().running;
}
