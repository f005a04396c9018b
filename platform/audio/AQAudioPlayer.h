#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// A file URL for a device path: "file://" and the path with every byte other than letters, digits,
// "-._~" and "/" percent-escaped.
std::string AQFileURLWithPath(const std::string& devicePath);
// The device path of a file URL ("file:///..." or "file://localhost/..."), escapes decoded; nothing
// for another scheme, a relative path, a broken escape or an escaped NUL.
std::optional<std::string> AQPathWithFileURL(const std::string& url);

// A player of one sound file. The file is read whole, through the device, when the player is made;
// the simulated audio output records "openFile(path)" then, "playFile(path)" for each play and
// "closeFile(path)" when the player goes, in the system sounds' record (SoundServicesPlayedSounds).
class AQAudioPlayer : public FNObject {
public:
    // Larger files are refused rather than read.
    static constexpr std::size_t kMaximumFileBytes = 16 * 1024 * 1024;

    // Nothing, with a log line and an error text, when the URL names no file of the device or the
    // file cannot be read or is empty.
    static std::shared_ptr<AQAudioPlayer> playerWithContentsOfURL(const std::string& url, std::string* error = nullptr);

    AQAudioPlayer(std::string path, std::size_t length);
    ~AQAudioPlayer() override;
    AQAudioPlayer(const AQAudioPlayer&) = delete;
    AQAudioPlayer& operator=(const AQAudioPlayer&) = delete;

    const std::string& path() const { return path_; }
    std::size_t length() const { return length_; }
    // Starts the sound from its beginning; the simulated output takes it at once.
    bool play();
    int playCount() const { return playCount_; }

private:
    const std::string path_;
    const std::size_t length_;
    int playCount_ = 0;
};
