/*
 * Checks that typed preference accessors, grouped by domain in a registry, agree with the values
 * stored beneath them. Tests seed storage by writing property lists or setting values at a lower
 * level, then read through the accessors; for writes they go the other way and read the raw domain
 * back. Where a file is seeded first, a new registry is built after the write, so the result does
 * not depend on domain objects the shared registry has already made. Change notices arrive through
 * the main queue, which has to be run before they can be checked.
 */
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalGlobalDefaults.h"
#include "core/HTExternalPhoneDefaults.h"
#include "core/HTExternalSMSDefaults.h"
#include "core/HTExternalSettingsDefaults.h"
#include "core/HTExternalSetupDefaults.h"
#include "core/HTExternalSoundsDefaults.h"
#include "core/HTExternalWifiDefaults.h"
#include "foundation/FCPreferences.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "graphicsevents/GRServices.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include "foundation/FNLog.h"

#include <gtest/gtest.h>

class HTDefaultsTest : public testing::Test {
protected:
    // Replaces the whole property list of one domain, so values from an earlier call for the same
    // domain do not linger. The assertion is fatal only to this helper: after a failed write the
    // calling test carries on.
    void writeDomain(const std::string& domain, FNValue values)
    {
        FNFileManager::defaultManager()->createDirectoryAtPath("/home/Library/Preferences", true);
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
            values, "/home/Library/Preferences/" + domain + ".plist", FNPropertyListFormat::Binary));
    }
    // Declared before the registry, so the temporary device is in place when the registry is
    // fetched and is torn down after the fixture's pointer to it is released.
    FNTemporaryDevice device_;
    std::shared_ptr<HTExternalDefaults> external_ = HTDefaults::externalDefaults();
};

// Both registries are made once, and each domain object is made once.
TEST_F(HTDefaultsTest, RegistriesAndDomainsAreMadeOnce)
{
    // These are shared pointers, so equality means the same object, not equal contents.
    EXPECT_EQ(HTDefaults::externalDefaults(), external_);
    EXPECT_EQ(HTDefaults::localDefaults(), HTDefaults::localDefaults());
    EXPECT_EQ(external_->carrierDefaults(), external_->carrierDefaults());
    EXPECT_EQ(external_->globalDefaults(), external_->globalDefaults());
}

// A domain without a value for a bound key reads its default; stored values read typed, and a
// value of the wrong type reads as the type's nothing.
TEST_F(HTDefaultsTest, BoundPropertiesReadStoredValuesOrDefaults)
{
    // Nothing has been stored yet, so these are pure defaults: a switch may default to on or off,
    // and a missing string is an empty optional.
    EXPECT_TRUE(external_->soundDefaults()->keyboardPlaysSounds());
    EXPECT_FALSE(external_->networkDefaults()->wifiEnabled());
    EXPECT_EQ(external_->carrierDefaults()->carrierName(), std::nullopt);
    EXPECT_TRUE(external_->carrierDefaults()->disabledApplicationIDs().isNull());

    writeDomain("com.varnel.carrier", FNValue::dictionary({{"CarrierName", "Northwind"},
                                                            {"DisabledApplications", "not-a-list"},
                                                            {"ShouldHideAllVoicemailUI", true}}));
    writeDomain("com.varnel.Messages", FNValue::dictionary({{"MSGUnreadConversationCount", 3}}));
    HTExternalDefaults fresh;
    EXPECT_EQ(fresh.carrierDefaults()->carrierName(), "Northwind");
    EXPECT_TRUE(fresh.carrierDefaults()->shouldHideAllVoicemailUI());
    // The stored value is a string where a list is expected, so it reads as null, just as an
    // absent key does.
    EXPECT_TRUE(fresh.carrierDefaults()->disabledApplicationIDs().isNull());
    EXPECT_EQ(fresh.smsDefaults()->msgChatUnreadConversationCount(), 3u);
    EXPECT_FALSE(fresh.setupDefaults()->setupFinishedAllSteps());
    EXPECT_EQ(fresh.phoneDefaults()->optionsForProperty("hideMyPhoneNumber"), 2);

    fresh.phoneDefaults()->setHideMyPhoneNumber(true);
    fresh.phoneDefaults()->synchronize();
    // Reading the raw domain proves that the property hideMyPhoneNumber is stored under the
    // different key HideMyNumber.
    EXPECT_TRUE(FNUserDefaults::withDomain("com.varnel.phone")->boolForKey("HideMyNumber"));
}

