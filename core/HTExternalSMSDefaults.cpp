#include "core/HTExternalSMSDefaults.h"

void HTExternalSMSDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("msgChatUnreadConversationCount", "MSGUnreadConversationCount", 0, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("composingNewMessage", "MSGComposingNewMessage", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("suspendedGroupId", "MSGSuspendedGroupID", FNValue(), 1);
}
