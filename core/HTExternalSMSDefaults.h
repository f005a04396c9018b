#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The messages application's settings (domain "com.varnel.Messages"), read by the shell as typed properties.
class HTExternalSMSDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalSMSDefaults() : GWAbstractDefaultDomain("com.varnel.Messages") {}

    std::uint32_t msgChatUnreadConversationCount() const { return static_cast<std::uint32_t>(integerForProperty("msgChatUnreadConversationCount")); }
    bool isComposingNewMessage() const { return boolForProperty("composingNewMessage"); }
    std::optional<std::string> suspendedGroupId() const { return optionalStringForProperty("suspendedGroupId"); }

protected:
    void _bindAndRegisterDefaults() override;
};
