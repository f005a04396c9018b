/*
 * Links the simulated radio and its clients in both directions. Network events are packed into a
 * dictionary where they carry data and posted on the default telephony centre, so listeners hear
 * them later on the main queue. Client answers and cancels are only recorded in USSD_, under
 * mutex_, for the accessors to read back. No session state is checked, so sensible ordering is up
 * to the caller.
 */
#include "telephony/TYUSSD.h"

#include "telephony/TYTelephonyCenter.h"

namespace {

} // namespace

void TYSimulatedRadio::reportUSSDSessionBegin()
{
    TYTelephonyCenterPost(kTYUSSDSessionBeginNotification);
}

void TYSimulatedRadio::reportUSSDString(const std::string& text, bool responseRequested, std::optional<bool> outgoing)
{
    FNValue info = FNValue::dictionary({{kTYUSSDSessionString, text}, {kTYUSSDSessionResponseRequested, responseRequested}});
    // The key is left out when the direction is unknown, so a listener can tell that from an
    // explicit false.
    if (outgoing)
        info.set(kTYUSSDSessionStringIsOutgoing, *outgoing);
    TYTelephonyCenterPost(kTYUSSDSessionStringNotification, info);
}

void TYSimulatedRadio::reportUSSDSessionEnd()
{
    TYTelephonyCenterPost(kTYUSSDSessionEndNotification);
}

void TYSimulatedRadio::reportUSSDSessionError(const std::optional<std::string>& errorCode)
{
    // Without a code the dictionary is empty, so listeners must allow for a missing error string.
    TYTelephonyCenterPost(kTYUSSDSessionErrorNotification,
         errorCode ? FNValue::dictionary({{kTYUSSDSessionErrorString, *errorCode}}) : FNValue::dictionary({}));
}

void TYSimulatedRadio::reportUSSDSessionTerminated()
{
    TYTelephonyCenterPost(kTYUSSDSessionTerminatedNotification);
}

void TYSimulatedRadio::reportSettingResult(const std::string& notification, const FNValue& info)
{
    TYTelephonyCenterPost(notification, info);
}

void TYSimulatedRadio::reportClass0Message(const std::string& text, const std::optional<std::string>& address)
{
    FNValue info = FNValue::dictionary({{kTYSMSClass0String, text}});
    if (address)
        info.set(kTYSMSClass0AddressString, *address);
    TYTelephonyCenterPost(kTYSMSClass0StringReceivedNotification, info);
}

std::vector<std::string> TYSimulatedRadio::USSDResponses() const
{
    // The lock covers the copying of the list, so the caller's copy is unaffected by later
    // answers.
    std::lock_guard lock(mutex_);
    return USSD_.responses;
}

int TYSimulatedRadio::USSDCancels() const
{
    std::lock_guard lock(mutex_);
    return USSD_.cancels;
}

void TYSimulatedRadio::noteUSSDResponse(const std::string& text)
{
    std::lock_guard lock(mutex_);
    USSD_.responses.push_back(text);
}

void TYSimulatedRadio::noteUSSDCancel()
{
    std::lock_guard lock(mutex_);
    ++USSD_.cancels;
}

void TYUSSDSessionSendResponse(const std::string& text)
{
    TYSimulatedRadio::sharedInstance()->noteUSSDResponse(text);
}

void TYUSSDSessionCancel()
{
    TYSimulatedRadio::sharedInstance()->noteUSSDCancel();
}
