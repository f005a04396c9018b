#include "services/HTMachAssistantRequests.h"

#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantController.h"
#include "core/Hearth.h"
#include "device/HTDateTimeController.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "assistant/HTUIPluginManager.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr char kActivateAssistantEntitlement[] = "com.varnel.hearth.activateassistant";
constexpr char kOverrideDisplayedDateEntitlement[] = "com.varnel.hearth.overrideDisplayedDate";
constexpr const char* HTSAssistantActivationContextBundleIDKey = "HTSAssistantActivationContextBundleIDKey";
constexpr const char* HTUIPluginContextOptionBundleId = "HTUIPluginContextOptionBundleId";
constexpr const char* HTUIPluginContextOptionSupportsCarFullScreen = "HTUIPluginContextOptionSupportsCarFullScreen";
// The plug-in's activation events: an ordinary external one, and one for an application on the car screen.
constexpr int kAssistantExternalActivationEvent = 5;
constexpr int kAssistantCarApplicationActivationEvent = 9;
// Who asked for a dismissal: another process.
constexpr int kAssistantDismissalFromRequest = 3;

// A list of texts from the request; nothing for no data or anything else, with the reader's
// complaint logged as the handler words it.
std::optional<std::vector<std::string>> assistantRequestTexts(MPServerCall& call, const char* handler)
{
    const auto bytes = call.bytes(0);
    if (bytes.empty())
        return std::nullopt;
    std::string error;
    auto list = FNPropertyListSerialization::propertyListWithData(bytes, nullptr, &error);
    if (!list) {
        if (handler)
            FNLog("%s %@", handler, error);
        else
            FNLog("%@", error);
        return std::nullopt;
    }
    if (!list->isArray())
        return std::nullopt;
    std::vector<std::string> texts;
    for (const FNValue& each : *list->asArray()) {
        if (!each.isString())
            return std::nullopt;
        texts.push_back(each.stringValue());
    }
    return texts;
}

} // namespace

int _HTXXActivateAssistantWithContext(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kActivateAssistantEntitlement, "_HTXXActivateAssistantWithContext"))
        return kHTMachResultFailure;
    if (!HTAssistantController::shouldEnterAssistant()) {
        FNLog("Assistant is unavailable at this time.");
        return kHTMachResultFailure;
    }
    FNValue context = HTMachPropertyListFromRequest(call.bytes(1), HTMachPropertyListKind::Dictionary).value_or(FNValue::dictionary());
    int event = 0;
    switch (const std::uint32_t reason = call.uint32(0)) {
    case 0:
        event = kAssistantExternalActivationEvent;
        break;
    case 1: {
        auto carScreens = HTAurigaScreenManager::aurigaScreenIsAttached() ? HTAurigaScreenManager::sharedInstance() : nullptr;
        if (!carScreens || !carScreens->isAurigaActive()) {
            FNLog("Attempt to activate assistant for car, but no car context was active.");
            return kHTMachResultFailure;
        }
        const FNValue& bundleIdentifier = context[HTSAssistantActivationContextBundleIDKey];
        auto application = bundleIdentifier.isString()
                               ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier.stringValue())
                               : nullptr;
        if (!application) {
            FNLog("Attempt to active assistant by proxy for an application for car, but the corresponding application wasn't found: %@",
                  bundleIdentifier);
            return kHTMachResultFailure;
        }
        context.set(HTUIPluginContextOptionBundleId, application->bundleIdentifier());
        auto carScreen = carScreens->currentScreenController();
        context.set(HTUIPluginContextOptionSupportsCarFullScreen,
                    carScreen && application->supportsAurigaFullScreenForConfiguration(carScreen->sessionConfiguration().get()));
        event = kAssistantCarApplicationActivationEvent;
        break;
    }
    default:
        FNLogDebug("Unsupported HTSAssistantActivationReason: %d", int(reason));
        return kHTMachResultFailure;
    }
    context.remove(HTSAssistantActivationContextBundleIDKey);
    auto plugins = HTUIPluginManager::sharedInstance();
    double interval = 0;
    if (!plugins->wantsActivationEventEventSourceInterval(event, 0, &interval)) {
        FNLog("Assistant doesn't want the activation event: %d", event);
        return kHTMachResultFailure;
    }
    plugins->prepareForActivationEventEventSourceAfterInterval(event, 0, interval);
    FNQueue::main()->asyncAfter(std::max(interval, 0.0), [event, context] {
        if (HTUIPluginManager::sharedInstance()->handleActivationEventEventSourceWithContext(event, 0, context))
            FNLog("Assistant activated externally with event: %d ", event);
        else
            FNLog("Assistant changed it's mind about accepting the activation event: %d", event);
    });
    return kHTMachResultSuccess;
}

int _HTXXDeactivateAssistant(MPServerCall& call)
{
    call.setUInt8(0, false);
    auto fence = call.takeRight(2);
    if (!HTMachCheckEntitlement(call.token(), kActivateAssistantEntitlement, "_HTXXDeactivateAssistant"))
        return kHTMachResultSuccess; // answered, with "dismissed" NO
    if (!HTAssistantController::isAssistantVisible()) {
        FNLog("Assistant could not be deactivated externally because it wasn't visible.");
        return kHTMachResultSuccess;
    }
    const double duration = call.float64(0);
    auto factory = duration > 0 ? GWUIAnimationFactory::factoryWithDuration(duration) : nullptr;
    const int animation = std::fabs(duration) < FLT_EPSILON ? 0 : (call.uint8(1) ? 2 : 1);
    HTAssistantController::sharedInstanceIfExists()->dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(
        kAssistantDismissalFromRequest, animation, factory, nullptr);
    call.setUInt8(0, true);
    HTMachRunFenceStep(std::move(fence));
    FNLog("Assistant deactivated externally");
    return kHTMachResultSuccess;
}

int _HTXXOverrideDisplayedDate(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kOverrideDisplayedDateEntitlement, "_HTXXOverrideDisplayedDate", false)) {
        FNLog("Entitlement required to use %s", "_HTXXOverrideDisplayedDate");
        return kHTMachResultFailure;
    }
    std::optional<FNDate> date;
    const std::string text = call.string(0).value_or(std::string());
    if (!text.empty()) {
        FNDateFormatter formatter;
        formatter.setDateFormat("yyyy'-'MM'-'dd' 'HH':'mm':'ss");
        date = formatter.dateFromString(text);
    }
    HTDateTimeController::sharedInstance()->setOverrideDate(date);
    return kHTMachResultSuccess;
}

int _HTXXSetNextVoiceRecognitionAudioInputPaths(MPServerCall& call)
{
    if (auto paths = assistantRequestTexts(call, nullptr))
        if (auto shell = Hearth::sharedApplicationIfExists())
            shell->setNextVoiceRecognitionAudioInputPaths(*paths);
    return kHTMachResultSuccess;
}

int _HTXXSetAssistantRecognitionStrings(MPServerCall& call)
{
    if (auto strings = assistantRequestTexts(call, "_HTXXSetAssistantRecognitionStrings"))
        if (auto shell = Hearth::sharedApplicationIfExists())
            shell->setNextAssistantRecognitionStrings(*strings);
    return kHTMachResultSuccess;
}
