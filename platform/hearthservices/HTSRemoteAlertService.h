#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <optional>
#include <string>

// What clients and the shell share of the remote-alert service.
inline constexpr char HTSRemoteAlertServiceIdentifier[] = "com.varnel.hearth.remote-alert-service";
inline constexpr char HTSRemoteAlertEntitlement[] = "com.varnel.hearth.remote-alert";
inline constexpr char HTSRemoteCarAlertEntitlement[] = "com.varnel.hearth.remote-car-alert";
inline constexpr char kHTSRemoteAlertServiceClientMessageKeyConfiguration[] = "configuration";
inline constexpr char kHTSRemoteAlertServiceClientMessageKeyCreateIfNone[] = "createIfNone";
inline constexpr char kHTSRemoteAlertServiceClientMessageKeyRemoteAlertToken[] = "remoteAlertToken";
inline constexpr char kHTSRemoteAlertServiceClientMessageKeyActivationOptions[] = "activationOptions";
inline constexpr char kHTSRemoteAlertServiceMessageKeyHandleToken[] = "handleToken";
inline constexpr char kHTSRemoteAlertServiceServerMessageKeyHandleInfos[] = "handleInfos";
inline constexpr char kHTSRemoteAlertServiceServerMessageKeyActive[] = "active";
inline constexpr char kHTSRemoteAlertServiceServerMessageKeyInvalidationReason[] = "invalidationReason";
inline constexpr char kHTSRemoteAlertServiceServerMessageKeyInvalidationUnderlyingError[] = "invalidationUnderlyingError";

// The client-side request option under which a configuration's user info travels, and the one that
// names the car application a remote alert stands in for.
inline constexpr char HTSUIRemoteAlertOptionUserInfo[] = "HTSUIRemoteAlertOptionUserInfo";
inline constexpr char HTSUIRemoteAlertOptionImpersonatedAutocastApp[] = "HTSUIRemoteAlertOptionImpersonatedAutocastApp";

// A notification name that asks for no notification.
inline constexpr char HTSUINullNotificationName[] = "HTSUINullNotificationName";

// Why a remote alert ended, as told to its clients.
enum class HTSRemoteAlertInvalidationReason : std::int64_t {
    CreationRefused = 1,
    ClientRequest = 2,
    DismissalRequest = 3,
    RequestFailed = 4,
    ServiceTerminated = 5,
};

// A remote alert as a client describes it: the view service and its view controller class, the
// car application it may stand in for and whether it goes on the car screen. The user info is
// only passed on. Encoded for messages as a tagged dictionary; decoding takes nothing on trust.
class HTSRemoteAlertConfiguration : public FNObject {
public:
    HTSRemoteAlertConfiguration(std::string serviceName, std::string viewControllerClassName);

    const std::string& serviceName() const { return serviceName_; }
    const std::string& viewControllerClassName() const { return viewControllerClassName_; }
    const std::optional<std::string>& impersonatedAutocastAppIdentifier() const { return impersonatedAutocastAppIdentifier_; }
    void setImpersonatedAutocastAppIdentifier(std::optional<std::string> identifier)
    {
        impersonatedAutocastAppIdentifier_ = std::move(identifier);
    }
    bool isForAutocast() const { return forAutocast_; }
    void setForAutocast(bool flag) { forAutocast_ = flag; }
    const FNValue& userInfo() const { return userInfo_; }
    void setUserInfo(FNValue userInfo) { userInfo_ = std::move(userInfo); }

    // Same service, class, car application and car flag; the user info does not count.
    bool namesSameAlertAs(const HTSRemoteAlertConfiguration& other) const;

    FNValue encoded() const;
    // Nothing for anything but a well-formed configuration.
    static std::shared_ptr<HTSRemoteAlertConfiguration> decode(const FNValue& value);

    std::string description() const override;

private:
    const std::string serviceName_;
    const std::string viewControllerClassName_;
    std::optional<std::string> impersonatedAutocastAppIdentifier_;
    bool forAutocast_ = false;
    FNValue userInfo_;
};

// How a client asks for an activation: an optional custom reason passed on to the alert.
class HTSRemoteAlertActivationOptions : public FNObject {
public:
    explicit HTSRemoteAlertActivationOptions(std::optional<std::string> reason = std::nullopt) : reason_(std::move(reason)) {}
    const std::optional<std::string>& reason() const { return reason_; }

    FNValue encoded() const;
    static std::shared_ptr<HTSRemoteAlertActivationOptions> decode(const FNValue& value);

private:
    std::optional<std::string> reason_;
};

// An error as it travels to clients: a binary property list of its domain, code and text.
FNData HTSRemoteAlertEncodeError(const FNError& error);
std::optional<FNError> HTSRemoteAlertDecodeError(const FNValue& value);