// A stored number that does not fit the property's type reads as the default, with a log line,
// never as what is left of it once cut down.
TEST_F(HTDefaultsTest, NumbersOutOfRangeReadAsTheDefault)
{
    FNLogCapture log;
    // The property is an unsigned 32-bit number. 2^32 is one past the top and -1 just below the
    // bottom; cut down to 32 bits, -1 would read as 4294967295 instead of 0. The string "7" is
    // converted, and 4294967295.0, the largest value that fits, is kept although stored as a
    // double.
    const std::pair<FNValue, std::uint32_t> cases[] = {
        {FNValue(std::int64_t(1) << 32), 0u}, {FNValue(-1), 0u}, {FNValue(1e30), 0u}, {FNValue("7"), 7u},
        {FNValue(4294967295.0), 4294967295u}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored.description());
        writeDomain("com.varnel.Messages", FNValue::dictionary({{"MSGUnreadConversationCount", stored}}));
        HTExternalDefaults fresh;
        EXPECT_EQ(fresh.smsDefaults()->msgChatUnreadConversationCount(), read);
    }
    // Cutting 2^32 down to 32 bits would also give 0, the default, so only this log line shows
    // that the range check caught it.
    EXPECT_TRUE(log.contains("The default MSGUnreadConversationCount holds 4294967296, which is not a number from 0 to 4294967295"));
}

// The global domain's accessors read and write the device-wide preferences; removing the
// formatted phone number touches only the value kept for this host.
TEST_F(HTDefaultsTest, GlobalPreferences)
{
    auto global = external_->globalDefaults();
    global->setLanguages(FNValue::array({"fr"}));
    global->setLocale("fr_FR");
    global->synchronizeGlobalPreferences();
    // The languages are read back through the domain by name, which shows they left the accessor's
    // own object.
    EXPECT_EQ(FNUserDefaults::withDomain(".GlobalPreferences")->objectForKey("VarnelLanguages"), FNValue::array({"fr"}));
    EXPECT_EQ(global->locale(), "fr_FR");

    // The same key gets a different value for each host scope, so the value that survives shows
    // which scope was removed.
    FCPreferencesSetValue("HTFormattedPhoneNumber", "any", kFCPreferencesAnyApplication, kFCPreferencesCurrentUser,
                          kFCPreferencesAnyHost);
    FCPreferencesSetValue("HTFormattedPhoneNumber", "this", kFCPreferencesAnyApplication, kFCPreferencesCurrentUser,
                          kFCPreferencesCurrentHost);
    global->removeFormattedPhoneNumberFromGlobalPreferences();
    EXPECT_TRUE(FCPreferencesCopyValue("HTFormattedPhoneNumber", kFCPreferencesAnyApplication,
                                       kFCPreferencesCurrentUser, kFCPreferencesCurrentHost)
                    .isNull());
    EXPECT_EQ(FCPreferencesCopyValue("HTFormattedPhoneNumber", kFCPreferencesAnyApplication, kFCPreferencesCurrentUser,
                                     kFCPreferencesAnyHost),
              FNValue("any"));
}

// Setting the software-update badge saves it and tells the settings application every time.
TEST_F(HTDefaultsTest, SoftwareUpdateBadgeAlwaysSavesAndNotifies)
{
    auto settings = external_->settingsDefaults();
    settings->setBadgedForSoftwareUpdate(true);
    // The second call stores the value already set. Two sent changes therefore show that an
    // unchanged value is not skipped.
    settings->setBadgedForSoftwareUpdate(true);
    EXPECT_TRUE(settings->isBadgedForSoftwareUpdate());
    EXPECT_TRUE(FNUserDefaults::withDomain("com.varnel.Preferences")->boolForKey("kBadgedForSoftwareUpdateKey"));
    auto sent = GRSentAppPreferencesChangesForTesting();
    // Fatal on a mismatch, because the next lines index the second entry.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].bundleIdentifier, "com.varnel.Preferences");
    EXPECT_EQ(sent[1].key, "kBadgedForSoftwareUpdateKey");
}

// A change of a bound property reaches the observers of its key, on their queue.
TEST_F(HTDefaultsTest, ChangesOfBoundPropertiesAreObservedByKey)
{
    auto phone = external_->phoneDefaults();
    std::vector<std::string> seen;
    // The observer is registered under the stored key, looked up from the property name. The
    // callback writes to seen by reference, and seen, declared first, outlives the observation.
    auto observation = phone->store()->observeKeys({phone->keyForProperty("hideMyPhoneNumber")}, FNQueue::main(),
                                                   [&](const std::string& key, const FNValue&) { seen.push_back(key); });
    phone->setHideMyPhoneNumber(true);
    // A change in another domain, under a key that is not observed; the exact comparison below
    // fails if it is delivered too.
    external_->soundDefaults()->setKeyboardPlaysSounds(false);
    // Delivery is queued on the main queue, so seen is complete only once the run loop has
    // drained.
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(seen, (std::vector<std::string>{"HideMyNumber"}));
}
