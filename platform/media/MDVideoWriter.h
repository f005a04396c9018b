#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <memory>
#include <string>

class GXImage;

// What a writer takes in before it refuses more.
struct MDVideoWriterLimits {
    std::size_t maximumFileBytes = 256 * 1024 * 1024;
    double maximumPixelCount = 4096.0 * 4096.0;
    // Seconds of video; a frame past this is refused.
    double maximumDuration = 60 * 60;
};

// Encodes pictures into a video file of the device (H.264 in a movie container where the
// distribution's libraries have that encoder, MPEG-4 video otherwise), for whatever records what
// a display shows. Frames come with their times; a frame is held on screen until the next one, so
// a caller hands over only the pictures that changed. The file is written whole, atomically,
// through the device mapping when the writer finishes, so a recording cut short leaves nothing half
// written. Not shared between threads.
class MDVideoWriter : public FNObject {
public:
    using Limits = MDVideoWriterLimits;
    // The time grain of the written video: frames closer together than this share one slot.
    static constexpr int kFramesPerSecond = 60;

    // A writer of videos of the pixel size (odd sizes lose their last column or row); nullptr with
    // the reason in error.
    static std::shared_ptr<MDVideoWriter> writerWithPixelSize(int pixelWidth, int pixelHeight, std::string* error = nullptr,
                                                              Limits limits = {});

    // The picture shown from the time on (seconds from the start, never earlier than the last
    // frame's); a picture of another size is scaled to the video's. False, with the reason, when it
    // is refused; the frames before it stay.
    bool appendFrame(const GXImage& picture, double time, std::string* error = nullptr);
    // Ends the video at the time (the last frame lasts until then) and writes the file; false with
    // the reason when nothing could be written. A writer finishes once.
    bool finishWritingToFile(const std::string& devicePath, double endTime, std::string* error = nullptr);

    int pixelWidth() const;
    int pixelHeight() const;
    // The frames encoded so far.
    long long frameCount() const;

    struct State;
    explicit MDVideoWriter(std::unique_ptr<State> state);
    ~MDVideoWriter() override;

private:
    std::unique_ptr<State> state_;
};
