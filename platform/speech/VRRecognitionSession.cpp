#include "speech/VRRecognitionSession.h"

#include "foundation/FCPreferences.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTimer.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <utility>

namespace {

constexpr const char* kVRPreferencesDomain = "com.varnel.voxhall";
constexpr std::size_t kVRScriptMaxBytes = 1 << 20;
constexpr std::size_t kVRInputMaxBytes = 64 * 1024;

struct VRSimulatedDevice {
    std::deque<std::string> microphone;
    std::vector<std::string> spoken;
    std::shared_ptr<VRCacheUpdateListener> listener;
};

VRSimulatedDevice& VRSimulatedDeviceState()
{
    static VRSimulatedDevice device;
    return device;
}

const FNProcessStateReset kVRResetSimulatedDevice([] {
    auto& device = VRSimulatedDeviceState();
    device.microphone.clear();
    device.spoken.clear();
    FNProcessState::retire(std::exchange(device.listener, nullptr));
});

std::string VRFrameworkPath(const std::string& name) { return FNPathByAppendingComponent(kVRFrameworkDirectory, name); }

// The script, read afresh each time (a changed device file counts at once); null when missing or bad.
FNValue VRReadScript()
{
    if (!VRRecognitionSessionAvailable())
        return FNValue();
    std::string reason;
    auto data = FNDataWithContentsOfFile(VRFrameworkPath("Script.plist"), &reason, kVRScriptMaxBytes);
    if (!data)
        return FNValue();
    auto script = FNPropertyListSerialization::propertyListWithData(*data, nullptr, &reason);
    if (!script || !script->isDictionary()) {
        FNLogError("The speech service's script cannot be read: %@", reason.empty() ? std::string("not a dictionary") : reason);
        return FNValue();
    }
    return std::move(*script);
}

std::vector<std::string> VRStrings(const FNValue& array)
{
    std::vector<std::string> strings;
    if (const auto* items = array.asArray())
        for (const auto& item : *items)
            if (item.isString())
                strings.push_back(item.stringValue());
    return strings;
}

std::string VRNormalizedPhrase(std::string phrase)
{
    std::ranges::transform(phrase, phrase.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    while (!phrase.empty() && std::isspace(static_cast<unsigned char>(phrase.back())))
        phrase.pop_back();
    phrase.erase(0, std::min(phrase.find_first_not_of(" \t\n"), phrase.size()));
    return phrase;
}

FNError VRMakeError(int code, const std::string& description) { return FNError{kVRErrorDomain, code, description}; }

} // namespace

bool VRRecognitionSessionAvailable()
{
    return FNFileManager::defaultManager()->fileExistsAtPath(VRFrameworkPath("Voxhall"));
}

bool VRCacheUpdateListenerAvailable() { return VRRecognitionSessionAvailable(); }

std::optional<std::vector<std::string>> VRPreferencesCopyAvailableLanguageIdentifiers()
{
    auto script = VRReadScript();
    if (!script["AvailableLanguages"].isArray())
        return std::nullopt;
    return VRStrings(script["AvailableLanguages"]);
}

std::optional<std::string> VRPreferencesCopySpokenLanguageIdentifier()
{
    auto chosen = FCPreferencesCopyValue("SpokenLanguage", kVRPreferencesDomain, kFCPreferencesCurrentUser,
                                         kFCPreferencesAnyHost);
    if (chosen.isString())
        return chosen.stringValue();
    auto languages = VRPreferencesCopyAvailableLanguageIdentifiers();
    if (!languages || languages->empty())
        return std::nullopt;
    return languages->front();
}

void VRPreferencesSetSpokenLanguageIdentifier(const std::string& language)
{
    FCPreferencesSetValue("SpokenLanguage", FNValue(language), kVRPreferencesDomain, kFCPreferencesCurrentUser,
                          kFCPreferencesAnyHost);
    FCPreferencesSynchronize(kVRPreferencesDomain, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
    FNNotificationCenter::defaultCenter()->postNotificationName(kVRPreferencesSpokenLanguageChangedNotification);
}

std::optional<std::string> VRRecognitionModelCopyResourceURL(const std::string& name, const std::string& type)
{
    auto language = VRPreferencesCopySpokenLanguageIdentifier();
    if (!language)
        return std::nullopt;
    auto path = FNPathByAppendingComponent(VRFrameworkPath(*language + ".lproj"), name + "." + type);
    if (!FNFileManager::defaultManager()->fileExistsAtPath(path))
        return std::nullopt;
    return path;
}

std::shared_ptr<VRCacheUpdateListener> VRCacheUpdateListener::sharedListener()
{
    auto& listener = VRSimulatedDeviceState().listener;
    if (!listener)
        listener = std::make_shared<VRCacheUpdateListener>();
    return listener;
}

void VRSpeechSimulation::say(const std::string& phrase) { VRSimulatedDeviceState().microphone.push_back(phrase); }

std::vector<std::string> VRSpeechSimulation::spokenStrings() { return VRSimulatedDeviceState().spoken; }

VRRecognitionSession::VRRecognitionSession() : script_(VRReadScript()), keywords_(VRStrings(script_["Keywords"])) {}

VRRecognitionSession::~VRRecognitionSession() { stopTimers(); }

void VRRecognitionSession::setDebugDumpEnabled(bool enabled) { recorder_.record("setDebugDumpEnabled", {enabled}); }

void VRRecognitionSession::setSensitiveActionsEnabled(bool enabled)
{
    sensitiveActionsEnabled_ = enabled;
    recorder_.record("setSensitiveActionsEnabled", {enabled});
}

void VRRecognitionSession::setPerformRecognitionHandlerActions(bool perform)
{
    performHandlerActions_ = perform;
    recorder_.record("setPerformRecognitionHandlerActions", {perform});
}

void VRRecognitionSession::setInputLevelUpdateInterval(double interval)
{
    recorder_.record("setInputLevelUpdateInterval", {interval});
}

void VRRecognitionSession::setKeywordPhase(int phase) { recorder_.record("setKeywordPhase", {phase}); }

void VRRecognitionSession::setBluetoothInputAllowed(bool allowed)
{
    bluetoothInputAllowed_ = allowed;
    recorder_.record("setBluetoothInputAllowed", {allowed});
}

void VRRecognitionSession::setNextRecognitionAudioInputPath(const std::string& path)
{
    nextInputPath_ = path;
    recorder_.record("setNextRecognitionAudioInputPath", {path});
}

void VRRecognitionSession::setNextRecognitionRequiresReset(bool requiresReset)
{
    recorder_.record("setNextRecognitionRequiresReset", {requiresReset});
}

bool VRRecognitionSession::isRecognizing() const { return !finished_ && next_.kind == Action::Recognize; }

float VRRecognitionSession::inputLevelDB() const
{
    return activelyRecognizing_ ? float(script_["InputLevel"].doubleValue(-30)) : 0.0f;
}

std::optional<FNError> VRRecognitionSession::beginNextAction()
{
    if (busy_)
        return VRMakeError(kVRErrorBusy, "an action is running");
    if (finished_)
        return VRMakeError(kVRErrorFinished, "the session is finished");
    if (!deferred_) {
        auto delegate = delegate_.lock();
        if (delegate && !delegate->recognitionSessionWillBeginAction(*this)) {
            deferred_ = true;
            return std::nullopt;
        }
    }
    deferred_ = false;
    startAction();
    return std::nullopt;
}

void VRRecognitionSession::startAction()
{
    busy_ = true;
    auto action = next_;
    if (!keywordsAnnounced_ && !keywords_.empty()) {
        keywordsAnnounced_ = true;
        FNNotificationCenter::defaultCenter()->postNotificationName(kVRRecognitionSessionKeywordsDidChangeNotification,
                                                                   shared_from_this());
    }
    if (auto delegate = delegate_.lock())
        delegate->recognitionSessionDidBeginAction(*this);
    if (!busy_)
        return; // cancelled from the delegate
    std::weak_ptr<VRRecognitionSession> weak = std::static_pointer_cast<VRRecognitionSession>(shared_from_this());
    if (action.kind == Action::Recognize) {
        activelyRecognizing_ = true;
        actionTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(script_["ListeningTime"].doubleValue(1.5), false,
                                                                          [weak](FNTimer&) {
                                                                              if (auto self = weak.lock())
                                                                                  self->finishRecognition();
                                                                          });
        return;
    }
    // The command's own action ends the conversation.
    busy_ = false;
    finished_ = true;
    valid_ = false;
    std::optional<FNError> error;
    auto delegate = delegate_.lock();
    if (action.kind == Action::OpenURL && performHandlerActions_ && delegate)
        error = delegate->recognitionSessionOpenURL(*this, action.url);
    complete(error);
}

void VRRecognitionSession::finishRecognition()
{
    actionTimer_ = nullptr;
    activelyRecognizing_ = false;
    busy_ = false;
    std::string heard;
    if (auto path = std::exchange(nextInputPath_, std::nullopt)) {
        std::string reason;
        if (auto data = FNDataWithContentsOfFile(*path, &reason, kVRInputMaxBytes))
            heard.assign(data->begin(), data->end());
        else
            FNLogError("The recognition's audio input %@ cannot be read: %@", *path, reason);
    } else if (auto& microphone = VRSimulatedDeviceState().microphone; !microphone.empty()) {
        heard = microphone.front();
        microphone.pop_front();
    }
    recorder_.record("heard", {heard});
    const FNValue* command = nullptr;
    if (const auto* commands = script_["Commands"].asArray()) {
        auto phrase = VRNormalizedPhrase(heard);
        for (const auto& candidate : *commands)
            if (!phrase.empty() && VRNormalizedPhrase(candidate["Phrase"].stringValue()) == phrase) {
                command = &candidate;
                break;
            }
    }
    if (!command) {
        // Nothing matched: the conversation may start over.
        finished_ = true;
        valid_ = true;
        result_.reset();
        status_.reset();
        complete(std::nullopt);
        return;
    }
    if (auto code = (*command)["Error"].asInteger()) {
        finished_ = true;
        valid_ = false;
        complete(VRMakeError(int(*code), "the command failed"));
        return;
    }
    result_ = (*command)["Result"].isString() ? std::optional((*command)["Result"].stringValue()) : std::nullopt;
    status_ = (*command)["Status"].isString() ? std::optional((*command)["Status"].stringValue()) : std::nullopt;
    feedback_ = (*command)["Feedback"].stringValue(result_.value_or(""));
    if ((*command)["URL"].isString())
        next_ = {Action::OpenURL, (*command)["URL"].stringValue()};
    else if ((*command)["Then"].stringValue() == "listen")
        next_ = {Action::Recognize, {}};
    else
        next_ = {Action::End, {}};
    complete(std::nullopt);
}

void VRRecognitionSession::complete(const std::optional<FNError>& error)
{
    recorder_.record("complete", {error ? FNValue(error->code) : FNValue()});
    if (auto delegate = delegate_.lock())
        delegate->recognitionSessionDidCompleteActionWithError(*this, error);
}

std::optional<FNError> VRRecognitionSession::reset()
{
    stopTimers();
    busy_ = activelyRecognizing_ = deferred_ = finished_ = false;
    valid_ = true;
    next_ = {};
    result_.reset();
    status_.reset();
    recorder_.record("reset");
    return std::nullopt;
}

void VRRecognitionSession::cancel() { cancelMaintainingKeepAlive(false); }

void VRRecognitionSession::cancelMaintainingKeepAlive(bool keepAlive)
{
    stopTimers();
    busy_ = activelyRecognizing_ = deferred_ = false;
    finished_ = true;
    valid_ = false;
    recorder_.record("cancel", {keepAlive});
}

void VRRecognitionSession::stopTimers()
{
    if (auto timer = std::exchange(actionTimer_, nullptr))
        timer->invalidate();
    if (auto timer = std::exchange(speakingTimer_, nullptr))
        timer->invalidate();
}

std::optional<FNError> VRRecognitionSession::beginSpeakingFeedbackString() { return beginSpeakingString(feedback_); }

std::optional<FNError> VRRecognitionSession::beginSpeakingString(const std::string& text)
{
    if (text.empty())
        return VRMakeError(kVRErrorNothingToSpeak, "nothing to speak");
    if (speakingTimer_)
        return VRMakeError(kVRErrorBusy, "already speaking");
    VRSimulatedDeviceState().spoken.push_back(text);
    std::weak_ptr<VRRecognitionSession> weak = std::static_pointer_cast<VRRecognitionSession>(shared_from_this());
    speakingTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(script_["SpeakingTime"].doubleValue(0.8), false,
                                                                        [weak](FNTimer&) {
                                                                            auto self = weak.lock();
                                                                            if (!self)
                                                                                return;
                                                                            self->speakingTimer_ = nullptr;
                                                                            if (auto delegate = self->delegate_.lock())
                                                                                delegate->recognitionSessionDidFinishSpeakingFeedbackStringWithError(
                                                                                    *self, std::nullopt);
                                                                        });
    return std::nullopt;
}

std::string VRRecognitionSession::keywordAtIndex(int index) const
{
    return index >= 0 && index < keywordCount() ? keywords_[std::size_t(index)] : std::string();
}
