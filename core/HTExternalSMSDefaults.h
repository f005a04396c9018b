#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

// The messages application's settings (domain "com.varnel.Messages"), read by the shell as typed properties.
class HTExternalSMSDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalSMSDefaults() : GWAbstractDefaultDomain("com.varnel.Messages") {}

    // 0 when the stored number is no count.
    std::uint32_t msgChatUnreadConversationCount() const
    {
        return static_cast<std::uint32_t>(integerForPropertyInRange("msgChatUnreadConversationCount", 0,
                                                                    std::numeric_limits<std::uint32_t>::max()));
    }
    bool isComposingNewMessage() const { return boolForProperty("composingNewMessage"); }
    std::optional<std::string> suspendedGroupId() const { return optionalStringForProperty("suspendedGroupId"); }

protected:
    void _bindAndRegisterDefaults() override;
};
