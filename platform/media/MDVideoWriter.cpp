/*
 * Encodes pictures into a movie held in memory and writes it to the device only at the end. Time
 * is cut into slots of 1 / kFramesPerSecond s, and a frame's timestamp is its slot. One converted
 * picture is held back in pending, because a later one may fall into the same slot and replace it;
 * it is encoded once a picture for a later slot arrives or the video is finished. encode feeds the
 * encoder, drain passes its packets to the container, and the container's bytes come back through
 * write and seek. A writer can be finished once, whether that succeeds or not.
 */
#include "media/MDVideoWriter.h"

#include "media/MDFFmpegSupport.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFormat.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNValue.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Returns false so that a caller can report and return in one statement; error may be null.
bool MDFail(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

} // namespace

struct MDVideoWriter::State {
    MDVideoWriter::Limits limits;
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    bool overflowed = false;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* pending = nullptr;
    AVPacket* packet = nullptr;
    // The slot of the picture in pending, -1 while there is none. It equals lastEncodedSlot when
    // that picture has been encoded and no new one has taken its place.
    std::int64_t pendingSlot = -1;
    std::int64_t lastEncodedSlot = -1;
    long long frames = 0;
    bool finished = false;
    bool failed = false;

    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&pending);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format)
            avformat_free_context(format);
        // Freeing the format leaves pb alone, so io and the buffer it holds now are freed here.
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }

    static int write(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* state = static_cast<State*>(opaque);
        // The container may go back to fill in lengths, so a write can land inside bytes already
        // there, and only one that passes their end grows the vector. A write past the limit
        // copies nothing and sets overflowed, by which drain and finishWritingToFile choose their
        // error text.
        const std::size_t end = state->position + std::size_t(size);
        if (end > state->limits.maximumFileBytes) {
            state->overflowed = true;
            return AVERROR(ENOSPC);
        }
        if (end > state->bytes.size())
            state->bytes.resize(end);
        std::memcpy(state->bytes.data() + state->position, buffer, std::size_t(size));
        state->position = end;
        return size;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto* state = static_cast<State*>(opaque);
        // The shared seek needs a signed position, so it works on a copy; a refused seek hands the
        // old place back unchanged.
        auto position = std::int64_t(state->position);
        const std::int64_t answer = MDMemoryStreamSeek(position, std::int64_t(state->bytes.size()), offset, whence);
        state->position = std::size_t(position);
        return answer;
    }

    // The encoder the distribution has: H.264 through its software encoder, else MPEG-4 video.
    static const AVCodec* encoder()
    {
        if (const AVCodec* h264 = avcodec_find_encoder_by_name("libx264"))
            return h264;
        return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    }

    std::optional<std::string> open(int width, int height)
    {
        MDQuietFFmpegLogs();
        if (avformat_alloc_output_context2(&format, nullptr, "mov", nullptr) < 0 || !format)
            return std::string("no movie container");
        const AVCodec* found = encoder();
        if (!found)
            return std::string("no video encoder");
        stream = avformat_new_stream(format, nullptr);
        codec = avcodec_alloc_context3(found);
        packet = av_packet_alloc();
        pending = av_frame_alloc();
        if (!stream || !codec || !packet || !pending)
            return std::string("out of memory");
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one slot, so a slot number serves directly as a frame's pts.
        codec->time_base = AVRational{1, MDVideoWriter::kFramesPerSecond};
        codec->framerate = AVRational{MDVideoWriter::kFramesPerSecond, 1};
        // Counted in encoded frames, not in slots, so key frames can lie further apart in time
        // where slots are skipped.
        codec->gop_size = MDVideoWriter::kFramesPerSecond;
        // Without B-frames the packets leave the encoder in the order the pictures are shown.
        codec->max_b_frames = 0;
        // One thread: the same frames give the same file, and the shell's other work keeps its cores.
        codec->thread_count = 1;
        if (found->id == AV_CODEC_ID_H264) {
            av_opt_set(codec->priv_data, "preset", "veryfast", 0);
            av_opt_set(codec->priv_data, "tune", "zerolatency", 0);
            av_opt_set(codec->priv_data, "crf", "20", 0);
        } else {
            // Constant quality, as crf gives for H.264; the flag is what makes the encoder heed
            // global_quality.
            codec->flags |= AV_CODEC_FLAG_QSCALE;
            codec->global_quality = FF_QP2LAMBDA * 3;
        }
        // Must be set before the encoder opens: such a container stores the codec's headers once,
        // apart from the frames.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int code = avcodec_open2(codec, found, nullptr); code < 0)
            return "the encoder does not open: " + MDErrorText(code);
        if (avcodec_parameters_from_context(stream->codecpar, codec) < 0)
            return std::string("the encoder's parameters do not carry over");
        // Only a wish: writing the header may change it, which is why drain rescales each packet.
        stream->time_base = codec->time_base;
        pending->format = AV_PIX_FMT_YUV420P;
        pending->width = width;
        pending->height = height;
        if (av_frame_get_buffer(pending, 0) < 0)
            return std::string("out of memory");
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(kMDIOBufferBytes));
        if (!buffer)
            return std::string("out of memory");
        io = avio_alloc_context(buffer, kMDIOBufferBytes, 1, this, nullptr, &State::write, &State::seek);
        if (!io) {
            av_free(buffer);
            return std::string("out of memory");
        }
        format->pb = io;
        if (int code = avformat_write_header(format, nullptr); code < 0)
            return "the container's header cannot be written: " + MDErrorText(code);
        return std::nullopt;
    }

    // Hands what the encoder has ready to the container.
    bool drain(std::string* error)
    {
        for (;;) {
            const int code = avcodec_receive_packet(codec, packet);
            // AVERROR(EAGAIN) means the encoder wants more pictures, AVERROR_EOF that it is empty
            // after a flush; neither is a failure.
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return true;
            if (code < 0)
                return MDFail(error, "the encoder failed: " + MDErrorText(code));
            // A picture lasts a slot unless the next comes later; the container needs the last
            // one's length, or its index ends the video where that picture begins.
            if (packet->duration <= 0)
                packet->duration = 1;
            // From slots to the container's ticks: at 30 slots a second, slot 3 becomes 1536 in a
            // time base of 1/15360.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            if (written < 0)
                return MDFail(error, overflowed ? std::string("the recording outgrew its limit")
                                                : "the container cannot be written: " + MDErrorText(written));
        }
    }

    bool encode(AVFrame* frame, std::string* error)
    {
        // A null frame is the flush: it is not counted, and drain then runs until the encoder is
        // empty.
        if (const int code = avcodec_send_frame(codec, frame); code < 0)
            return MDFail(error, "the encoder refused a frame: " + MDErrorText(code));
        if (frame) {
            lastEncodedSlot = frame->pts;
            ++frames;
        }
        return drain(error);
    }

    bool encodePending(std::string* error)
    {
        // Either nothing is held or the held picture is already encoded; sending it again would
        // repeat a timestamp.
        if (pendingSlot < 0 || pendingSlot <= lastEncodedSlot)
            return true;
        pending->pts = pendingSlot;
        return encode(pending, error);
    }

    // The picture, as the video's pixels, into the frame held for the next slot.
    bool convert(const GXImage& picture, std::string* error)
    {
        // The encoder may still read the frame it was handed last.
        if (av_frame_make_writable(pending) < 0)
            return MDFail(error, "out of memory");
        // Declared outside the branch because surface may belong to it until the scaling is done.
        std::shared_ptr<GXImage> colour;
        cairo_surface_t* surface = picture._surface();
        if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 &&
            cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) {
            // A mask held as coverage: drawn out in colour first.
            GXContext context(picture.size(), picture.scale());
            context.drawImage(picture, FNRect::make(0, 0, picture.size().width, picture.size().height));
            colour = context.takeImage();
            if (!colour)
                return MDFail(error, "out of memory");
            surface = colour->_surface();
        }
        // Drawing that cairo still holds back must reach the surface before its pixels are read
        // directly.
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface);
        const int h = cairo_image_surface_get_height(surface);
        // Both 32-bit cairo formats keep their colours where AV_PIX_FMT_RGB32 has them. A picture
        // of another size is stretched to the video's.
        scaler = sws_getCachedContext(scaler, w, h, AV_PIX_FMT_RGB32, codec->width, codec->height, AV_PIX_FMT_YUV420P,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return MDFail(error, "the picture cannot be converted");
        const std::uint8_t* planes[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
        const int strides[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
        sws_scale(scaler, planes, strides, 0, h, pending->data, pending->linesize);
        return true;
    }
};

MDVideoWriter::MDVideoWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

MDVideoWriter::~MDVideoWriter() = default;

std::shared_ptr<MDVideoWriter> MDVideoWriter::writerWithPixelSize(int pixelWidth, int pixelHeight, std::string* error,
                                                                  Limits limits)
{
    // The colour planes are sampled in pairs of pixels.
    const int width = pixelWidth & ~1;
    const int height = pixelHeight & ~1;
    // Rounding down drops an odd last column or row: 641 × 481 becomes 640 × 480, while a width of
    // 1 becomes 0 and is refused. The message names the size that was asked for.
    if (width <= 0 || height <= 0 || double(width) * height > limits.maximumPixelCount) {
        MDFail(error, FNFormat("a video of %d × %d pixels is out of bounds", pixelWidth, pixelHeight));
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->limits = limits;
    if (auto reason = state->open(width, height)) {
        MDFail(error, *reason);
        return nullptr;
    }
    return std::make_shared<MDVideoWriter>(std::move(state));
}

int MDVideoWriter::pixelWidth() const { return state_->codec->width; }

int MDVideoWriter::pixelHeight() const { return state_->codec->height; }

// Counts frames the encoder accepted: the held picture is missing until it is encoded, a replaced
// one is not counted, and the repeat at the end is.
long long MDVideoWriter::frameCount() const { return state_->frames; }

bool MDVideoWriter::appendFrame(const GXImage& picture, double time, std::string* error)
{
    State& state = *state_;
    if (state.finished || state.failed)
        return MDFail(error, state.finished ? "the video is finished" : "the video failed earlier");
    if (!std::isfinite(time) || time < 0 || time > state.limits.maximumDuration)
        return MDFail(error, FNFormat("a frame at %.3f s is out of bounds", time));
    // The small addend keeps a time meant for one slot from rounding into the slot before: a
    // product of 28.9999999 gives 29.
    const auto slot = std::int64_t(std::floor(time * kFramesPerSecond + 1e-6));
    if (slot < state.pendingSlot)
        return MDFail(error, "frames go forward in time");
    // A later picture in the slot of the one held replaces it; otherwise the held one is shown first.
    if (slot > state.pendingSlot && !state.encodePending(error)) {
        state.failed = true;
        return false;
    }
    // A failed conversion does not end the video: it fails before the pixels in pending are
    // overwritten, and pendingSlot still names the picture there.
    if (!state.convert(picture, error))
        return false;
    state.pendingSlot = slot;
    return true;
}

bool MDVideoWriter::finishWritingToFile(const std::string& devicePath, double endTime, std::string* error)
{
    State& state = *state_;
    if (state.finished)
        return MDFail(error, "the video is finished");
    // Set ahead of the checks, so a finish that fails cannot be tried again.
    state.finished = true;
    if (state.failed)
        return MDFail(error, "the video failed earlier");
    if (state.pendingSlot < 0)
        return MDFail(error, "the video has no frames");
    if (!state.encodePending(error))
        return false;
    // The last picture stays up to the end: it is shown once more in the end's slot.
    const double end = std::isfinite(endTime) ? std::min(endTime, state.limits.maximumDuration) : 0;
    // At 30 slots a second an end of 2 s gives slot 59, which lasts until 60 / 30 = 2 s; a last
    // picture in slot 45 is then encoded again at 59. An end that is not finite counts as 0, which
    // gives slot -1 and no repeat.
    const auto endSlot = std::int64_t(std::floor(end * kFramesPerSecond + 1e-6)) - 1;
    if (endSlot > state.lastEncodedSlot) {
        state.pendingSlot = endSlot;
        if (av_frame_make_writable(state.pending) < 0 || !state.encodePending(error))
            return false;
    }
    // The order matters: the encoder is emptied before the trailer completes the container, and
    // io's buffer is emptied into bytes before they are written to the file.
    if (!state.encode(nullptr, error))
        return false;
    if (const int code = av_write_trailer(state.format); code < 0)
        return MDFail(error, state.overflowed ? std::string("the recording outgrew its limit")
                                              : "the container cannot be closed: " + MDErrorText(code));
    avio_flush(state.io);
    return FNDataWriteToFile(state.bytes, devicePath, error);
}
