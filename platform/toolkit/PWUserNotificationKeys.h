#pragma once

// Keys of a text-input action's parameters and of the response it sends.
inline constexpr const char* PWUserNotificationTextInputActionButtonTitleKey = "PWUserNotificationTextInputActionButtonTitleKey";
inline constexpr const char* PWUserNotificationActionResponseTypedTextKey = "PWUserNotificationActionResponseTypedTextKey";
