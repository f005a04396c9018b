#include "applications/HTSMSApplication.h"

#include "applications/HTActivationSettings.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalSMSDefaults.h"

FNValue HTSMSApplication::objectForActivationSetting(GWSettingKey setting) const
{
    if (setting != HTActivationSettingLaunchImageName || isRunning())
        return HTApplication::objectForActivationSetting(setting);
    auto messages = HTDefaults::externalDefaults()->smsDefaults();
    if (messages->isComposingNewMessage())
        return HTApplication::objectForActivationSetting(setting);
    if (const std::uint32_t unread = messages->msgChatUnreadConversationCount(); unread >= 1)
        return FNValue(unread == 1 ? "Default-sms" : "Default");
    if (messages->suspendedGroupId())
        return FNValue("Default-sms");
    return HTApplication::objectForActivationSetting(setting);
}
