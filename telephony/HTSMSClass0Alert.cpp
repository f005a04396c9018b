#include "telephony/HTSMSClass0Alert.h"

#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYTelephonyCenter.h"
#include "telephony/TYUSSD.h"
#include "tones/TOToneManager.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr double kClass0ForcedFlushDelay = 300;
constexpr int kClass0ToneType = 2;

// What class-0 texts share for the life of the process.
struct HTSMSClass0ProcessState : FNObject {
    std::vector<std::function<void()>> pending;
    std::shared_ptr<TOAlert> tone;
    std::optional<int> inCallToken;
    bool registered = false;

    ~HTSMSClass0ProcessState() override
    {
        if (inCallToken)
            FCNotifyCenter::sharedInstance()->cancel(*inCallToken);
    }
};

FNProcessWide<HTSMSClass0ProcessState> htClass0SharedState;

void htClass0Flush(bool forced)
{
    auto state = htClass0SharedState.get();
    if (!forced && state->inCallToken) {
        const auto inCall = FCNotifyCenter::sharedInstance()->getState(*state->inCallToken);
        if (inCall && *inCall != 0)
            return;
    }
    const auto blocks = std::exchange(state->pending, {});
    for (const auto& block : blocks)
        block();
}

} // namespace

HTSMSClass0Alert::HTSMSClass0Alert(const std::string& text)
{
    setObjectForKey(text, HTSMSClass0StringKey);
    setObjectForKey(false, HTUSSDAllowsResponseKey);
    setObjectForKey(false, HTUSSDAlertSentResponseKey);
    setReceivedString(true);
}

std::string HTSMSClass0Alert::text() const
{
    const FNValue value = objectForKey(HTSMSClass0StringKey);
    return value.isString() ? value.stringValue() : std::string();
}

void HTSMSClass0Alert::registerForAlerts()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    if (!telephony || !telephony->containsCellularRadio())
        return;
    auto state = htClass0SharedState.get();
    if (state->registered)
        return;
    state->registered = true;
    TYTelephonyCenterAddObserver(
        HTTelephonyManager::defaultTelephonyCenter(), state,
        [](TYTelephonyCenter&, const std::shared_ptr<FNObject>&, const std::string& name, const FNValue& info) {
            _SMSClass0Handler(name, info);
        },
        kTYSMSClass0StringReceivedNotification, TYSuspensionBehavior::deliverImmediately);
}

void HTSMSClass0Alert::alertWithStringAddress(const std::string& text, const std::string& address)
{
    FN_ASSERT(!text.empty(), "Invalid parameter not satisfying: %@", "string");
    FN_ASSERT(!address.empty(), "Invalid parameter not satisfying: %@", "address");
    _SMSClass0Handler(kTYSMSClass0StringReceivedNotification,
                      FNValue::dictionary({{kTYSMSClass0String, text}, {kTYSMSClass0AddressString, address}}));
}

void HTSMSClass0Alert::playMessageReceived()
{
    auto state = htClass0SharedState.get();
    if (state->tone)
        state->tone->stop();
    state->tone = std::make_shared<TOAlert>(kClass0ToneType, TOToneManager::sharedToneManager()->currentToneIdentifierForAlertType(kClass0ToneType), "");
    state->tone->playWithCompletionHandlerTargetQueue(nullptr, nullptr);
}

std::shared_ptr<TOAlert> HTSMSClass0Alert::currentTone()
{
    auto state = htClass0SharedState.getIfMade();
    return state ? state->tone : nullptr;
}

std::size_t HTSMSClass0Alert::pendingPresentationCount()
{
    auto state = htClass0SharedState.getIfMade();
    return state ? state->pending.size() : 0;
}

std::shared_ptr<HTAlertView> HTSMSClass0Alert::alertDisplayViewWithSize(FNSize size)
{
    auto view = std::make_shared<HTSMSClass0AlertView>(FNRect{{0, 0}, size});
    view->setDelegate(this);
    view->setMessageString(text());
    return view;
}

void HTSMSClass0Alert::deactivate()
{
    HTUSSDAlert::deactivate();
    if (auto state = htClass0SharedState.getIfMade(); state && state->tone) {
        state->tone->stop();
        state->tone = nullptr;
    }
}

void HTSMSClass0Alert::smsClass0AlertDisplayDidTapLearnMoreButton(HTSMSClass0AlertView&)
{
    auto about = std::make_shared<HTSMSClass0AboutViewController>();
    about->setModalPresentationStyle(PWModalPresentationOverCurrentContext);
    std::weak_ptr<HTSMSClass0Alert> weakSelf = std::static_pointer_cast<HTSMSClass0Alert>(shared_from_this());
    about->setDoneHandler([weakSelf] {
        if (auto self = weakSelf.lock())
            self->setCoveredByLightPage(false);
    });
    presentViewControllerAnimatedCompletion(about, true, nullptr);
    // The page is white: the bar over it turns dark.
    setCoveredByLightPage(true);
}

void HTSMSClass0Alert::_SMSClass0Handler(const std::string& name, const FNValue& info)
{
    HTAssertTelephonyMainThread();
    auto state = htClass0SharedState.get();
    if (!state->inCallToken)
        state->inCallToken = FCNotifyCenter::sharedInstance()->registerDispatch(HTInCallAlertStateChangeNotification, FNQueue::main(),
                                                                                 [](int) { htClass0Flush(false); });
    if (name != kTYSMSClass0StringReceivedNotification)
        return;
    const FNValue& body = info[kTYSMSClass0String];
    if (!body.isString() || body.stringValue().empty())
        return;
    const std::string message = HTUSSDBoundedNetworkText(body.stringValue(), HTSMSClass0MaximumStringLength);
    const FNValue& from = info[kTYSMSClass0AddressString];
    const std::string address = from.isString() ? HTUSSDBoundedNetworkText(from.stringValue(), HTSMSClass0MaximumAddressLength) : std::string();
    std::string text = message;
    if (HTDefaults::externalDefaults()->carrierDefaults()->showClass0SMSFromField() && !address.empty()) {
        const std::string fromLine =
            FNFormat(FNBundle::mainBundle()->localizedStringForKeyValueTable("CLASS_0_ALERT_MESSAGE_FROM", std::nullopt, "Hearth"), address);
        text = FNFormat("%@\n%@", fromLine, message);
    }
    state->pending.push_back([text] {
        playMessageReceived();
        HTWorkspaceActivateAlert(std::make_shared<HTSMSClass0Alert>(text));
    });
    htClass0Flush(false);
    FNQueue::main()->asyncAfter(kClass0ForcedFlushDelay, [] {
        if (htClass0SharedState.getIfMade())
            htClass0Flush(true);
    });
}
