#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class GXImage;

// What a reader accepts of a video.
struct MDVideoLimits {
    std::size_t maximumFileBytes = 64 * 1024 * 1024;
    double maximumPixelCount = 4096.0 * 4096.0;
    // Seconds of video; frames past this end the video.
    double maximumDuration = 60;
};

// Reads a video's frames one after another as pictures, for whatever shows a video (a live
// wallpaper). A video is outside input: the file is read whole through the device mapping, and a
// file too large, frames of too many pixels, a video too long or one that cannot be decoded are
// refused with the reason, in bounded time and memory. Decoding runs on the caller's thread, one
// frame per request, so only the frame shown is held. Not shared between threads.
class MDVideoReader : public FNObject {
public:
    using Limits = MDVideoLimits;

    // The first video track of the file at a device path; nullptr with the reason in error.
    static std::shared_ptr<MDVideoReader> readerWithContentsOfFile(const std::string& devicePath,
                                                                   std::string* error = nullptr, Limits limits = {});
    static std::shared_ptr<MDVideoReader> readerWithData(FNData data, std::string* error = nullptr, Limits limits = {});

    struct Frame {
        std::shared_ptr<GXImage> image;
        // Seconds from the first frame.
        double time = 0;
    };
    // The next frame, opaque, at the video's pixel size; nullopt past the last one, or when the rest
    // cannot be decoded (then error says why and every later call answers nullopt too).
    std::optional<Frame> nextFrame(std::string* error = nullptr);

    int pixelWidth() const;
    int pixelHeight() const;
    // The length the file declares, in seconds (0 when it declares none).
    double duration() const;

    struct State;
    explicit MDVideoReader(std::unique_ptr<State> state);
    ~MDVideoReader() override;

private:
    std::unique_ptr<State> state_;
};
