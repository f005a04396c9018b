/*
 * Turns lists of setting notifications, each a name with an info value, into alert text and
 * compares the whole string, so spacing and line breaks count as much as the words. Both tests go
 * through one helper that adds the answers to an array in order and then asks for the text of that
 * array. One test covers single answers, the other how several are joined and what empty input
 * gives. Neither test calls boot(), and the array is local to each call, so no answer carries over
 * from one case to the next.
 */
#include "support/HTShellTestCase.h"

#include "telephony/FNDictionary+TYHelpers.h"
#include "telephony/FNMutableArray+PrefsNotifications.h"
#include "telephony/TYUSSD.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The texts come from the demo phone's "USSD" table.
class HTSupplementaryServiceTextsTest : public HTShellTestCase {
protected:
    static std::string textOf(std::initializer_list<std::pair<const char*, FNValue>> answers)
    {
        // Starts as a default FNValue and is filled in place by the calls below; with no answers
        // it reaches the text function untouched.
        FNValue array;
        for (const auto& [name, info] : answers)
            PrefsNotifications::addPrefNotificationWithUserInfo(array, name, info);
        return PrefsNotifications::prefsNotificationsAlertString(array);
    }
};

// One answer per case, and the text it shows.
TEST_F(HTSupplementaryServiceTextsTest, AnswersReadAsTheirTexts)
{
    struct Case {
        const char* notification;
        FNValue info;
        const char* text;
    };
    // The cases also fix what missing details read as: a service center answer without an address
    // says "No Address", while fixed dialing without an enabled flag gets no such line. A service
    // type given as the number 33 is printed as "Type 33", and an unknown notification with an
    // unknown type adds no text.
    const Case cases[] = {
        {kTYSettingSaveSuccessNotification,
         FNValue::dictionary({{kTYSettingType, kTYSettingTypeCallForwarding},
                              {kTYSettingMMIProcedure, kTYSettingMMIProcedureActivation},
                              {kTYSettingCallClass, kTYSettingCallClassVoice},
                              {kTYSettingCallForwardingReason, kTYSettingCallForwardingReasonUnconditional},
                              {kTYSettingCallForwardingNumber, "+15550100"},
                              {kTYSettingEnabled, true}}),
         "Setting Activation SucceededVoice Call Forwarding\nOn All Calls\nForwards to +15550100\nEnabled"},
        {kTYSettingRequestErrorNotification, FNValue(), "Setting Interrogation Failed"},
        {kTYSettingSaveSuccessNotification, FNValue::dictionary({{kTYSettingType, kTYSettingTypePIN}}), "Setting PIN Succeeded"},
        {kTYSettingRequestSuccessNotification,
         FNValue::dictionary({{kTYSettingType, kTYSettingTypeCallingLineIdRestriction},
                              {kTYSettingCallingLineIdRestriction, kTYSettingCallingLineIdRestrictionTemporarilyEnabled}}),
         "Setting Interrogation SucceededCalling Line ID Restriction\nNetwork Controlled"},
        {kTYSettingRequestSuccessNotification,
         FNValue::dictionary({{kTYSettingType, kTYSettingTypeFixedDialing}, {kTYSettingCallClass, kTYSettingCallClassData}}),
         "Setting Interrogation SucceededData Fixed Dialing"},
        {kTYSettingRequestSuccessNotification, FNValue::dictionary({{kTYSettingType, kTYSettingTypeServiceCenterAddress}}),
         "Setting Interrogation SucceededService Center Address\nNo Address"},
        {kTYSettingSaveErrorNotification,
         FNValue::dictionary({{kTYSettingType, kTYSettingTypeSupplementaryServicePassword},
                              {kTYSettingSupplementaryServiceType, 33}}),
         "Setting  FailedSupplementary Service Password\nType 33"},
        {"SomeOtherNotification", FNValue::dictionary({{kTYSettingType, "SomeOtherType"}}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf({{c.notification, c.info}}), c.text) << c.text;
}

// Two answers are one blank line apart, with nothing after the last; no answers read empty.
TEST_F(HTSupplementaryServiceTextsTest, AnswersJoinWithOneBlankLine)
{
    // The flag is present but false, which reads "Disabled"; leaving it out is a different case.
    const FNValue waiting = FNValue::dictionary({{kTYSettingType, kTYSettingTypeCallWaiting},
                                                 {kTYSettingCallClass, kTYSettingCallClassVoice},
                                                 {kTYSettingEnabled, false}});
    // The exact match also fixes the order of the answers and rules out a trailing newline.
    EXPECT_EQ(textOf({{kTYSettingRequestSuccessNotification, waiting}, {kTYSettingRequestErrorNotification, FNValue()}}),
              "Setting Interrogation SucceededVoice Call Waiting\nDisabled\n\nSetting Interrogation Failed");
    EXPECT_EQ(textOf({}), "");
    EXPECT_EQ(TYHelpers::USSDString("NO_SUCH_KEY"), "") << "a key without a translation shows nothing";
}

} // namespace
