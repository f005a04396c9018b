#include "core/HTExternalGlobalDefaults.h"

#include "foundation/FCPreferences.h"

namespace {

FNValue read(const char* key)
{
    return FCPreferencesCopyValue(key, kFCPreferencesAnyApplication, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
}

void write(const char* key, const FNValue& value)
{
    FCPreferencesSetValue(key, value, kFCPreferencesAnyApplication, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
}

} // namespace

std::string HTExternalGlobalDefaults::locale() const
{
    return read("VarnelLocale").stringValue();
}

void HTExternalGlobalDefaults::setLocale(const std::string& locale)
{
    write("VarnelLocale", locale);
}

FNValue HTExternalGlobalDefaults::languages() const
{
    return read("VarnelLanguages");
}

void HTExternalGlobalDefaults::setLanguages(const FNValue& languages)
{
    write("VarnelLanguages", languages);
}

FNValue HTExternalGlobalDefaults::keyboards() const
{
    return read("VarnelKeyboards");
}

void HTExternalGlobalDefaults::setKeyboards(const FNValue& keyboards)
{
    write("VarnelKeyboards", keyboards);
}

void HTExternalGlobalDefaults::synchronizeGlobalPreferences()
{
    FCPreferencesSynchronize(kFCPreferencesAnyApplication, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
}

void HTExternalGlobalDefaults::removeFormattedPhoneNumberFromGlobalPreferences()
{
    FCPreferencesSetValue("HTFormattedPhoneNumber", FNValue(), kFCPreferencesAnyApplication, kFCPreferencesCurrentUser,
                          kFCPreferencesCurrentHost);
    FCPreferencesSynchronize(kFCPreferencesAnyApplication, kFCPreferencesCurrentUser, kFCPreferencesCurrentHost);
}

void HTExternalGlobalDefaults::flushExternalCaches()
{
    FCPreferencesFlushCachesForIdentifier(kFCPreferencesAnyApplication, kFCPreferencesCurrentUser);
}
