/*
 * Converts between device paths and file URLs, and makes players that report their life to the
 * simulated sound output. Opening a URL decodes it to a path, reads the file to prove it is
 * readable and not empty, and keeps only the path and length. Recording is tied to construction,
 * play and destruction.
 */
#include "audio/AQAudioPlayer.h"

#include "audio/SoundServices.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNHexDigit.h"
#include "foundation/FNLog.h"

namespace {

constexpr std::string_view kFileScheme = "file://";

bool aqIsUnescaped(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

} // namespace

std::string AQFileURLWithPath(const std::string& devicePath)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(kFileScheme);
    // Unsigned bytes keep the shift below within 0 to 15. A space, 0x20, becomes "%20", and a
    // multibyte character is escaped byte by byte.
    for (unsigned char c : devicePath) {
        if (aqIsUnescaped(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

std::optional<std::string> AQPathWithFileURL(const std::string& url)
{
    if (url.compare(0, kFileScheme.size(), kFileScheme) != 0)
        return std::nullopt;
    std::string_view rest = std::string_view(url).substr(kFileScheme.size());
    // The slash is part of the test but is not removed, so "localhost/a" becomes "/a" while
    // "localhostile/a" is refused below.
    if (rest.starts_with("localhost/"))
        rest.remove_prefix(std::string_view("localhost").size());
    if (!rest.starts_with('/'))
        return std::nullopt;
    std::string path;
    for (std::size_t index = 0; index < rest.size(); ++index) {
        if (rest[index] != '%') {
            path += rest[index];
            continue;
        }
        // An escape cut short by the end, such as "%4", counts as broken. Decoding happens once:
        // "%2541" gives "%41".
        const int high = index + 2 < rest.size() ? FNHexDigitValue(rest[index + 1]) : -1;
        const int low = high >= 0 ? FNHexDigitValue(rest[index + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        index += 2;
    }
    return path;
}

std::shared_ptr<AQAudioPlayer> AQAudioPlayer::playerWithContentsOfURL(const std::string& url, std::string* error)
{
    std::string why;
    std::optional<FNData> contents;
    // The path stays in scope through the whole chain; every failing branch leaves its reason in
    // why and falls through to the shared log line.
    if (const auto path = AQPathWithFileURL(url); !path) {
        why = "not a file URL of the device";
    } else if (contents = FNDataWithContentsOfFile(*path, &why, kMaximumFileBytes); !contents) {
        if (why.empty())
            why = "the file cannot be read";
    } else if (contents->empty()) {
        why = "the file holds no sound";
    } else {
        return std::make_shared<AQAudioPlayer>(*path, contents->size());
    }
    FNLogError("Audio player: cannot open %@: %@", FNLogQuoted(url), why);
    if (error)
        *error = why;
    return nullptr;
}

AQAudioPlayer::AQAudioPlayer(std::string path, std::size_t length) : path_(std::move(path)), length_(length)
{
    // Uses the member, since the parameter has been moved from.
    SoundServicesRecordFileSound("openFile", path_);
}

AQAudioPlayer::~AQAudioPlayer()
{
    SoundServicesRecordFileSound("closeFile", path_);
}

bool AQAudioPlayer::play()
{
    ++playCount_;
    SoundServicesRecordFileSound("playFile", path_);
    return true;
}
