/*
 * Recommends applications to launch when configured triggers occur, and answers whether a given
 * launch should go ahead. Wake, switcher, frontmost-display and unlock events lead to
 * _handleTrigger, which rereads the settings and, if they match, queues a call to the
 * recommendation handler. Push launches take a separate path through
 * okToLaunchForReasonsWithHandler, which gives a numeric decision to the caller's own handler.
 * Both paths compute their inputs first and call the handler later on the main queue.
 */
#include "applications/HTFakeTandem.h"

#include "foundation/FNProcessState.h"

#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalTandemDefaults.h"
#include "core/HTNotifications.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSEventObserver.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <mutex>

namespace {

// A value that is not an array gives an empty list, and entries that are not strings are skipped,
// so a badly typed setting turns into fewer names and not an error.
std::vector<std::string> htFakeTandemStrings(const FNValue& value)
{
    std::vector<std::string> strings;
    if (const FNValue::Array* array = value.asArray())
        for (const FNValue& entry : *array)
            if (auto text = entry.asString())
                strings.emplace_back(*text);
    return strings;
}

std::string htFakeTandemList(const std::vector<std::string>& list)
{
    std::string text = "(";
    // A length above 1 means an entry already follows the opening bracket, so a separator is due.
    // The entries a and b give "(a, b)", and an empty list gives "()".
    for (const auto& entry : list)
        text += (text.size() > 1 ? ", " : "") + entry;
    return text + ")";
}

} // namespace

std::shared_ptr<HTFakeTandem> HTFakeTandem::sharedInstance()
{
    // Process-wide, so a reset (a test's new shell) gets one observing the new shell.
    static FNProcessWide<HTFakeTandem> shared([] {
        auto tandem = std::make_shared<HTFakeTandem>();
        // Observing starts after make_shared because it calls shared_from_this, which needs an
        // owning shared pointer and so cannot run in the constructor.
        tandem->_startObserving();
        return tandem;
    });
    return shared.get();
}

HTFakeTandem::HTFakeTandem()
{
    _readSettings();
}

HTFakeTandem::~HTFakeTandem()
{
    if (unlockToken_)
        FCNotifyCenter::sharedInstance()->cancel(*unlockToken_);
}

void HTFakeTandem::_readSettings()
{
    triggers_ = htFakeTandemStrings(HTDefaults::localDefaults()->miscellaneousDefaults()->fakeTandemTriggers());
    appsToLaunch_ = htFakeTandemStrings(HTDefaults::externalDefaults()->tandemDefaults()->tandemWhitelistedApps());
}

void HTFakeTandem::_startObserving()
{
    // The callbacks hold the object weakly, so registering them does not keep it alive, and one
    // that arrives after its destruction does nothing.
    std::weak_ptr<HTFakeTandem> weakSelf = std::static_pointer_cast<HTFakeTandem>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    auto observe = [&](const char* name, const char* trigger, bool onlyHome) {
        // The trigger is captured as a bare pointer, so it must outlive the observation; the
        // header's string constants do.
        observations_.push_back(center->addObserverForName(name, nullptr, FNQueue::main(), [weakSelf, trigger, onlyHome](const std::shared_ptr<FNNotification>&) {
            auto self = weakSelf.lock();
            if (self && (!onlyHome || HTWorkspaceIsShowingHomeScreen()))
                self->_handleTrigger(trigger);
        }));
    };
    observe(HTWorkspaceDidWakeFromSleepNotification, HTFakeTandemTriggerWake, false);
    observe(HTUIAppSwitcherRevealedNotification, HTFakeTandemTriggerSwitcher, false);
    // A change of frontmost display counts as a return home only if the home screen is showing
    // when the callback runs.
    observe(HTFrontmostDisplayChangedNotification, HTFakeTandemTriggerReturnToHearth, true);
    unlockToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(HTSEventObserverEventUnlocked, FNQueue::main(), [weakSelf](int) {
        if (auto self = weakSelf.lock())
            self->_handleTrigger(HTFakeTandemTriggerUnlock);
    });
}

void HTFakeTandem::_handleTrigger(const std::string& trigger)
{
    FNLog("Got a tandem trigger: %@", trigger);
    _readSettings();
    // All three conditions are needed: the trigger is listed, there are applications to launch,
    // and a handler is installed. A trigger that arrives before the handler is set is dropped, not
    // kept for later.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end() || appsToLaunch_.empty() ||
        !recommendationHandler_)
        return;
    // Handler and list are copied into the block, so a later settings read or a replaced handler
    // does not affect a recommendation already queued.
    FNQueue::main()->async([handler = recommendationHandler_, apps = appsToLaunch_] {
        FNLog("%s - Recommending that %@ be updated now", "-[HTFakeTandem _handleTrigger:]", htFakeTandemList(apps));
        const auto launched = handler(apps);
        FNLog("%s - Recommendation handler did launch %@", "-[HTFakeTandem _handleTrigger:]", htFakeTandemList(launched));
    });
}

void HTFakeTandem::okToLaunchForReasonsWithHandler(const std::string& bundleIdentifier, const std::vector<std::int64_t>& reasons,
                                                   std::function<bool(std::int64_t decision)> handler)
{
    if (!handler)
        return;
    _readSettings();
    const bool reasonIsPush = std::find(reasons.begin(), reasons.end(), 0) != reasons.end();
    const bool pushIsInterestingTrigger =
        std::find(triggers_.begin(), triggers_.end(), HTFakeTandemTriggerPushNotification) != triggers_.end();
    const bool appIsInteresting = std::find(appsToLaunch_.begin(), appsToLaunch_.end(), bundleIdentifier) != appsToLaunch_.end();
    static constexpr const char* operation = "-[HTFakeTandem okToLaunch:forReasons:withHandler:]";
    // Everything is captured by value, including the identifier and handler passed by reference,
    // so the caller's arguments may be gone when this runs. No member is used inside, so the block
    // does not depend on this object's lifetime.
    FNQueue::main()->async([=] {
        std::int64_t decision = 1;
        // With the push trigger and the application both listed, reasons {0, 4} keep decision 1,
        // while reasons {4} give 3 because no reason is 0.
        if (reasonIsPush && pushIsInterestingTrigger && appIsInteresting) {
            FNLog("%s - Recommending that %@ be updated now due to a push notification", operation, bundleIdentifier);
        } else {
            FNLog("%s - Not recommending that %@ be updated now due to a push notification: reasonIsPush - %d "
                  "pushIsInterestingTrigger - %d appIsInteresting - %d",
                  operation, bundleIdentifier, reasonIsPush ? 1 : 0, pushIsInterestingTrigger ? 1 : 0, appIsInteresting ? 1 : 0);
            decision = 3;
        }
        const bool launched = handler(decision);
        FNLog("%s - Recommendation handler did launch %d", operation, launched ? 1 : 0);
    });
}
