#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNTimer;

// The device's speech-recognition service, simulated from a script on the device: the framework's
// directory holds the service (its binary marks it installed) and "Script.plist", which names the
// languages, the keywords, the microphone level, the listening and speaking times and the commands
// (each a phrase, the result and status to show, the feedback to speak, and what it does next: a
// URL to open, listen again, or end). What the microphone hears is told by the simulated device
// (VRSpeechSimulation); a test audio file holds the words it stands for. Main thread.

inline constexpr const char* kVRFrameworkDirectory = "/System/Library/PrivateFrameworks/Voxhall.framework";
inline constexpr const char* kVRErrorDomain = "kVRErrorDomain";
// The user chose another spoken language (default centre, no object).
inline constexpr const char* kVRPreferencesSpokenLanguageChangedNotification =
    "kVRPreferencesSpokenLanguageChangedNotification";
// The session's keywords changed (object: the session).
inline constexpr const char* kVRRecognitionSessionKeywordsDidChangeNotification =
    "kVRRecognitionSessionKeywordsDidChangeNotification";

// Error codes of kVRErrorDomain.
inline constexpr int kVRErrorCancelled = -4002;
inline constexpr int kVRErrorBusy = -4003;
inline constexpr int kVRErrorFinished = -4004;
inline constexpr int kVRErrorNothingToSpeak = -4005;
inline constexpr int kVRErrorNoURL = -4007;

// Whether the service is installed on the device (its session and cache-listener classes).
bool VRRecognitionSessionAvailable();
bool VRCacheUpdateListenerAvailable();

// Nothing when the service or its script cannot be read.
std::optional<std::vector<std::string>> VRPreferencesCopyAvailableLanguageIdentifiers();
// The user's choice, else the first available language; nothing without either.
std::optional<std::string> VRPreferencesCopySpokenLanguageIdentifier();
// Saved in the user's preferences and announced.
void VRPreferencesSetSpokenLanguageIdentifier(const std::string& language);
// The device path of a resource of the spoken language's model ("<language>.lproj/<name>.<type>"),
// nothing when it is not there.
std::optional<std::string> VRRecognitionModelCopyResourceURL(const std::string& name, const std::string& type);

// Keeps the recognition caches up to date in the background while listening.
class VRCacheUpdateListener : public FNObject {
public:
    static std::shared_ptr<VRCacheUpdateListener> sharedListener();
    void startListening() { listening_ = true; }
    void stopListening() { listening_ = false; }
    bool isListening() const { return listening_; }

private:
    bool listening_ = false;
};

// The simulated device's microphone: what is said next, one phrase per recognition.
class VRSpeechSimulation {
public:
    static void say(const std::string& phrase);
    // Every string spoken by a session, in order.
    static std::vector<std::string> spokenStrings();
};

class VRRecognitionSession;

class VRRecognitionSessionDelegate {
public:
    virtual ~VRRecognitionSessionDelegate() = default;
    // Whether the action begins at once; no defers it until beginNextAction is asked again.
    virtual bool recognitionSessionWillBeginAction(VRRecognitionSession&) { return true; }
    virtual void recognitionSessionDidBeginAction(VRRecognitionSession&) {}
    virtual void recognitionSessionDidCompleteActionWithError(VRRecognitionSession&, const std::optional<FNError>&) {}
    // A command's URL; an error when it cannot be opened.
    virtual std::optional<FNError> recognitionSessionOpenURL(VRRecognitionSession&, const std::string&) { return std::nullopt; }
    virtual void recognitionSessionDidFinishSpeakingFeedbackStringWithError(VRRecognitionSession&,
                                                                            const std::optional<FNError>&) {}
};

// One conversation: recognitions and the actions of what was recognized, one at a time.
class VRRecognitionSession : public FNObject {
public:
    VRRecognitionSession();
    ~VRRecognitionSession() override;

    void setDelegate(const std::shared_ptr<VRRecognitionSessionDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<VRRecognitionSessionDelegate> delegate() const { return delegate_.lock(); }

    // Configuration; each is recorded.
    void setDebugDumpEnabled(bool enabled);
    void setSensitiveActionsEnabled(bool enabled);
    void setPerformRecognitionHandlerActions(bool perform);
    void setInputLevelUpdateInterval(double interval);
    void setKeywordPhase(int phase);
    void setBluetoothInputAllowed(bool allowed);
    bool sensitiveActionsEnabled() const { return sensitiveActionsEnabled_; }
    bool bluetoothInputAllowed() const { return bluetoothInputAllowed_; }
    // The next recognition hears the file instead of the microphone.
    void setNextRecognitionAudioInputPath(const std::string& path);
    void setNextRecognitionRequiresReset(bool requiresReset);

    // The next (or deferred, or current) action is a recognition.
    bool isRecognizing() const;
    bool hasDeferredAction() const { return deferred_; }
    bool isBusy() const { return busy_; }
    bool isActivelyRecognizing() const { return activelyRecognizing_; }
    bool isFinished() const { return finished_; }
    bool isValid() const { return valid_; }
    bool nextActionWillRecognize() const { return next_.kind == Action::Recognize; }
    bool nextActionWillTerminateSession() const { return next_.kind == Action::OpenURL; }
    // In decibels; 0 while not listening.
    float inputLevelDB() const;

    std::optional<FNError> beginNextAction();
    // A finished session listens again.
    std::optional<FNError> reset();
    void cancel();
    void cancelMaintainingKeepAlive(bool keepAlive);

    std::optional<std::string> displayResultString() const { return result_; }
    std::optional<std::string> displayStatusString() const { return status_; }
    std::optional<FNError> beginSpeakingFeedbackString();
    std::optional<FNError> beginSpeakingString(const std::string& text);

    int keywordCount() const { return int(keywords_.size()); }
    std::string keywordAtIndex(int index) const;

    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }

private:
    struct Action {
        enum Kind { Recognize, OpenURL, End } kind = Recognize;
        std::string url;
    };
    void startAction();
    void finishRecognition();
    void complete(const std::optional<FNError>& error);
    void stopTimers();

    std::weak_ptr<VRRecognitionSessionDelegate> delegate_;
    FNValue script_;
    std::vector<std::string> keywords_;
    bool keywordsAnnounced_ = false;
    Action next_;
    bool deferred_ = false;
    bool busy_ = false;
    bool activelyRecognizing_ = false;
    bool finished_ = false;
    bool valid_ = true;
    bool performHandlerActions_ = true;
    bool sensitiveActionsEnabled_ = false;
    bool bluetoothInputAllowed_ = false;
    std::optional<std::string> nextInputPath_;
    std::optional<std::string> result_;
    std::optional<std::string> status_;
    std::string feedback_;
    std::shared_ptr<FNTimer> actionTimer_;
    std::shared_ptr<FNTimer> speakingTimer_;
    FNCallRecorder recorder_;
};
