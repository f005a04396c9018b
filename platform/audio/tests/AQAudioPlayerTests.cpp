/*
 * Tests the conversion between paths and file URLs, then drives players against a temporary device
 * with simulated sound output. The URL tests are pure string checks and need no fixture. The
 * player tests write files through the fixture, make players from URLs, and compare the recorded
 * output calls and the captured log with what should have happened.
 */
#include "audio/AQAudioPlayer.h"

#include "audio/SoundServices.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class AQAudioPlayerTest : public testing::Test {
protected:
    void write(const std::string& path, const std::string& text)
    {
        // The parent directory is the path up to its last slash, so "/Sounds/empty.aiff" needs
        // "/Sounds" to exist before the file is written.
        FNFileManager::defaultManager()->createDirectoryAtPath(path.substr(0, path.rfind('/')), true);
        ASSERT_TRUE(FNDataWriteToFile(FNData(text.begin(), text.end()), path));
    }
    // Turns the recorded output calls into text, in order, so one comparison checks the calls,
    // their paths and their sequence.
    static std::vector<std::string> fileSounds()
    {
        std::vector<std::string> events;
        for (const auto& call : SoundServicesPlayedSounds())
            events.push_back(call.description());
        return events;
    }

    // Declared before the log capture, so the device is set up first and torn down last.
    FNTemporaryDevice device_;
    FNLogCapture log_;
};

} // namespace

// Paths become file URLs with every unsafe byte escaped, and come back unchanged.
TEST(AQFileURL, EscapesAndRoundTrips)
{
    EXPECT_EQ(AQFileURLWithPath("/System/Library/Sounds/a.aiff"), "file:///System/Library/Sounds/a.aiff");
    // The percent sign is itself escaped to %25; left bare, "%?" would read as a broken escape on
    // the way back.
    EXPECT_EQ(AQFileURLWithPath("/Sounds/My Tone#1%?.aiff"), "file:///Sounds/My%20Tone%231%25%3F.aiff");
    // Escaping works on bytes, not characters: é is the two UTF-8 bytes C3 A9 and becomes two
    // escapes.
    EXPECT_EQ(AQFileURLWithPath("/Sons/\xC3\xA9t\xC3\xA9.aiff"), "file:///Sons/%C3%A9t%C3%A9.aiff");
    for (const std::string path : {"/a b/c%d/e#f", "/Sons/\xC3\xA9t\xC3\xA9.aiff", "/"})
        EXPECT_EQ(AQPathWithFileURL(AQFileURLWithPath(path)), path) << path;
    // The host "localhost" counts as this device, and an escaped slash decodes to a real one.
    EXPECT_EQ(AQPathWithFileURL("file://localhost/x%2Fy"), "/x/y");
}

// Only absolute file URLs with whole escapes name a device path.
TEST(AQFileURL, RefusesWhatIsNoDevicePath)
{
    for (const std::string url : {"", "http://host/a.aiff", "file:", "file://a.aiff", "file://host/a.aiff",
                                  "file:///a%2", "file:///a%zz", "file:///a%00b", "/plain/path"})
        EXPECT_FALSE(AQPathWithFileURL(url).has_value()) << url;
}

// A player reads its file when made, plays into the simulated output each time told, and the
// output hears it close when the player goes.
TEST_F(AQAudioPlayerTest, OpensPlaysAndCloses)
{
    write("/Sounds/Two Words.aiff", "FORM....AIFF");
    {
        // The inner scope destroys the player before the calls are compared; without it the
        // closeFile entry would not be there yet.
        auto player = AQAudioPlayer::playerWithContentsOfURL(AQFileURLWithPath("/Sounds/Two Words.aiff"));
        ASSERT_TRUE(player);
        EXPECT_EQ(player->path(), "/Sounds/Two Words.aiff");
        // Four bytes of "FORM", four dots and four of "AIFF" make 12.
        EXPECT_EQ(player->length(), 12u);
        EXPECT_TRUE(player->play());
        EXPECT_TRUE(player->play());
        EXPECT_EQ(player->playCount(), 2);
    }
    EXPECT_EQ(fileSounds(), (std::vector<std::string>{"openFile(/Sounds/Two Words.aiff)", "playFile(/Sounds/Two Words.aiff)",
                                                      "playFile(/Sounds/Two Words.aiff)",
                                                      "closeFile(/Sounds/Two Words.aiff)"}));
}

// Missing, empty, unreadable, directory or outside files make no player, a log line and no sound.
TEST_F(AQAudioPlayerTest, FailsCleanly)
{
    write("/Sounds/empty.aiff", "");
    write("/Sounds/locked.aiff", "FORM");
    ::chmod(device_.host("/Sounds/locked.aiff").c_str(), 0);
    // Root reads a file whatever its mode bits, so the locked case proves nothing under that user
    // and is skipped.
    const bool canReadAnyway = ::geteuid() == 0;
    struct Case {
        std::string url;
        bool checked;
    };
    const std::vector<Case> cases = {
        {AQFileURLWithPath("/Sounds/missing.aiff"), true},
        {AQFileURLWithPath("/Sounds/empty.aiff"), true},
        {AQFileURLWithPath("/Sounds/locked.aiff"), !canReadAnyway},
        {AQFileURLWithPath("/Sounds"), true},
        {"file:///../../etc/passwd", true},
        {"https://example.invalid/a.aiff", true},
    };
    for (const auto& entry : cases) {
        if (!entry.checked)
            continue;
        // Cleared for each case, so a line logged by an earlier failure cannot satisfy this one.
        log_.clear();
        std::string error;
        EXPECT_FALSE(AQAudioPlayer::playerWithContentsOfURL(entry.url, &error)) << entry.url;
        EXPECT_FALSE(error.empty()) << entry.url;
        EXPECT_TRUE(log_.contains("Audio player: cannot open")) << entry.url;
    }
    // A failed open must not reach the output at all, not even as an openFile call.
    EXPECT_TRUE(fileSounds().empty());
}
