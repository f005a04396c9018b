#pragma once

#include "controlcenter/HTCCButtonModule.h"

#include <memory>
#include <optional>
#include <string>

class DRVirtualDisplaySession;
class FNDateFormatter;

// The shortcut row's screen-recording button: in the row by default only on internal installs, and
// gone when the control-centre defaults disable it. A tap starts a recording of the display into a
// file of the shell's own, a second tap stops it and hands the video to the photo library, which
// takes it into the camera roll; the file then goes. Unavailable on a device without display
// mirroring.
class HTCCRecordScreenShortcut : public HTCCButtonModuleOf<HTCCRecordScreenShortcut, HTCCButtonModule> {
public:
    static std::optional<std::string> classIdentifier() { return "recordScreen"; }
    static std::string classDisplayName();
    static bool isSupported(int section);
    static bool enabledByDefault();
    // The folder only the shell writes, where recordings wait for the photo library.
    static std::string recordingsDirectory();

    ~HTCCRecordScreenShortcut() override;
    void activate() override;
    void deactivate() override;
    std::shared_ptr<HTControlCenterStatusUpdate> statusUpdate() const override;
    std::optional<std::string> glyphNameForState(unsigned) const override { return "_internal_ControlCenterGlyphRecordScreen"; }
    const std::optional<std::string>& lastRecordingPath() const { return lastRecordingPath_; }
    bool isRecording() const { return session_ != nullptr; }

protected:
    bool _toggleState() override;

private:
    void _startRecording();
    void _stopRecording();
    // A name of its own in the recordings folder for a recording begun now.
    std::optional<std::string> _newRecordingPath() const;
    static void _videoAtPathDidFinishSavingWithError(const std::string& path, const std::optional<std::string>& error);

    std::shared_ptr<DRVirtualDisplaySession> session_;
    std::optional<std::string> lastRecordingPath_;
    std::shared_ptr<FNDateFormatter> dateFormatter_;
};
