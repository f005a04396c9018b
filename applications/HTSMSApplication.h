#pragma once

#include "applications/HTApplication.h"

inline constexpr const char* kHTMessagesApplicationBundleIdentifier = "com.varnel.Messages";

// The messages application: it launches showing the conversation list or one conversation as its
// unread state says, so its launch image is chosen the same way.
class HTSMSApplication : public HTApplication {
public:
    using HTApplication::HTApplication;

    FNValue objectForActivationSetting(GWSettingKey setting) const override;
};
