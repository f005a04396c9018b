/*
 * Turns a video held whole in memory into opaque pictures, one per request. The factories fill a
 * State and open it, which connects the bytes to the demuxer through read and seek and readies one
 * decoder; they hand out a reader only when all of that worked. nextFrame then feeds packets until
 * the decoder yields a frame, works out its time and converts its pixels. The libraries hold the
 * State's address, so it must stay in its one heap allocation. The first end or failure sets
 * ended, after which nothing more is decoded.
 */
#include "media/MDVideoReader.h"

#include "media/MDFFmpegSupport.h"

#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>


struct MDVideoReader::State {
    FNData data;
    std::int64_t position = 0;
    MDVideoReader::Limits limits;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int width = 0;
    int height = 0;
    double duration = 0;
    // Pictures delivered so far, which is also the index of the next one when it carries no
    // timestamp.
    std::int64_t framesRead = 0;
    bool flushing = false;
    bool ended = false;

    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        // The library may have replaced the buffer it was given at the start, so the one io holds
        // now is freed. The format is closed before this because it still refers to io.
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }

    static int read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* state = static_cast<State*>(opaque);
        // With 100000 bytes and requests for 65536, the first call copies 65536, the second the
        // 34464 left, and the third answers AVERROR_EOF.
        const std::int64_t left = std::int64_t(state->data.size()) - state->position;
        if (left <= 0)
            return AVERROR_EOF;
        const int count = int(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, state->data.data() + state->position, std::size_t(count));
        state->position += count;
        return count;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto* state = static_cast<State*>(opaque);
        return MDMemoryStreamSeek(state->position, std::int64_t(state->data.size()), offset, whence);
    }

    // Opens the container and the decoder of its first video track; the reason when it cannot.
    std::optional<std::string> open()
    {
        // Taken from the libraries' own allocator, since they may free or replace it; until
        // avio_alloc_context succeeds it has to be freed here.
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(kMDIOBufferBytes));
        if (!buffer)
            return std::string("out of memory");
        io = avio_alloc_context(buffer, kMDIOBufferBytes, 0, this, &State::read, nullptr, &State::seek);
        if (!io) {
            av_free(buffer);
            return std::string("out of memory");
        }
        format = avformat_alloc_context();
        if (!format)
            return std::string("out of memory");
        format->pb = io;
        // Marks pb as the caller's, so closing the format leaves io for the destructor to free.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (int code = avformat_open_input(&format, nullptr, nullptr, nullptr); code < 0) {
            // A failed open has already freed the context, so the destructor must find null here.
            format = nullptr;
            return "not a video (" + MDErrorText(code) + ")";
        }
        if (int code = avformat_find_stream_info(format, nullptr); code < 0)
            return "no stream information (" + MDErrorText(code) + ")";
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            return std::string(stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video" : "no video track");
        const AVCodecParameters* parameters = format->streams[stream]->codecpar;
        width = parameters->width;
        height = parameters->height;
        if (width <= 0 || height <= 0)
            return std::string("its frames have no size");
        // Multiplied as double because 65536 × 65536 would overflow an int. Under the default
        // limit of 16777216, 3840 × 2160 (8294400) passes and 7680 × 4320 (33177600) is refused.
        if (double(width) * height > limits.maximumPixelCount)
            return FNFormat("its frames of %d × %d pixels are too large", width, height);
        codec = avcodec_alloc_context3(decoder);
        if (!codec)
            return std::string("out of memory");
        if (int code = avcodec_parameters_to_context(codec, parameters); code < 0)
            return "its decoder cannot be set up (" + MDErrorText(code) + ")";
        // A frame that claims more pixels than allowed is refused before its buffer is made.
        codec->max_pixels = std::int64_t(limits.maximumPixelCount);
        codec->thread_count = 1;
        if (int code = avcodec_open2(codec, decoder, nullptr); code < 0)
            return "its decoder cannot be opened (" + MDErrorText(code) + ")";
        // The container counts in units of 1 / AV_TIME_BASE s, so 2500000 is 2.5 s; an unknown
        // length is negative and leaves 0.
        if (format->duration > 0)
            duration = double(format->duration) / AV_TIME_BASE;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame)
            return std::string("out of memory");
        return std::nullopt;
    }

    // Decodes until a frame comes out: true with it in frame; false at the end or on a fault.
    bool decode(std::string* error)
    {
        // Frames are asked for before packets are fed, as one packet can yield several frames or
        // none; AVERROR(EAGAIN) is the decoder's request for more input.
        for (;;) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0)
                return true;
            if (received == AVERROR_EOF)
                return false;
            if (received != AVERROR(EAGAIN)) {
                if (error)
                    *error = "a frame cannot be decoded (" + MDErrorText(received) + ")";
                return false;
            }
            if (flushing)
                return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                // Any failed read counts as the end of the input. The null packet makes the
                // decoder release the frames it still holds, which the next rounds collect until
                // AVERROR_EOF.
                flushing = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                const int sent = avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
                if (sent < 0 && sent != AVERROR(EAGAIN)) {
                    if (error)
                        *error = "a frame cannot be decoded (" + MDErrorText(sent) + ")";
                    return false;
                }
            } else {
                av_packet_unref(packet);
            }
        }
    }

    // Seconds from the track's start: with a time base of 1/600, a start of 300 and a stamp of
    // 1500, the result is 1200 / 600 = 2 s. A stamp before the start gives 0. Without a stamp the
    // count of delivered pictures stands in: with framesRead at 45 and 30 frames a second, 1.5 s.
    double frameTime() const
    {
        const AVStream* video = format->streams[stream];
        const std::int64_t stamp = frame->best_effort_timestamp;
        if (stamp != AV_NOPTS_VALUE) {
            const std::int64_t start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
            return std::max(0.0, double(stamp - start) * av_q2d(video->time_base));
        }
        const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : AVRational{30, 1};
        return double(framesRead) / av_q2d(rate);
    }

    std::shared_ptr<GXImage> picture(std::string* error)
    {
        // The frame's own size is checked, since a stream can change size after open has looked at
        // the track.
        const int w = frame->width;
        const int h = frame->height;
        if (w <= 0 || h <= 0 || double(w) * h > limits.maximumPixelCount) {
            if (error)
                *error = FNFormat("a frame of %d × %d pixels is out of bounds", w, h);
            return nullptr;
        }
        // The size stays the same and only the pixel format changes. The scaler is reused while
        // its parameters match and replaced otherwise, so the result must be stored back.
        scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGB32,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) {
            if (error)
                *error = "a frame's pixel format cannot be converted";
            return nullptr;
        }
        const std::size_t rowBytes = std::size_t(w) * 4;
        std::shared_ptr<std::uint8_t> pixels(new (std::nothrow) std::uint8_t[rowBytes * std::size_t(h)],
                                             std::default_delete<std::uint8_t[]>());
        if (!pixels) {
            if (error)
                *error = "out of memory";
            return nullptr;
        }
        std::uint8_t* planes[4] = {pixels.get(), nullptr, nullptr, nullptr};
        int strides[4] = {int(rowBytes), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
        // Shown as an opaque picture, whatever alpha the source carried.
        for (std::size_t i = 0; i < rowBytes * std::size_t(h); i += 4) {
            std::uint32_t word;
            std::memcpy(&word, pixels.get() + i, 4);
            // AV_PIX_FMT_RGB32 keeps alpha in the top byte of a word in the machine's byte order,
            // so the mask has to work on whole words.
            word |= 0xff000000u;
            std::memcpy(pixels.get() + i, &word, 4);
        }
        return GXImage::imageWithStorage(std::move(pixels), w, h);
    }
};

