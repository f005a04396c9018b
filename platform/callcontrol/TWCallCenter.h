#pragma once

#include "audio/AQSystemController.h"
#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Posted on the default in-process centre on the main queue; a call's change has the call as object
// and, in its user info, the status it announces (the call may have moved on before delivery).
inline constexpr const char* TWCallCenterCallStatusChangedNotification = "TWCallCenterCallStatusChangedNotification";
inline constexpr const char* TWCallStatusKey = "TWCallStatus";
inline constexpr const char* TWCallCenterCallCarryoverStateChangedNotification =
    "TWCallCenterCallCarryoverStateChangedNotification";
inline constexpr const char* TWCallCenterControlFailureNotification = "TWCallCenterControlFailureNotification";
inline constexpr const char* TWCallCenterRestartNotification = "TWCallCenterRestartNotification";
inline constexpr const char* TWCallCenterModelStateChangedNotification = "TWCallCenterModelStateChangedNotification";
inline constexpr const char* TWAudioSystemAudioPickableRoutesChanged = "TWAudioSystemAudioPickableRoutesChanged";


// Call states and services.
enum : int { TWCallStatusActive = 1, TWCallStatusHeld = 2, TWCallStatusSending = 3, TWCallStatusRinging = 4,
             TWCallStatusDisconnecting = 5, TWCallStatusDisconnected = 6 };
enum : int { TWCallServiceTelephony = 1, TWCallServiceVistelAudio = 2 };

// One call of the call-control service.
class TWCall : public FNObject {
public:
    TWCall(std::string handle, int service, int status) : handle_(std::move(handle)), service_(service), status_(status) {}

    const std::string& handle() const { return handle_; }
    // The name the other party goes by (a contact's), else the handle.
    const std::string& displayName() const { return displayName_.empty() ? handle_ : displayName_; }
    int status() const { return status_; }
    int service() const { return service_; }
    bool isConferenced() const { return conferenced_; }
    // Seconds since the call connected; 0 before.
    double callDuration() const;
    const std::optional<std::string>& audioCategory() const { return audioCategory_; }
    const std::optional<std::string>& audioMode() const { return audioMode_; }
    bool isEmergency() const { return emergency_; }
    // NO while the call's audio runs on another of the user's devices (a relayed call).
    bool isEndpointOnCurrentDevice() const { return endpointOnCurrentDevice_; }

    std::string description() const override;

private:
    friend class TWCallCenter;
    const std::string handle_;
    const int service_;
    std::string displayName_;
    int status_;
    bool conferenced_ = false;
    bool emergency_ = false;
    bool endpointOnCurrentDevice_ = true;
    std::optional<double> connectedAt_;
    std::optional<std::string> audioCategory_;
    std::optional<std::string> audioMode_;
};

// The call-control service, simulated in the process on the main thread: its calls, the commands
// a client gives, and the control interface a test (or the demo device) uses to dial, ring,
// answer, hold, end and fail calls. Each change is announced as the service announces it, on the
// main queue, after the call list already shows it.
class TWCallCenter : public FNObject {
public:
    static std::shared_ptr<TWCallCenter> sharedInstance();

    // The calls still known (a disconnected call is gone), oldest first.
    const std::vector<std::shared_ptr<TWCall>>& currentCalls() const { return calls_; }
    unsigned currentCallCount() const { return static_cast<unsigned>(calls_.size()); }
    std::shared_ptr<TWCall> callWithStatus(int status) const;
    bool anyCallIsEndpointOnCurrentDevice() const;
    // The call a call screen shows of the calls (all current calls for none): a ringing call,
    // else a sending one, else an active one, else a held one.
    std::shared_ptr<TWCall> displayedCallFromCalls(const std::vector<std::shared_ptr<TWCall>>* calls) const;

    // Commands.
    void disconnectCall(const std::shared_ptr<TWCall>& call);
    void resumeCall(const std::shared_ptr<TWCall>& call);
    void disconnectAllCalls();
    void disconnectCurrentCallAndActivateHeld();
    void answerCall(const std::shared_ptr<TWCall>& call);

    // The simulated service. A new call is a telephony call unless told otherwise.
    std::shared_ptr<TWCall> dialCall(const std::string& handle, int service = TWCallServiceTelephony);
    std::shared_ptr<TWCall> receiveCall(const std::string& handle, int service = TWCallServiceTelephony);
    // Moves a call to a state; disconnecting it (6) removes it from the list.
    void setCallStatus(const std::shared_ptr<TWCall>& call, int status);
    void setCallConferenced(const std::shared_ptr<TWCall>& call, bool conferenced);
    void setCallEmergency(const std::shared_ptr<TWCall>& call, bool emergency);
    void setCallEndpointOnCurrentDevice(const std::shared_ptr<TWCall>& call, bool onCurrentDevice);
    void setCallDisplayName(const std::shared_ptr<TWCall>& call, std::string name);
    void setCallAudio(const std::shared_ptr<TWCall>& call, std::optional<std::string> category, std::optional<std::string> mode);
    // A call's status notification posted again, unchanged (the service repeats itself).
    void repostCallStatus(const std::shared_ptr<TWCall>& call);
    void simulateControlFailure();
    void simulateRestart();
    void simulateModelStateChanged();
    // Calls that exist as the process starts: kept without any notification.
    void restoreCall(const std::shared_ptr<TWCall>& call);

    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }

private:
    void post(const char* name, const std::shared_ptr<TWCall>& call = nullptr);
    void postStatus(const std::shared_ptr<TWCall>& call);
    void changeStatus(const std::shared_ptr<TWCall>& call, int status);

    std::vector<std::shared_ptr<TWCall>> calls_;
    FNCallRecorder recorder_;
};

// The call-control service's audio: the routes a call of a category and mode could use, one of
// them picked.
class TWAudioSystemController : public FNObject {
public:
    static std::shared_ptr<TWAudioSystemController> sharedAudioSystemController();

    // Route descriptions (dictionaries with the route-description keys).
    std::vector<FNValue> pickableRoutesForCategoryAndMode(const std::optional<std::string>& category,
                                                          const std::optional<std::string>& mode) const;

    // The simulated device: the routes on offer, the one with the name picked (none for an empty
    // name); the change is announced.
    void setPickableRoutes(const std::vector<std::string>& names, const std::string& picked);

private:
    std::vector<FNValue> routes_;
};
