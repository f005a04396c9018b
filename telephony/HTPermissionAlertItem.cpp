#include "telephony/HTPermissionAlertItem.h"

#include "applications/HTApplication.h"
#include "core/Hearth.h"
#include "foundation/FNHexDigit.h"
#include "foundation/FNString.h"

namespace {

// Longer destinations are cut: a title is a line, not a page.
constexpr std::size_t kPermissionMaximumDestinationLength = 100;

// Escapes decoded; control characters, written or escaped, are left out of a title.
std::string permissionPercentDecoded(const std::string& text)
{
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        unsigned char c = static_cast<unsigned char>(text[index]);
        if (c == '%' && index + 2 < text.size() && FNHexDigitValue(text[index + 1]) >= 0 && FNHexDigitValue(text[index + 2]) >= 0) {
            c = static_cast<unsigned char>(FNHexDigitValue(text[index + 1]) * 16 + FNHexDigitValue(text[index + 2]));
            index += 2;
        }
        if (c >= 0x20 && c != 0x7F)
            decoded += static_cast<char>(c);
    }
    return decoded;
}

// Cut at a whole UTF-8 character.
std::string permissionBoundedDestination(std::string text)
{
    text.resize(FNStringPrefixOnCharacterBoundary(text, kPermissionMaximumDestinationLength).size());
    return text;
}

} // namespace

HTPermissionAlertItem::HTPermissionAlertItem(std::string url, std::shared_ptr<HTApplication> applicationHandlingURL,
                                             std::optional<std::string> sender)
    : url_(std::move(url)), application_(std::move(applicationHandlingURL)), sender_(std::move(sender))
{
}

std::string HTPermissionAlertItem::destinationForURL(const std::string& url)
{
    const std::size_t colon = url.find(':');
    std::string destination = colon == std::string::npos ? std::string() : url.substr(colon + 1);
    while (destination.starts_with("/"))
        destination.erase(0, 1);
    if (const std::size_t query = destination.find('?'); query != std::string::npos)
        destination.resize(query);
    return permissionBoundedDestination(permissionPercentDecoded(destination));
}

void HTPermissionAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(destinationForURL(url_));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(cancelButtonTitle()));
    sheet->addButtonWithTitle(callButtonTitle());
}

void HTPermissionAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index == 1) {
        if (auto shell = Hearth::sharedApplicationIfExists())
            shell->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
                url_, application_, sender_, true, true, false, nullptr, nullptr);
    }
    buttonDismissed();
}