MDVideoReader::MDVideoReader(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here because the unique_ptr can delete State only where its definition is known.
MDVideoReader::~MDVideoReader() = default;

std::shared_ptr<MDVideoReader> MDVideoReader::readerWithContentsOfFile(const std::string& devicePath, std::string* error,
                                                                       Limits limits)
{
    std::optional<FNData> data = FNDataWithContentsOfFile(devicePath, error, limits.maximumFileBytes);
    if (!data)
        return nullptr;
    return readerWithData(std::move(*data), error, limits);
}

std::shared_ptr<MDVideoReader> MDVideoReader::readerWithData(FNData data, std::string* error, Limits limits)
{
    if (data.size() > limits.maximumFileBytes) {
        if (error)
            *error = FNFormat("the video of %lu bytes is too large", static_cast<unsigned long>(data.size()));
        return nullptr;
    }
    MDQuietFFmpegLogs();
    auto state = std::make_unique<State>();
    state->data = std::move(data);
    state->limits = limits;
    if (const std::optional<std::string> failure = state->open()) {
        if (error)
            *error = *failure;
        return nullptr;
    }
    return std::make_shared<MDVideoReader>(std::move(state));
}

std::optional<MDVideoReader::Frame> MDVideoReader::nextFrame(std::string* error)
{
    State& state = *state_;
    if (state.ended)
        return std::nullopt;
    // Kept apart from the caller's error: at the plain end decode leaves it empty, and the
    // caller's text stays as it was.
    std::string failure;
    if (!state.decode(&failure)) {
        state.ended = true;
        if (error && !failure.empty())
            *error = failure;
        return std::nullopt;
    }
    const double time = state.frameTime();
    // A frame at exactly the limit is still delivered. The test is on frame times, not on the
    // length the file declares.
    if (time > state.limits.maximumDuration) {
        state.ended = true;
        if (error)
            *error = FNFormat("the video is longer than %g s", state.limits.maximumDuration);
        return std::nullopt;
    }
    std::shared_ptr<GXImage> image = state.picture(error);
    // The picture has its own pixels by now, so the decoder's buffer is let go whether or not the
    // conversion worked.
    av_frame_unref(state.frame);
    if (!image) {
        state.ended = true;
        return std::nullopt;
    }
    ++state.framesRead;
    return Frame{std::move(image), time};
}

// The size the track's parameters gave at open; a picture takes its size from its decoded frame,
// which can differ.
int MDVideoReader::pixelWidth() const
{
    return state_->width;
}

int MDVideoReader::pixelHeight() const
{
    return state_->height;
}

double MDVideoReader::duration() const
{
    return state_->duration;
}
