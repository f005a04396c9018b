#pragma once

#include "telephony/TYRegistration.h"

#include <string>

// Names of the telephony library's SIM-lock family beyond registration's; each string is its own name.
#define TY_NAME(name) inline constexpr const char* name = #name
TY_NAME(kTYSIMSupportSIMNewInsertionNotification);
TY_NAME(kTYSIMSupportSIMPINEntryErrorNotification);
TY_NAME(kTYSIMSupportSIMPUKEntryErrorNotification);
TY_NAME(kTYSIMSupportSIMNetworkPersonalizationErrorNotification);
TY_NAME(kTYSIMSupportSIMStatusNotReady);
TY_NAME(kTYSIMSupportSIMStatusFixedDialingLocked);
TY_NAME(kTYSIMSupportSIMStatusNetworkLocked);
TY_NAME(kTYSIMSupportSIMStatusCorporateLocked);
TY_NAME(kTYSIMSupportSIMStatusOperatorSubsetLocked);
TY_NAME(kTYSIMSupportSIMStatusServiceProviderLocked);
#undef TY_NAME

// Hands the code to the SIM; the answer comes back as SIM notifications, never as a result.
void TYSIMSupportPINUnlock(const std::string& PIN);
void TYSIMSupportPUKUnlock(const std::string& PUK, const std::string& newPIN);
int TYSIMSupportGetRemainingPINAttempts();
int TYSIMSupportGetRemainingPUKAttempts();
