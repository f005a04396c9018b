/*
 * Turns remote-alert configurations, activation options and errors into values for messages and
 * rebuilds them at the other end. Configurations and options become dictionaries with a class tag,
 * which decoding compares before it looks at the fields; an error becomes serialized data without
 * a tag. An unset optional field is left out when encoding. Decoding takes its absence as unset,
 * but refuses the whole configuration or options when the field is there with the wrong type.
 */
#include "hearthservices/HTSRemoteAlertService.h"

#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"

namespace {

constexpr char kClassKey[] = "class";
constexpr char kConfigurationClass[] = "HTSRemoteAlertConfiguration";
constexpr char kActivationOptionsClass[] = "HTSRemoteAlertActivationOptions";

// Keeps an absent text apart from an empty one: a null value gives nothing, while "" gives a
// string that counts as set. The decoders refuse other non-string types before calling this, so
// nothing can only mean absent here.
std::optional<std::string> optionalText(const FNValue& value)
{
    if (auto text = value.asString())
        return std::string(*text);
    return std::nullopt;
}

} // namespace

HTSRemoteAlertConfiguration::HTSRemoteAlertConfiguration(std::string serviceName, std::string viewControllerClassName)
    : serviceName_(std::move(serviceName)), viewControllerClassName_(std::move(viewControllerClassName))
{
}

bool HTSRemoteAlertConfiguration::namesSameAlertAs(const HTSRemoteAlertConfiguration& other) const
{
    // The car application is compared as an optional, so an unset identifier and an empty one make
    // two different alerts.
    return serviceName_ == other.serviceName_ && viewControllerClassName_ == other.viewControllerClassName_ &&
           impersonatedAutocastAppIdentifier_ == other.impersonatedAutocastAppIdentifier_ && forAutocast_ == other.forAutocast_;
}

FNValue HTSRemoteAlertConfiguration::encoded() const
{
    FNValue value = FNValue::dictionary({{kClassKey, kConfigurationClass},
                                         {"serviceName", serviceName_},
                                         {"viewControllerClassName", viewControllerClassName_},
                                         {"isForAutocast", forAutocast_}});
    if (impersonatedAutocastAppIdentifier_)
        value.set("impersonatedAutocastAppIdentifier", *impersonatedAutocastAppIdentifier_);
    // The setter accepts any value, but decode() refuses a configuration whose user info is
    // present and no dictionary, so such a value is not sent.
    if (userInfo_.isDictionary())
        value.set("userInfo", userInfo_);
    return value;
}

std::shared_ptr<HTSRemoteAlertConfiguration> HTSRemoteAlertConfiguration::decode(const FNValue& value)
{
    if (!value.isDictionary() || value[kClassKey].stringValue() != kConfigurationClass)
        return nullptr;
    const FNValue& service = value["serviceName"];
    const FNValue& className = value["viewControllerClassName"];
    const FNValue& car = value["isForAutocast"];
    const FNValue& impersonated = value["impersonatedAutocastAppIdentifier"];
    const FNValue& userInfo = value["userInfo"];
    // The two names must be strings, though they may be empty. The other three fields may be
    // missing, but one wrong type refuses everything: a car flag sent as the string "yes" gives
    // null, not a configuration with the flag off.
    if (!service.isString() || !className.isString() || (!car.isNull() && !car.isBoolean()) ||
        (!impersonated.isNull() && !impersonated.isString()) || (!userInfo.isNull() && !userInfo.isDictionary()))
        return nullptr;
    auto configuration = std::make_shared<HTSRemoteAlertConfiguration>(service.stringValue(), className.stringValue());
    configuration->setForAutocast(car.boolValue());
    configuration->setImpersonatedAutocastAppIdentifier(optionalText(impersonated));
    // When the key was absent this stores a null value, which encoded() leaves out again.
    configuration->setUserInfo(userInfo);
    return configuration;
}

std::string HTSRemoteAlertConfiguration::description() const
{
    return FNFormat("<HTSRemoteAlertConfiguration: serviceName=%@; viewControllerClassName=%@; forAutocast=%d>", serviceName_,
                    viewControllerClassName_, forAutocast_ ? 1 : 0);
}

FNValue HTSRemoteAlertActivationOptions::encoded() const
{
    FNValue value = FNValue::dictionary({{kClassKey, kActivationOptionsClass}});
    if (reason_)
        value.set("reason", *reason_);
    return value;
}

std::shared_ptr<HTSRemoteAlertActivationOptions> HTSRemoteAlertActivationOptions::decode(const FNValue& value)
{
    if (!value.isDictionary() || value[kClassKey].stringValue() != kActivationOptionsClass)
        return nullptr;
    const FNValue& reason = value["reason"];
    // The reason may be missing, so a dictionary with nothing but the class tag decodes to options
    // without a reason.
    if (!reason.isNull() && !reason.isString())
        return nullptr;
    return std::make_shared<HTSRemoteAlertActivationOptions>(optionalText(reason));
}

FNData HTSRemoteAlertEncodeError(const FNError& error)
{
    // The code has to go in as an integer, because the decoder refuses an error whose code is of
    // another type.
    const FNValue plist = FNValue::dictionary(
        {{"domain", error.domain}, {"code", static_cast<long long>(error.code)}, {"description", error.description}});
    return FNPropertyListSerialization::dataWithPropertyList(plist, FNPropertyListFormat::Binary).value_or(FNData());
}

std::optional<FNError> HTSRemoteAlertDecodeError(const FNValue& value)
{
    const FNData* data = value.asData();
    if (!data)
        return std::nullopt;
    auto plist = FNPropertyListSerialization::propertyListWithData(*data);
    // Only the domain and the code are required. The description is not tested, so an error that
    // comes without one is still decoded.
    if (!plist || !plist->isDictionary() || !(*plist)["domain"].isString() || !(*plist)["code"].isInteger())
        return std::nullopt;
    return FNError{(*plist)["domain"].stringValue(), (*plist)["code"].integerValue(), (*plist)["description"].stringValue()};
}
