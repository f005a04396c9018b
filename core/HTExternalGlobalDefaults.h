#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <string>

// The device-wide preferences: locale, languages and keyboards, read and written for any
// application. It keeps no state of its own, so any thread may use it.
class HTExternalGlobalDefaults : public FNObject {
public:
    std::string locale() const;
    void setLocale(const std::string& locale);
    FNValue languages() const;
    void setLanguages(const FNValue& languages);
    FNValue keyboards() const;
    void setKeyboards(const FNValue& keyboards);

    void synchronizeGlobalPreferences();
    // Removes the formatted phone number kept for this host; a value kept for any host stays.
    void removeFormattedPhoneNumberFromGlobalPreferences();
    void flushExternalCaches();
};
