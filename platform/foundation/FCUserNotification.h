#pragma once

#include <cstdint>

// The user-notification request shared by the shell and the clients of its named port: a
// dictionary of these keys travels after a 28-byte header whose message id carries the flags; the
// one reply carries a response code, and the text-field values when the alert had fields.
inline constexpr char kFCUserNotificationTokenKey[] = "Token";
inline constexpr char kFCUserNotificationTimeoutKey[] = "Timeout";
inline constexpr char kFCUserNotificationAlertSourceKey[] = "AlertSource";
inline constexpr char kFCUserNotificationAlertTopMostKey[] = "AlertTopMost";
inline constexpr char kFCUserNotificationAlertHeaderKey[] = "AlertHeader";
inline constexpr char kFCUserNotificationAlertMessageKey[] = "AlertMessage";
inline constexpr char kFCUserNotificationDefaultButtonTitleKey[] = "DefaultButtonTitle";
inline constexpr char kFCUserNotificationAlternateButtonTitleKey[] = "AlternateButtonTitle";
inline constexpr char kFCUserNotificationOtherButtonTitleKey[] = "OtherButtonTitle";
inline constexpr char kFCUserNotificationTextFieldTitlesKey[] = "TextFieldTitles";
inline constexpr char kFCUserNotificationTextFieldValuesKey[] = "TextFieldValues";
inline constexpr char kFCUserNotificationKeyboardTypesKey[] = "KeyboardTypes";
inline constexpr char kFCUserNotificationSoundPathKey[] = "SoundPath";
inline constexpr char kFCUserNotificationLocalizationPathKey[] = "LocalizationPath";

// The name of the shell's port.
inline constexpr char kFCUserNotificationPortName[] = "com.varnel.HTUserNotification";

// Request flags (the message id).
inline constexpr std::uint32_t kFCUserNotificationAlertLevelMask = 0x3;
inline constexpr std::uint32_t kFCUserNotificationPlainAlertLevel = 3;
inline constexpr std::uint32_t kFCUserNotificationCancelFlag = 0x8;
inline constexpr std::uint32_t kFCUserNotificationUpdateFlag = 0x10;
inline constexpr std::uint32_t kFCUserNotificationNoDefaultButtonFlag = 0x20;
// Text field i is a secure (password) field.
constexpr std::uint32_t FCUserNotificationSecureTextField(unsigned index)
{
    return index < 16 ? 0x10000u << index : 0;
}

// Response codes.
inline constexpr std::uint32_t kFCUserNotificationDefaultResponse = 0;
inline constexpr std::uint32_t kFCUserNotificationAlternateResponse = 1;
inline constexpr std::uint32_t kFCUserNotificationOtherResponse = 2;
inline constexpr std::uint32_t kFCUserNotificationCancelResponse = 3;

// The header before the payload, in both directions.
inline constexpr std::size_t kFCUserNotificationHeaderSize = 28;
