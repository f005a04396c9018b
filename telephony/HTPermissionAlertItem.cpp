#include "telephony/HTPermissionAlertItem.h"

#include "applications/HTApplication.h"
#include "core/Hearth.h"
#include "foundation/FNHexDigit.h"
#include "foundation/FNString.h"
#include "toolkit/PWPhoneNumberFormatting.h"
#include "workspace/HTWorkspaceActivation.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string_view>

namespace {

// Longer destinations are cut: a title is a line, not a page.
constexpr std::size_t kPermissionMaximumDestinationLength = 100;

// Escapes decoded, byte for byte.
std::string permissionPercentDecoded(const std::string& text)
{
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char c = text[index];
        if (c == '%' && index + 2 < text.size() && FNHexDigitValue(text[index + 1]) >= 0 && FNHexDigitValue(text[index + 2]) >= 0) {
            c = static_cast<char>(FNHexDigitValue(text[index + 1]) * 16 + FNHexDigitValue(text[index + 2]));
            index += 2;
        }
        decoded += c;
    }
    return decoded;
}

// What the title may show of a character: nothing that is invisible or moves its neighbours
// (controls, direction and format marks, zero-width and other ignorable characters, line and
// paragraph separators) and nothing of broken UTF-8, so the title reads as the text acts.
bool permissionShowsCharacter(UChar32 c)
{
    if (c < 0 || u_iscntrl(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return false;
    const int8_t type = u_charType(c);
    return type != U_FORMAT_CHAR && type != U_LINE_SEPARATOR && type != U_PARAGRAPH_SEPARATOR && type != U_UNASSIGNED &&
           type != U_PRIVATE_USE_CHAR && type != U_SURROGATE;
}

std::string permissionVisibleText(const std::string& text)
{
    std::string shown;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t index = 0; index < length;) {
        const int32_t start = index;
        UChar32 c;
        U8_NEXT(bytes, index, length, c);
        if (permissionShowsCharacter(c))
            shown.append(text, std::size_t(start), std::size_t(index - start));
    }
    return shown;
}

// A number to call is shown as dialled: its digits and dialling signs, with the separators
// people write between them; nothing else of the URL. A whole national number is then written
// for reading.
std::string permissionDialledNumber(const std::string& text)
{
    std::string number;
    for (char c : text)
        if ((c >= '0' && c <= '9') || std::string_view("+*#,;-. ()/").find(c) != std::string_view::npos)
            number += c;
    return number;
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
    const std::string visible = permissionVisibleText(permissionPercentDecoded(destination));
    // A number is written for reading; an address is left as it is.
    return permissionBoundedDestination(
        PWFormattedPhoneNumberFromString(HTIsTelephonyURL(url) ? permissionDialledNumber(visible) : visible));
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
