#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FNObject;
class TNSModule;

// One test alert item of the alert-items screen: its title, the class that shows it, and for the
// passcode items the three values the item is made with.
struct HTAlertTestItem {
    struct Passcode {
        int mode;             // 0 old, 1 new, 2 confirm
        int unlockScreenType; // 0 simple, 1 long, 2 complex
        int simplePasscodeType;
        bool operator==(const Passcode&) const = default;
    };
    const char* title;
    const char* className; // nullptr for no item
    std::optional<Passcode> passcode;
};

// Whether the bulletin alert handlers are off, and the test alert item to show (0 none, 1 to 18).
class HTAlertItemsSettings : public _PWSettings {
public:
    HTAlertItemsSettings();

    void setDefaultValues() override;

    bool disablePOHandlers() const { return boolForKey("disablePOHandlers"); }
    void setDisablePOHandlers(bool value) { setBoolForKey(value, "disablePOHandlers"); }
    std::int64_t testItemToken() const { return integerForKey("testItemToken"); }
    void setTestItemToken(std::int64_t value) { setIntegerForKey(value, "testItemToken"); }

    // The item a token stands for; nothing outside 0 to 18.
    static const HTAlertTestItem* testItemForToken(std::int64_t token);
    // A new item of the token's class, configured as the tour shows it (fake update, passcode
    // step, made-up mail, low battery level 10, in-call maps launch); nothing for 0 or a token
    // outside 1 to 18.
    static std::shared_ptr<FNObject> newTestItemForToken(std::int64_t token);

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
