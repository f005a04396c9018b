/*
 * Guesses which languages suit the device's surroundings, from the carrier and from countries
 * reported by a Wi-Fi scan. The carrier is asked once, while the controller is being made; the
 * scan starts when the view is about to appear and answers later through the main queue. Both
 * results end up in optional members that _importantLanguageIdentifiers reads, so a guess takes
 * effect when the greeting order is next rebuilt.
 */
#include "lockscreen/HTLockScreenStewardViewController.h"

#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "foundation/LocaleUtility.h"
#include "lockscreen/HTStewardWiFiScanner.h"
#include "telephony/TYTelephonyNetworkInfo.h"

#include <algorithm>
#include <cctype>

namespace {

std::string upperCased(std::string text)
{
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

void HTLockScreenStewardViewController::_fetchLanguageFromTelephony()
{
    const auto carrier = TYTelephonyNetworkInfo().subscriberCellularProvider();
    const auto code = carrier ? carrier->isoCountryCode() : std::nullopt;
    // Needs stringsOrdering_ filled, so _readStrings has to run first. No carrier, no code or no
    // match leaves the member empty.
    if (code && std::find(stringsOrdering_.begin(), stringsOrdering_.end(), *code) != stringsOrdering_.end())
        telephonyPrimaryLanguage_ = *code;
}

void HTLockScreenStewardViewController::_startWifiScan()
{
    // One scan at a time: the member stays set until the scan reports or is cancelled.
    if (wifiScanner_)
        return;
    auto scanner = std::make_shared<HTStewardWiFiScanner>();
    wifiScanner_ = scanner;
    std::weak_ptr<HTLockScreenStewardViewController> weakSelf =
        std::static_pointer_cast<HTLockScreenStewardViewController>(shared_from_this());
    // The handler holds the scanner weakly too, so it doesn't keep alive the very object it was
    // handed to.
    std::weak_ptr<HTStewardWiFiScanner> weakScanner = scanner;
    scanner->beginScanningWithCompletionHandler([weakSelf, weakScanner](const std::optional<std::vector<std::string>>& countries) {
        // The inner lambda copies the countries, since the reference may be gone by the time the
        // main queue runs it.
        FNQueue::main()->async([weakSelf, weakScanner, countries] {
            auto self = weakSelf.lock();
            auto reporting = weakScanner.lock();
            // A scan cancelled while its answer was on the way reports nothing.
            if (!self || !reporting || reporting->isCancelled())
                return;
            // Only the scanner that reported goes: a newer one keeps running.
            if (self->wifiScanner_ == reporting)
                self->wifiScanner_.reset();
            self->_updateWifiPrimaryLanguageFromGuessedCountries(countries);
        });
    });
}

void HTLockScreenStewardViewController::_cancelWifiScan()
{
    // The member is emptied before the cancel, so a new scan can start at once.
    if (auto scanner = std::exchange(wifiScanner_, nullptr))
        scanner->cancel();
}

void HTLockScreenStewardViewController::_updateWifiPrimaryLanguageFromGuessedCountries(
    const std::optional<std::vector<std::string>>& countries)
{
    if (!countries)
        return;
    const auto hasGreeting = [this](const std::string& identifier) { return localizedStrings_[identifier].isDictionary(); };
    // Each country's candidates, its most preferred last.
    std::vector<std::vector<std::string>> candidates;
    for (const auto& country : *countries) {
        std::vector<std::string> list;
        const auto languages = LocaleUtility::preferredLanguagesForRegion(country);
        for (auto language = languages.rbegin(); language != languages.rend(); ++language) {
            // For language "de" and country "ch" this tries "de-CH" first, then its parent locale,
            // then plain "de"; a language without a greeting in any of these forms is dropped.
            const std::string regional = FNFormat("%@-%@", *language, upperCased(country));
            const std::string parent = LocaleUtility::parentLocaleIdentifierForIdentifier(regional);
            if (hasGreeting(regional))
                list.push_back(regional);
            else if (!parent.empty() && hasGreeting(parent))
                list.push_back(parent);
            else if (hasGreeting(*language))
                list.push_back(*language);
        }
        candidates.push_back(std::move(list));
    }
    // One from each country in turn, the most preferred first.
    std::vector<std::string> merged;
    // With best-first lists fr, en and de, fr the rounds give fr, de, then en; the second fr is
    // skipped as a duplicate but still removed from its list. The loop ends after a round that
    // finds each list empty.
    for (bool taken = true; taken;) {
        taken = false;
        for (auto& list : candidates) {
            if (list.empty())
                continue;
            taken = true;
            if (std::find(merged.begin(), merged.end(), list.back()) == merged.end())
                merged.push_back(list.back());
            list.pop_back();
        }
    }
    if (merged.empty())
        return;
    // Read before the new guess is stored, because _importantLanguageIdentifiers looks at that
    // member.
    const auto before = _importantLanguageIdentifiers();
    const std::string firstBefore = before.empty() ? std::string() : before.front();
    wifiPrimaryLanguage_ = merged.front();
    // With no guesses so far the list is en, es, so a guess of "en" changes nothing and needs no
    // reorder.
    if (firstBefore == *wifiPrimaryLanguage_)
        return;
    // During the cycle the new order waits for the next timer step, so the greeting on screen
    // isn't swapped without a fade.
    if (cyclingLabels_)
        shouldResetOrderingOnNextCycle_ = true;
    else
        _resetDisplayedLocalizedStringsImmediately(true);
}
