#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class OLPictureInPictureController;

// The control side of the simulated picture-in-picture service, for tests and the scenario runner:
// which processes play video (and at what natural size), how a start is answered, and the record
// of what the host asked ("shouldStart(pid)", "start(pid, animated)", "interruptionBegan()",
// "interruptionEnded()").
class OLPictureInPictureSimulation : public FNObject {
public:
    enum class StartAnswer { Success, Refusal, Never };
    struct PlayingVideo {
        int processIdentifier;
        std::string bundleIdentifier;
        FNSize naturalSize;
    };

    static std::shared_ptr<OLPictureInPictureSimulation> sharedInstance();

    void setProcessPlaysVideo(int processIdentifier, const std::string& bundleIdentifier, FNSize naturalSize);
    void stopPlayingVideo(int processIdentifier);
    std::vector<PlayingVideo> playingVideos() const;

    // A start is answered after the delay (seconds on the clock) with the answer; Never answers nothing.
    void setStartAnswer(StartAnswer answer, double delay = 0);
    StartAnswer startAnswer() const;
    double startDelay() const;

    // The host's latest controller, for the user's actions on the floating video.
    std::shared_ptr<OLPictureInPictureController> controller() const;
    void _setController(const std::shared_ptr<OLPictureInPictureController>& controller);

    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }
    void record(std::string name, std::vector<FNValue> arguments) { recorder_.record(std::move(name), std::move(arguments)); }

private:
    mutable std::mutex mutex_;
    std::vector<PlayingVideo> videos_;
    StartAnswer answer_ = StartAnswer::Success;
    double delay_ = 0;
    std::weak_ptr<OLPictureInPictureController> controller_;
    FNCallRecorder recorder_;
};
