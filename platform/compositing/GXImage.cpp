/*
 * Turns PNG and JPEG bytes into Cairo surfaces, holds them as images with a scale, and derives
 * blurred, cropped, tinted or re-encoded pictures from them. Pixels are premultiplied ARGB words,
 * or bare coverage bytes that most of the operations first widen to full colour. The transforms
 * build a new image rather than change the receiver. Opacity, ink bounds and digest are read from
 * the pixels once and remembered, until _pixelsWillChange drops them and issues a new stamp. An
 * image over outside storage, or one whose rows are still being painted on demand, reports stamp 0
 * and keeps no digest or ink bounds. Code that touches the bytes directly flushes the surface
 * first and marks it dirty after writing.
 */
#include "compositing/GXImage.h"

#include "foundation/FNFileIO.h"
#include "foundation/FNFormat.h"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The row offset is computed in ptrdiff_t, so a tall picture with a wide stride does not overflow
// an int. The stride comes from Cairo and may exceed the width times the pixel size, so rows have
// to be reached through here rather than by counting pixels.
std::uint8_t* rowOf(cairo_surface_t* surface, int y)
{
    return cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
}

// Cairo keeps native-endian ARGB words.
struct Premultiplied {
    // Channels run from 0 to 255, not 0 to 1, and the colours are already multiplied by the alpha.
    double r, g, b, a;
};

// The word is copied out with memcpy, which needs neither alignment nor a pointer cast that breaks
// the aliasing rules. Shifting the word, instead of picking single bytes, keeps the channel order
// right on either endianness.
Premultiplied readWord(const std::uint8_t* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return {static_cast<double>((word >> 16) & 0xff), static_cast<double>((word >> 8) & 0xff),
            static_cast<double>(word & 0xff), static_cast<double>(word >> 24)};
}

// A channel value rounded half away from zero and clamped to a byte, as lround and a clamp would
// give it (a value past a long's range came out of lround as the lowest long, so as 0), without a
// library call for each of a picture's channels.
inline std::uint32_t channelByte(double v)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, ends as 0
    // too. The conversion to an unsigned integer further down then sees only values above 0 and
    // below 255.
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return v < 0x1p63 ? 255 : 0;
    // Truncation gives the floor, as the value is positive, and the comparison with one half does
    // the rounding: 127.5 has whole 127 and a rest of 0.5, giving 128, while 127.4 stays 127.
    // Adding 0.5 before truncating would instead round the largest double below 0.5 up to 1.
    const auto whole = static_cast<std::uint32_t>(v);
    // Exact: what lies below a double's units place is itself a double.
    return whole + (v - static_cast<double>(whole) >= 0.5);
}

// Rounds and packs one pixel, holding every colour channel at or below the alpha. Premultiplied
// words need that, and arithmetic such as a raised saturation can break it: a red of 130.4 under
// an alpha of 100 is stored as 100.
void writeWord(std::uint8_t* p, double r, double g, double b, double a)
{
    const auto clamp = channelByte;
    const std::uint32_t alpha = clamp(a);
    auto channel = [&](double v) { return std::min(clamp(v), alpha); };
    const std::uint32_t word = (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    std::memcpy(p, &word, 4);
}

// The read position over encoded bytes that belong to the caller; the data has to outlive the
// decoding, as only a pointer is kept.
struct PNGReader {
    const FNData* data;
    std::size_t offset = 0;
};

cairo_status_t readPNGBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<PNGReader*>(closure);
    // A request that runs past the end fails whole, copying nothing, so a truncated file surfaces
    // as an error status on the decoded surface rather than as a read beyond the buffer.
    if (reader->offset + length > reader->data->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// What libpng's callbacks share with pngData: the bytes written so far and the place to jump back
// to on failure. One pointer to it serves as both the error pointer and the I/O pointer.
struct PNGWriter {
    FNData bytes;
    std::jmp_buf jump;
};

void writePNGBytes(png_structp png, png_bytep bytes, png_size_t length)
{
    auto* writer = static_cast<PNGWriter*>(png_get_io_ptr(png));
    writer->bytes.insert(writer->bytes.end(), bytes, bytes + length);
}

// The bytes go to memory, so there is nothing to flush; the function exists to be passed beside
// the write callback.
void flushPNGBytes(png_structp) {}

// An error handler of libpng must not return to it, so control jumps back to the setjmp in
// pngData. The jump skips the destructors of frames in between, which is why pngData creates its
// row buffer before setting the jump.
[[noreturn]] void pngWriteFailed(png_structp png, png_const_charp)
{
    std::longjmp(static_cast<PNGWriter*>(png_get_error_ptr(png))->jump, 1);
}

// Takes the place of libpng's default handler, which would print warnings to the standard error
// stream.
void pngWriteWarning(png_structp, png_const_charp) {}

// One row of native-endian premultiplied ARGB words as straight RGBA bytes (RGB bytes when the
// picture has no alpha), rounded as the PNG reader multiplies them back.
void straightRow(const std::uint8_t* from, std::uint8_t* to, int width, bool alpha)
{
    for (int x = 0; x < width; ++x, from += 4) {
        std::uint32_t word;
        std::memcpy(&word, from, 4);
        // Without alpha the top byte is taken as full, which sends every pixel past the division
        // below.
        const std::uint32_t a = alpha ? word >> 24 : 0xff;
        std::uint32_t r = (word >> 16) & 0xff, g = (word >> 8) & 0xff, b = word & 0xff;
        // A clear pixel has no colour to recover, and dividing by its alpha would divide by zero.
        if (a == 0) {
            r = g = b = 0;
        } else if (a != 0xff) {
            // Undoes the premultiplication in integers, adding half the divisor to round to
            // nearest. With a red of 64 under an alpha of 128, (64 * 255 + 64) / 128 gives 128,
            // and multiplying 128 by 128 / 255 rounds back to 64.
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        *to++ = std::uint8_t(r);
        *to++ = std::uint8_t(g);
        *to++ = std::uint8_t(b);
        if (alpha)
            *to++ = std::uint8_t(a);
    }
}

// The manager has to stay the first member: libjpeg hands back only a pointer to it, and the
// callbacks cast that pointer to the whole struct to reach the jump buffer and the message.
struct JPEGError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats the message before jumping, while the codec object it is made from still exists. libjpeg
// requires that this handler not return; the jump lands at the setjmp of whichever of decodeJPEG
// and jpegData is running.
void jpegFailed(j_common_ptr info)
{
    auto* error = reinterpret_cast<JPEGError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Swallows warnings and trace messages. Damage that libjpeg can work around therefore does not
// fail the decoding, and the picture comes out with whatever the library could make of it.
void jpegQuiet(j_common_ptr, int) {}

// A progressive picture of a few bytes may hold any number of scans, each a pass over the whole
// picture: past this many it is taken for what it is.
constexpr int kMaximumJPEGScans = 256;
// What the decoder may hold besides the picture itself (a progressive picture's coefficients);
// past it, it fails as it would for want of a backing store.
constexpr long kMaximumJPEGWorkingMemory = 128L << 20;

// libjpeg calls this repeatedly while it works, which lets a decode be stopped from within. Scan
// 256 still passes and scan 257 ends it, through the same jump and message buffer that jpegFailed
// uses, so decodeJPEG needs only one way out for failures.
void jpegProgress(j_common_ptr info)
{
    if (!info->is_decompressor || reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaximumJPEGScans)
        return;
    auto* error = reinterpret_cast<JPEGError*>(info->err);
    std::snprintf(error->message, sizeof error->message, "more than %d scans", kMaximumJPEGScans);
    std::longjmp(error->jump, 1);
}

std::string pictureTooLarge(const char* format, const GXImage::Header& header, double maximumPixelCount)
{
    return FNFormat("%s picture of %dx%d pixels is larger than the %.0f pixels allowed", format, header.pixelWidth,
                    header.pixelHeight, maximumPixelCount);
}

// The eighths of its size at which a JPEG decodes within the bound (8 is the whole size); 0 when
// even an eighth is too large.
int jpegEighthsWithin(const GXImage::Header& header, double maximumPixelCount)
{
    // Tries the sizes from the largest down, rounding up as the decoder does for its output. With
    // 4000x3000 pixels and a bound of 5,000,000, eight eighths give 12,000,000, seven 9,187,500
    // and six 6,750,000; five give 2500x1875, or 4,687,500, so 5 is returned.
    for (int eighths = 8; eighths >= 1; --eighths) {
        const double width = std::ceil(header.pixelWidth * eighths / 8.0);
        const double height = std::ceil(header.pixelHeight * eighths / 8.0);
        if (width * height <= maximumPixelCount)
            return eighths;
    }
    return 0;
}

// Decodes at the given eighths of the size into a new ARGB32 surface that the caller owns. On
// failure it returns null, with the reason in error if there is one, having released both the
// decoder and the surface.
cairo_surface_t* decodeJPEG(const FNData& data, int eighths, std::string* error)
{
    jpeg_decompress_struct info;
    JPEGError failure;
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegFailed;
    failure.manager.emit_message = jpegQuiet;
    // Set after setjmp and read after the jump back: kept in memory.
    cairo_surface_t* volatile surface = nullptr;
    // Reached a second time through longjmp from any libjpeg call below. Everything the decoder
    // allocated goes with the decoder object, so only the surface needs freeing separately, and
    // only if the failure came after it was created.
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        if (error)
            *error = std::string("damaged JPEG data: ") + failure.message;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    // Has to follow jpeg_create_decompress, which sets up the memory manager this limit is written
    // to.
    info.mem->max_memory_to_use = kMaximumJPEGWorkingMemory;
    progress.progress_monitor = jpegProgress;
    info.progress = &progress;
    // The decoder reads straight from the caller's bytes without copying them, so the data must
    // stay put until the decoder is destroyed.
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Pictures saved with the usual application marker keep CMYK inverted.
    const bool inverted = cmyk && info.saw_Adobe_marker;
    // Output colour space and scale take effect only if set between reading the header and
    // starting the decompression. libjpeg does not convert CMYK to RGB itself, so such pictures
    // come out as four components and are converted pixel by pixel below.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = static_cast<unsigned>(eighths);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    // The output size, known once decompression has started, is the reduced one, and it sizes both
    // the surface and the row buffer. The component count is checked because the loop below steps
    // through each row by it.
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    const int components = info.output_components;
    if (width <= 0 || height <= 0 || components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&info);
        if (error)
            *error = "JPEG picture empty";
        return nullptr;
    }
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = FNFormat("no memory for a picture of %dx%d pixels", width, height);
        cairo_surface_destroy(surface);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // From the decoder's own pool: a failure jumps past every destructor here.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width * components), 1);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        std::uint8_t* out = rowOf(surface, y);
        // Each pixel is written with an alpha of 255, so premultiplied and straight colours are
        // the same and writeWord's limit by the alpha changes nothing.
        for (int x = 0; x < width; ++x) {
            const JSAMPLE* p = &rows[0][static_cast<std::size_t>(x) * components];
            if (!cmyk) {
                writeWord(out + 4 * x, p[0], p[1], p[2], 255);
                continue;
            }
            // Brings both conventions to amounts of light, where 255 means no ink, then multiplies
            // the colour by the black channel. In the plain form a cyan of 0 and a black of 0 give
            // 255 * 255 / 255 = 255, and a black of 255 gives 0 whatever the colour.
            const double k = inverted ? p[3] : 255 - p[3];
            auto ink = [&](JSAMPLE c) { return (inverted ? c : 255 - c) * k / 255.0; };
            writeWord(out + 4 * x, ink(p[0]), ink(p[1]), ink(p[2]), 255);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // The rows were written behind Cairo's back, so it has to be told before it draws from the
    // surface.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Cairo hands pictures without alpha back as RGB24: every image here is ARGB32. RGB24 lays its
// pixels out as ARGB32 does, with the alpha byte unused, so setting that byte makes the decoded
// buffer the picture itself: no second screen-sized buffer to fault in and fill.
cairo_surface_t* withAlpha(cairo_surface_t* surface, std::string* error)
{
    // Takes over the surface passed in: it comes back as it is, lives on inside the returned
    // surface, or is destroyed on failure. The caller must not use or release the old pointer
    // afterwards.
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32)
        return surface;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < width; ++x)
            row[x] |= 0xff000000u;
    }
    // The new surface borrows the old one's pixels, so the old one is attached as user data and
    // destroyed when the new one goes. If attaching fails, no destructor has been registered, and
    // both surfaces are released by hand, the borrower first.
    cairo_surface_t* argb = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    static const cairo_user_data_key_t decodedBuffer{};
    if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(argb, &decodedBuffer, surface,
                                    [](void* decoded) { cairo_surface_destroy(static_cast<cairo_surface_t*>(decoded)); }) !=
            CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = FNFormat("no memory for a picture of %dx%d pixels", width, height);
        cairo_surface_destroy(argb);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_mark_dirty(argb);
    return argb;
}

// The caller makes sure that four bytes lie at the offset. Each byte is widened to 32 unsigned
// bits before shifting, so a top byte of 0x80 or more does not shift into a sign bit.
std::uint32_t bigEndianWord(const FNData& data, std::size_t at)
{
    return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) | (std::uint32_t(data[at + 2]) << 8) |
           data[at + 3];
}

std::optional<GXImage::Header> pngHeader(const FNData& data)
{
    // Signature, then the header chunk's length, type and thirteen bytes.
    if (data.size() < 29 || std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // Eight bytes of signature, four of length and four of type put the width at 16 and the height
    // at 20; the last byte of the header, at 28, is the interlace method. Sizes beyond a signed
    // 32-bit integer are refused, as the header stores ints.
    const std::uint32_t width = bigEndianWord(data, 16), height = bigEndianWord(data, 20);
    if (width > 0x7fffffff || height > 0x7fffffff)
        return std::nullopt;
    return GXImage::Header{GXImage::Header::Format::PNG, int(width), int(height), data[28] != 0};
}

// Walks the marker segments without decoding anything, and gives no header if the bytes run out, a
// marker is missing where one is due, or a scan begins before a frame header is met.
std::optional<GXImage::Header> jpegHeader(const FNData& data)
{
    // The frame header comes before the first scan; the segments before it are skipped by length.
    std::size_t at = 2;
    // Four bytes cover a marker and the length after it, so both can be read without further
    // checks. A segment length that points past the end simply ends the loop.
    while (at + 4 <= data.size()) {
        if (data[at] != 0xff)
            return std::nullopt;
        const std::uint8_t marker = data[at + 1];
        at += 2;
        if (marker == 0xff) {
            // Steps on by one byte in total, so the second 0xff is looked at again as the possible
            // start of the real marker.
            --at; // a fill byte
            continue;
        }
        // These markers stand alone, with no length after them; reading one would take the
        // following marker's bytes for a length and lose the walk's place.
        if (marker == 0x01 || marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7))
            continue;
        if (marker == 0xd9 || marker == 0xda)
            return std::nullopt;
        // The length counts its own two bytes, so less than 2 is malformed. Refusing it also
        // guarantees that every turn of the loop moves forward.
        const std::size_t length = (std::size_t(data[at]) << 8) | data[at + 1];
        if (length < 2)
            return std::nullopt;
        // Frame headers fill the range from 0xc0 to 0xcf except for three codes that JPEG gives
        // other meanings, whose contents would otherwise be misread as a size.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 8 || at + 7 > data.size())
                return std::nullopt;
            // Counted from the length field, the sample precision is at 2, the height at 3 and the
            // width at 5, both high byte first. A height of 0 can be returned; imageWithData
            // refuses it as an empty picture.
            const int height = (data[at + 3] << 8) | data[at + 4];
            const int width = (data[at + 5] << 8) | data[at + 6];
            const bool progressive = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
            return GXImage::Header{GXImage::Header::Format::JPEG, width, height, progressive};
        }
        at += length;
    }
    return std::nullopt;
}

// Coverage-only pictures are black unless marked white; the mark rides on the surface.
cairo_user_data_key_t whiteCoverageKey;

// Only the presence of the mark counts. Since it sits on the surface rather than in the image
// object, it needs no field of its own and lasts as long as the coverage does.
bool isWhiteCoverage(cairo_surface_t* surface)
{
    return cairo_surface_get_user_data(surface, &whiteCoverageKey) != nullptr;
}

// The full-colour picture a coverage-only one stands for: white or black at each pixel's coverage.
std::shared_ptr<GXImage> fullColourImage(const GXImage& image)
{
    cairo_surface_t* coverage = image._surface();
    cairo_surface_flush(coverage);
    // Multiplying the coverage by 0x010101 copies it into all three channels, which is
    // premultiplied white, and multiplying by 0 gives black. A coverage of 0x80 becomes 0x80808080
    // when white and 0x80000000 when black.
    const std::uint32_t colour = isWhiteCoverage(coverage) ? 0x010101u : 0;
    auto result = GXImage::imageWithPixelSize(image.pixelWidth(), image.pixelHeight(), image.scale());
    cairo_surface_t* target = result->_surface();
    for (int y = 0; y < image.pixelHeight(); ++y) {
        const std::uint8_t* in = rowOf(coverage, y);
        std::uint8_t* out = rowOf(target, y);
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const std::uint32_t word = (std::uint32_t(in[x]) << 24) | (std::uint32_t(in[x]) * colour);
            std::memcpy(out + 4 * x, &word, 4);
        }
    }
    cairo_surface_mark_dirty(target);
    return result;
}

// One horizontal box pass of the given radius (in pixels) from src into dst, both w×h premultiplied.
void boxPass(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int radius, bool horizontal)
{
    // The flag chooses the direction: rows when true, columns when false. Lines, length and step
    // are the only things that differ, so one loop serves both. src and dst must be different
    // buffers, because pixels already passed are read again when they leave the window.
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const std::size_t step = horizontal ? 4 : static_cast<std::size_t>(w) * 4;
    const double norm = 1.0 / (2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const std::size_t base = horizontal ? static_cast<std::size_t>(line) * w * 4 : static_cast<std::size_t>(line) * 4;
        // Positions beyond an end repeat the end pixel, so the window always holds 2 * radius + 1
        // samples and the borders do not fade towards transparency.
        auto at = [&](int i) { return base + static_cast<std::size_t>(std::clamp(i, 0, length - 1)) * step; };
        double sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c)
                sum[c] += src[at(i) + c];
        for (int i = 0; i < length; ++i) {
            const std::size_t out = base + static_cast<std::size_t>(i) * step;
            for (int c = 0; c < 4; ++c)
                dst[out + c] = static_cast<float>(sum[c] * norm);
            const std::size_t add = at(i + radius + 1);
            const std::size_t drop = at(i - radius);
            for (int c = 0; c < 4; ++c)
                sum[c] += src[add + c] - src[drop + c];
        }
    }
}

// The pixels a rectangle of points covers, clipped to the image (all of it without a rectangle).
std::array<int, 4> pixelBounds(const std::optional<FNRect>& rect, int width, int height, double scale)
{
    // The edges round outwards, so a pixel touched only in part counts: 1.5 to 2.5 points at scale
    // 1 covers pixels 1 up to 3. A rectangle outside the picture yields a start at or past its
    // end, which callers have to test before looping or dividing by the count.
    if (!rect)
        return {0, 0, width, height};
    return {std::max(0, static_cast<int>(std::floor(rect->minX() * scale))),
            std::max(0, static_cast<int>(std::floor(rect->minY() * scale))),
            std::min(width, static_cast<int>(std::ceil(rect->maxX() * scale))),
            std::min(height, static_cast<int>(std::ceil(rect->maxY() * scale)))};
}

} // namespace

// The state of an image whose rows are painted on demand: the painter, a flag for each row, and
// the number of rows still to paint. It exists only until that number reaches 0. The painting flag
// is set while the painter runs, so that a paintRows call made from inside it returns at once
// instead of recursing.
struct GXImage::PendingRows {
    RowPainter painter;
    std::vector<bool> painted;
    int left = 0;
    bool painting = false;
    // What the maker said of the pixels, kept whatever the painter's drawing reset.
    bool opaque = false;
};

// Sizes below 1 are raised to 1, so an empty request yields a one-pixel transparent picture
// instead of a surface without pixels.
GXImage::GXImage(int pixelWidth, int pixelHeight, double scale)
    : GXImage(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, pixelWidth), std::max(1, pixelHeight)),
              scale)
{
}

namespace {

std::uint64_t newPixelStamp()
{
    // Counting starts at 1, which leaves 0 free to mean "no stamp" in pixelStamp. The counter is
    // shared by all images, so a stamp is not repeated between two pictures either. Relaxed
    // ordering is enough because only the uniqueness of the number matters.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

// Takes over the caller's reference to the surface; the destructor releases it. A scale of zero or
// less, or NaN, becomes 1, so later divisions by the scale hold.
GXImage::GXImage(cairo_surface_t* surface, double scale)
    : surface_(surface), width_(cairo_image_surface_get_width(surface)),
      height_(cairo_image_surface_get_height(surface)), scale_(scale > 0 ? scale : 1), stamp_(newPixelStamp())
{
}

GXImage::~GXImage()
{
    cairo_surface_destroy(surface_);
}

std::shared_ptr<GXImage> GXImage::adopt(cairo_surface_t* surface, double scale)
{
    return std::shared_ptr<GXImage>(new GXImage(surface, scale));
}

std::shared_ptr<GXImage> GXImage::imageWithPixelSize(int pixelWidth, int pixelHeight, double scale)
{
    return std::make_shared<GXImage>(pixelWidth, pixelHeight, scale);
}

std::shared_ptr<GXImage> GXImage::imageWithSize(FNSize size, double scale)
{
    // The small amount taken off before rounding up absorbs floating-point noise: a product of
    // 30.0000000001 stays 30 pixels instead of growing to 31, while 30.3 still becomes 31.
    return imageWithPixelSize(static_cast<int>(std::ceil(size.width * scale - 1e-6)),
                              static_cast<int>(std::ceil(size.height * scale - 1e-6)), scale);
}

std::shared_ptr<GXImage> GXImage::imageWithUnsetPixels(FNSize size, double scale)
{
    const int width = std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-6)));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-6)));
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // malloc leaves the memory as it finds it, which saves the clearing that Cairo does for its
    // own surfaces. Whoever asks for this image must write every pixel before any is read. A width
    // Cairo cannot handle gives a negative stride and, like a failed allocation, falls back to an
    // ordinary cleared image.
    void* pixels = stride > 0 ? std::malloc(std::size_t(stride) * std::size_t(height)) : nullptr;
    if (!pixels)
        return imageWithPixelSize(width, height, scale);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
    static cairo_user_data_key_t pixelsKey;
    // Once attached, the pixels are freed with the surface. If either step fails, nothing has
    // taken charge of them, so the surface is destroyed first and its memory freed after it.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &pixelsKey, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(pixels);
        return imageWithPixelSize(width, height, scale);
    }
    return adopt(surface, scale);
}

// Wraps memory that others may also hold and write. The rows must be packed with no padding,
// pixelWidth * 4 bytes each, and be aligned as Cairo expects of ARGB32. Without storage or with an
// empty size the result is null.
std::shared_ptr<GXImage> GXImage::imageWithStorage(std::shared_ptr<std::uint8_t> storage, int pixelWidth,
                                                   int pixelHeight, double scale, bool opaque)
{
    if (!storage || pixelWidth <= 0 || pixelHeight <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(storage.get(), CAIRO_FORMAT_ARGB32, pixelWidth,
                                                                   pixelHeight, pixelWidth * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    static cairo_user_data_key_t storageKey;
    // A copy of the shared pointer lives on the heap as long as the surface does, so the memory
    // survives even when the surface outlasts the image that wrapped it.
    cairo_surface_set_user_data(surface, &storageKey, new std::shared_ptr<std::uint8_t>(std::move(storage)),
                                [](void* held) { delete static_cast<std::shared_ptr<std::uint8_t>*>(held); });
    auto image = adopt(surface, scale);
    // Others may change these pixels unnoticed, so nothing read from them may be remembered:
    // pixelStamp answers 0, and digest and ink bounds are worked out at each call. Opacity is
    // settled from the maker's word for the same reason, and isOpaque then answers without
    // reading.
    image->ownsPixels_ = false;
    image->opacity_ = opaque ? Opacity::Opaque : Opacity::Transparent;
    return image;
}

std::shared_ptr<GXImage> GXImage::imageWithMappedStorage(int pixelWidth, int pixelHeight, double scale)
{
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return nullptr;
    const std::size_t bytes = std::size_t(pixelWidth) * std::size_t(pixelHeight) * 4;
    // Anonymous memory starts as zeros, that is, fully transparent, and the system supplies its
    // pages only when they are touched. A picture of which few rows are painted therefore takes
    // little real memory.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    return imageWithStorage(std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(memory),
                                                          [bytes](std::uint8_t* held) { munmap(held, bytes); }),
                            pixelWidth, pixelHeight, scale);
}

// Makes a transparent picture of which no row is painted yet; paintRows calls the painter for the
// rows that are asked for. Returns null without a painter, with an empty size, or when the memory
// cannot be mapped. A painter for an image declared opaque has to cover its rows fully, since
// isOpaque answers from that promise.
std::shared_ptr<GXImage> GXImage::imageWithRowPainter(int pixelWidth, int pixelHeight, double scale,
                                                      RowPainter painter, bool opaque)
{
    auto image = painter ? imageWithMappedStorage(pixelWidth, pixelHeight, scale) : nullptr;
    if (!image)
        return nullptr;
    image->pending_ = std::make_unique<PendingRows>();
    image->pending_->painter = std::move(painter);
    image->pending_->painted.assign(std::size_t(pixelHeight), false);
    image->pending_->left = pixelHeight;
    image->pending_->opaque = opaque;
    if (opaque)
        image->opacity_ = Opacity::Opaque;
    return image;
}

// Paints the rows in [first, end) that are still missing, one painter call for each unbroken run.
// With ten rows of which 3 and 4 are done, a request for all of them calls the painter for [0, 3)
// and [5, 10). It is const because painting on demand does not change what the picture shows,
// hence the cast for the painter.
void GXImage::paintRows(int first, int end) const
{
    if (!pending_ || pending_->painting)
        return;
    first = std::clamp(first, 0, height_);
    end = std::clamp(end, first, height_);
    PendingRows& pending = *pending_;
    GXImage& self = const_cast<GXImage&>(*this);
    for (int row = first; row < end;) {
        if (pending.painted[std::size_t(row)]) {
            ++row;
            continue;
        }
        int runEnd = row;
        while (runEnd < end && !pending.painted[std::size_t(runEnd)])
            ++runEnd;
        // The flag has to be up before the painter runs, and the rows are marked as painted only
        // after it returns.
        pending.painting = true;
        cairo_surface_flush(surface_);
        pending.painter(self, row, runEnd);
        // Drawing into the image may have gone through _pixelsWillChange, which sets the opacity
        // of borrowed pixels to Transparent; the maker's promise is put back after each run.
        if (pending.opaque)
            opacity_.store(Opacity::Opaque, std::memory_order_relaxed);
        cairo_surface_flush(surface_);
        cairo_surface_mark_dirty_rectangle(surface_, 0, row, width_, runEnd - row);
        pending.painting = false;
        std::fill(pending.painted.begin() + row, pending.painted.begin() + runEnd, true);
        pending.left -= runEnd - row;
        row = runEnd;
    }
    // Every row painted, the pixels hold still: no one else writes to the image's own mapping.
    if (pending.left == 0) {
        // Destroys the painter and whatever it captured, and the local reference to the pending
        // state is dead from here on. The image now counts as owning its pixels, so stamps,
        // digests and ink bounds may be kept, and the new stamp sets the finished picture apart
        // from its half-painted states.
        pending_.reset();
        ownsPixels_ = true;
        stamp_.store(newPixelStamp(), std::memory_order_release);
    }
}

// Tells the two formats apart by their first bytes and reads size and layout from the header
// alone, so a caller can judge a picture before any memory is spent on its pixels.
std::optional<GXImage::Header> GXImage::headerOfData(const FNData& data)
{
    static const std::uint8_t pngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data.size() >= 8 && std::memcmp(data.data(), pngMagic, 8) == 0)
        return pngHeader(data);
    if (data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
        return jpegHeader(data);
    return std::nullopt;
}

// Decodes either format, or returns null with a reason if the caller gave somewhere to put it. The
// bound on pixels works differently for the two: a PNG above it is refused, while a JPEG is
// decoded at a smaller size if some number of eighths fits.
std::shared_ptr<GXImage> GXImage::imageWithData(const FNData& data, double scale, std::string* error,
                                                double maximumPixelCount)
{
    const auto fail = [error](std::string reason) -> std::shared_ptr<GXImage> {
        if (error)
            *error = std::move(reason);
        return nullptr;
    };
    const std::optional<Header> header = headerOfData(data);
    if (!header) {
        // Bytes that begin like a PNG or JPEG but have no readable header are reported as damaged,
        // which tells a broken file from one of another kind.
        if (data.size() >= 8 && data[0] == 0x89 && data[1] == 'P')
            return fail("damaged PNG data: no header");
        if (data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8)
            return fail("damaged JPEG data: no frame header");
        return fail("neither PNG nor JPEG data");
    }
    const bool png = header->format == Header::Format::PNG;
    if (header->pixelWidth <= 0 || header->pixelHeight <= 0)
        return fail(png ? "PNG picture empty" : "JPEG picture empty");
    // Nothing is allocated for a picture larger than its reader allows.
    if (png) {
        if (header->pixelCount() > maximumPixelCount)
            return fail(pictureTooLarge("PNG", *header, maximumPixelCount));
        PNGReader reader{&data};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPNGBytes, &reader);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            const std::string reason = std::string("damaged PNG data: ") + cairo_status_to_string(cairo_surface_status(surface));
            cairo_surface_destroy(surface);
            return fail(reason);
        }
        // A picture without alpha is opaque as decoded: nobody need read its pixels to know.
        const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
        // The format had to be read before this call, because an RGB24 surface comes back as
        // ARGB32. On failure the old surface has already been destroyed and the reason already
        // written, so there is nothing left to do but return.
        surface = withAlpha(surface, error);
        if (!surface)
            return nullptr;
        auto image = adopt(surface, scale);
        if (opaque)
            image->opacity_ = Opacity::Opaque;
        return image;
    }
    const int eighths = jpegEighthsWithin(*header, maximumPixelCount);
    if (eighths == 0)
        return fail(pictureTooLarge("JPEG", *header, maximumPixelCount));
    // The scale is later reduced by the same eighths, so the size in points holds apart from
    // rounding: 4000 pixels at scale 2 decoded at five eighths are 2500 pixels at scale 1.25, and
    // both make 2000 points.
    cairo_surface_t* surface = decodeJPEG(data, eighths, error);
    if (!surface)
        return nullptr;
    // JPEG keeps no transparency: every pixel is decoded opaque.
    auto image = adopt(surface, scale * eighths / 8);
    image->opacity_ = Opacity::Opaque;
    return image;
}

std::shared_ptr<GXImage> GXImage::imageWithContentsOfFile(const std::string& devicePath, double scale,
                                                          std::string* error, double maximumPixelCount)
{
    std::optional<FNData> data = FNDataWithContentsOfFile(devicePath, error);
    if (!data)
        return nullptr;
    return imageWithData(*data, scale, error, maximumPixelCount);
}

// Reduces a picture that is purely white or purely black to one coverage byte per pixel, a quarter
// of the memory. Returns the image itself when it is already in that form, and null when a pixel
// has any other colour or memory runs out.
std::shared_ptr<GXImage> GXImage::alphaOnlyImage() const
{
    if (isAlphaOnly())
        return std::const_pointer_cast<GXImage>(std::static_pointer_cast<const GXImage>(shared_from_this()));
    cairo_surface_flush(_surface());
    // White pixels are premultiplied to equal channels, black ones to none: anything else has colour.
    bool white = true, black = true;
    // Both guesses start true and each pixel can only disprove them; the rows stop as soon as both
    // are gone. 0x80808080 keeps white alive, 0x80000000 keeps black, a zero word keeps both, and
    // 0xff808080, a grey, ends both.
    for (int y = 0; y < height_ && (white || black); ++y) {
        const std::uint8_t* row = rowOf(_surface(), y);
        for (int x = 0; x < width_; ++x) {
            std::uint32_t word;
            std::memcpy(&word, row + 4 * x, 4);
            const std::uint32_t alpha = word >> 24;
            white = white && word == ((alpha << 24) | (alpha * 0x010101u));
            black = black && (word & 0xffffffu) == 0;
        }
    }
    if (!white && !black)
        return nullptr;
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
    if (cairo_surface_status(coverage) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(coverage);
        return nullptr;
    }
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* in = rowOf(_surface(), y);
        std::uint8_t* out = rowOf(coverage, y);
        for (int x = 0; x < width_; ++x) {
            std::uint32_t word;
            std::memcpy(&word, in + 4 * x, 4);
            out[x] = std::uint8_t(word >> 24);
        }
    }
    cairo_surface_mark_dirty(coverage);
    // A transparent picture is both: black needs no mark.
    if (white && !black)
        cairo_surface_set_user_data(coverage, &whiteCoverageKey, &whiteCoverageKey, nullptr);
    return adopt(coverage, scale_);
}

bool GXImage::isAlphaOnly() const
{
    return cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_A8;
}

// Reads the pixels at most once while the answer stays known. Transparent stands for anything not
// known to be wholly opaque, so a false answer promises nothing about there being a clear pixel.
bool GXImage::isOpaque() const
{
    if (const Opacity known = opacity_.load(std::memory_order_relaxed); known != Opacity::Unknown)
        return known == Opacity::Opaque;
    cairo_surface_flush(surface_);
    bool opaque = true;
    if (isAlphaOnly()) {
        for (int y = 0; y < height_ && opaque; ++y) {
            const std::uint8_t* row = rowOf(surface_, y);
            opaque = std::all_of(row, row + width_, [](std::uint8_t alpha) { return alpha == 0xff; });
        }
    } else {
        // Alpha is each word's top byte: a row is opaque when the words' AND keeps it whole.
        for (int y = 0; y < height_ && opaque; ++y) {
            const std::uint8_t* row = rowOf(surface_, y);
            std::uint32_t all = 0xffffffff;
            for (int x = 0; x < width_; ++x) {
                std::uint32_t word;
                std::memcpy(&word, row + std::size_t(x) * 4, 4);
                all &= word;
            }
            opaque = (all >> 24) == 0xff;
        }
    }
    opacity_.store(opaque ? Opacity::Opaque : Opacity::Transparent, std::memory_order_relaxed);
    return opaque;
}

// Answers from a packed copy when there is one. The four edges share one atomic word so that a
// reader on another thread cannot see a mixture of old and new ones; the flag is stored after the
// word with release and loaded with acquire, so whoever sees the flag also sees the edges.
FNRect GXImage::inkPixelBounds() const
{
    if (inkKnown_.load(std::memory_order_acquire)) {
        const std::uint64_t edges = ink_.load(std::memory_order_relaxed);
        const auto edge = [&](int shift) { return double((edges >> shift) & 0xffff); };
        // From the top, the sixteen-bit fields are left, right, top and bottom. An empty picture
        // is stored as 0, whose right edge does not exceed its left one, and so reads back as the
        // empty rectangle.
        return edge(32) > edge(48) ? FNRect::make(edge(48), edge(16), edge(32) - edge(48), edge(0) - edge(16)) : FNRect{};
    }
    const FNRect ink = readInkPixelBounds();
    // Edges of sixteen bits hold every picture the shell draws; a larger one is read each time.
    if (ownsPixels_ && width_ <= 0xffff && height_ <= 0xffff) {
        const auto edge = [](double value, int shift) { return std::uint64_t(value) << shift; };
        ink_.store(ink.isEmpty() ? 0 : edge(ink.minX(), 48) | edge(ink.minY(), 16) | edge(ink.maxX(), 32) | edge(ink.maxY(), 0),
                   std::memory_order_relaxed);
        inkKnown_.store(true, std::memory_order_release);
    }
    return ink;
}

FNRect GXImage::readInkPixelBounds() const
{
    cairo_surface_t* surface = _surface();
    cairo_surface_flush(surface);
    // The scan looks for non-zero bytes, so the same loops serve coverage pictures and colour
    // ones; only the conversion from bytes to pixels at the end of each row differs.
    const int bytesPerPixel = isAlphaOnly() ? 1 : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytesPerPixel;
    int top = height_, bottom = 0, left = width_, right = 0;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = rowOf(surface, y);
        // Premultiplied: a clear pixel is all zero bytes, so a row is skipped eight bytes at a time.
        std::size_t first = 0;
        while (first + 8 <= rowBytes) {
            std::uint64_t word;
            std::memcpy(&word, row + first, 8);
            if (word)
                break;
            first += 8;
        }
        // The word loop stops at the first eight bytes that hold anything, or when fewer than
        // eight are left; single bytes then find the exact place. Reaching the end of the row
        // means it holds no ink, and it leaves the bounds as they were.
        while (first < rowBytes && !row[first])
            ++first;
        if (first == rowBytes)
            continue;
        std::size_t last = rowBytes;
        // Scans back from the right but not past the first inked byte, so it always finds
        // something to stop at.
        while (last >= first + 8) {
            std::uint64_t word;
            std::memcpy(&word, row + last - 8, 8);
            if (word)
                break;
            last -= 8;
        }
        while (last > first && !row[last - 1])
            --last;
        top = std::min(top, y);
        bottom = y + 1;
        // Division turns byte positions into pixels, and it does not matter which byte of a pixel
        // was non-zero. With four bytes a pixel and ink in bytes 12 to 19, first is 12 and last is
        // 20, giving a left edge of 3 and a right edge of 19 / 4 + 1 = 5, that is, pixels 3 and 4.
        left = std::min(left, int(first / bytesPerPixel));
        right = std::max(right, int((last - 1) / bytesPerPixel) + 1);
    }
    if (bottom <= top)
        return {};
    return FNRect::make(left, top, right - left, bottom - top);
}

// Two equal stamps other than 0 mean unchanged pixels. 0 means that the pixels may change without
// notice, so two zeros must not be taken for a match.
std::uint64_t GXImage::pixelStamp() const
{
    return ownsPixels_ ? stamp_.load(std::memory_order_acquire) : 0;
}

// Has to be called when the pixels are about to be written, or the remembered opacity, digest and
// ink bounds would go on describing the old drawing. Owned pixels go back to an unknown opacity,
// to be read when next asked. Borrowed ones are set to Transparent, because an answer read from
// them once could not be relied on later.
void GXImage::_pixelsWillChange() const
{
    stamp_.store(newPixelStamp(), std::memory_order_release);
    opacity_.store(ownsPixels_ ? Opacity::Unknown : Opacity::Transparent, std::memory_order_relaxed);
    digestKnown_.store(false, std::memory_order_release);
    inkKnown_.store(false, std::memory_order_release);
}

// Returns the straight colour in the range 0 to 1: a stored red of 64 under an alpha of 128 comes
// back as red 0.5 at alpha 0.5. Positions outside the picture and clear pixels both give
// transparent black.
GXColor GXImage::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    cairo_surface_flush(_surface());
    if (isAlphaOnly()) {
        const double alpha = rowOf(_surface(), y)[x] / 255.0;
        const double colour = isWhiteCoverage(_surface()) ? 1 : 0;
        return alpha == 0 ? GXColor{0, 0, 0, 0} : GXColor{colour, colour, colour, alpha};
    }
    const Premultiplied p = readWord(rowOf(_surface(), y) + 4 * x);
    if (p.a == 0)
        return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a / 255.0};
}

std::optional<GXColor> GXImage::averageColor(std::optional<FNRect> rect) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->averageColor(rect);
    auto [x0, y0, x1, y1] = pixelBounds(rect, width_, height_, scale_);
    if (x0 >= x1 || y0 >= y1)
        return std::nullopt;
    cairo_surface_flush(_surface());
    double sum[4] = {0, 0, 0, 0};
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = rowOf(_surface(), y);
        for (int x = x0; x < x1; ++x) {
            const Premultiplied p = readWord(row + 4 * x);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
            sum[3] += p.a;
        }
    }
    const double count = static_cast<double>(x1 - x0) * (y1 - y0);
    if (sum[3] == 0)
        return GXColor{0, 0, 0, 0};
    // Dividing the premultiplied sums by the summed alpha weights each pixel's colour by its
    // opacity, so clear pixels do not darken the result. One opaque red pixel beside one clear
    // pixel average to full red at an alpha of 0.5. The zero sum was returned above, as it cannot
    // be divided by.
    return GXColor{sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3] / 255.0 / count};
}

std::vector<bool> GXImage::columnsWithInk() const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->columnsWithInk();
    std::vector<bool> inked(std::size_t(width_), false);
    cairo_surface_flush(_surface());
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = rowOf(_surface(), y);
        for (int x = 0; x < width_; ++x) {
            std::uint32_t word;
            std::memcpy(&word, row + 4 * x, 4);
            // Any alpha above 0 counts as ink, however faint.
            if (word >> 24)
                inked[std::size_t(x)] = true;
        }
    }
    return inked;
}

double GXImage::luminanceDeviation(std::optional<FNRect> rect) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->luminanceDeviation(rect);
    auto [x0, y0, x1, y1] = pixelBounds(rect, width_, height_, scale_);
    if (x0 >= x1 || y0 >= y1)
        return 0;
    cairo_surface_flush(_surface());
    double sum = 0, squares = 0;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = rowOf(_surface(), y);
        for (int x = x0; x < x1; ++x) {
            const Premultiplied p = readWord(row + 4 * x);
            // Taken from the premultiplied channels, so a translucent pixel counts as the colour
            // it has over black.
            const double luminance = (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0;
            sum += luminance;
            squares += luminance * luminance;
        }
    }
    const double count = static_cast<double>(x1 - x0) * (y1 - y0);
    const double mean = sum / count;
    // The variance is the mean of the squares less the square of the mean. In a nearly flat
    // picture rounding can bring that slightly below zero, and the square root would then be NaN.
    // Half black and half white gives sqrt(0.5 - 0.25) = 0.5.
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

namespace {

// How many times smaller a blur of the radius is worked on a picture of the size and scale: a wide
// blur loses nothing when worked at a fraction of the size (shrink, blur, grow back); 1 when it is
// worked at full size.
int blurShrink(double radius, double scale, int width, int height)
{
    // The sigma is in pixels, and every 4 of it allows one more step of shrinking, up to 4. A
    // radius of 8 points at scale 2 has a sigma of 8 and shrinks by 2; a radius of 20 has a sigma
    // of 20 and shrinks by 4. Pictures less than four shrunken pixels wide or high are worked at
    // full size.
    const double sigma = radius * scale / 2;
    const int shrink = std::clamp(static_cast<int>(sigma / 4), 1, 4);
    return shrink > 1 && width >= 4 * shrink && height >= 4 * shrink ? shrink : 1;
}

// Each pixel of small the average of its shrink × shrink block of big (the blocks at the right and
// bottom edges may be cut short: they average the pixels they have). Premultiplied words average
// channel by channel, in integers: a whole picture shrinks in a few instructions a pixel, where a
// general resampling filter costs tens.
void shrinkByAveraging(cairo_surface_t* big, cairo_surface_t* small, int shrink)
{
    // The small surface must measure the big one divided by shrink and rounded up. A smaller one
    // would let the sums run past their end, and a larger one would leave blocks with no pixels to
    // divide by.
    cairo_surface_flush(big);
    const int width = cairo_image_surface_get_width(big), height = cairo_image_surface_get_height(big);
    const int smallWidth = cairo_image_surface_get_width(small), smallHeight = cairo_image_surface_get_height(small);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(smallWidth) * 4);
    for (int smallY = 0; smallY < smallHeight; ++smallY) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int firstRow = smallY * shrink, endRow = std::min(firstRow + shrink, height);
        for (int y = firstRow; y < endRow; ++y) {
            const std::uint8_t* row = rowOf(big, y);
            std::uint32_t* sum = sums.data();
            // The inner loop advances x, and the outer step only moves on to the next block's four
            // sums. A block holds at most shrink * shrink pixels of up to 255 a channel, far
            // within 32 bits.
            for (int x = 0; x < width; sum += 4) {
                const int blockEnd = std::min(x + shrink, width);
                for (; x < blockEnd; ++x) {
                    std::uint32_t word;
                    std::memcpy(&word, row + 4 * x, 4);
                    sum[0] += word >> 24;
                    sum[1] += (word >> 16) & 0xff;
                    sum[2] += (word >> 8) & 0xff;
                    sum[3] += word & 0xff;
                }
            }
        }
        std::uint8_t* out = rowOf(small, smallY);
        for (int smallX = 0; smallX < smallWidth; ++smallX) {
            // A picture 10 pixels wide shrunk by 4 has blocks of 4, 4 and 2 columns, and the last
            // is divided by its own count. Adding half the count rounds to nearest, and as all
            // channels share the divisor, no colour can end above its alpha.
            const int columns = std::min(shrink, width - smallX * shrink);
            const std::uint32_t count = static_cast<std::uint32_t>(columns * (endRow - firstRow));
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(smallX) * 4];
            const auto average = [count](std::uint32_t total) { return (total + count / 2) / count; };
            const std::uint32_t word = (average(sum[0]) << 24) | (average(sum[1]) << 16) | (average(sum[2]) << 8) |
                                       average(sum[3]);
            std::memcpy(out + 4 * smallX, &word, 4);
        }
    }
    cairo_surface_mark_dirty(small);
}

} // namespace

// The first half of a wide blur: shrinks the picture and blurs the small copy, with the saturation
// already applied. Returns null when the blur is to be worked at full size. The result can be kept
// and grown back later with blurredImageFromShrunk.
std::shared_ptr<GXImage> GXImage::shrunkBlurredImage(double radius, double saturationFactor) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->shrunkBlurredImage(radius, saturationFactor);
    const int shrink = blurShrink(radius, scale_, width_, height_);
    if (shrink == 1)
        return nullptr;
    // The scale shrinks along with the pixels, so the same radius in points covers proportionally
    // fewer of them. The small picture's blur may shrink once more: a sigma of 40 becomes 10 at a
    // quarter of the size, which is still enough for another halving.
    auto small = imageWithPixelSize((width_ + shrink - 1) / shrink, (height_ + shrink - 1) / shrink, scale_ / shrink);
    shrinkByAveraging(_surface(), small->surface_, shrink);
    return small->blurredImage(radius, saturationFactor);
}

// Grows a picture made by shrunkBlurredImage back to this one's size. The radius has to be the one
// used there, since it determines the shrink and so the size expected; a picture of any other size
// gives null. This image's own pixels are not read, only its size and scale.
std::shared_ptr<GXImage> GXImage::blurredImageFromShrunk(const GXImage& shrunk, double radius) const
{
    const int shrink = blurShrink(radius, scale_, width_, height_);
    if (shrink == 1 || shrunk.width_ != (width_ + shrink - 1) / shrink || shrunk.height_ != (height_ + shrink - 1) / shrink)
        return nullptr;
    auto result = imageWithPixelSize(width_, height_, scale_);
    cairo_t* cr = cairo_create(result->surface_);
    // Uses the real ratio of the sizes rather than the shrink, as the small size was rounded up:
    // 101 pixels shrunk by 4 make 26, which grow by 101 / 26.
    cairo_scale(cr, static_cast<double>(width_) / shrunk.width_, static_cast<double>(height_) / shrunk.height_);
    cairo_set_source_surface(cr, shrunk._surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Near the border the bilinear filter samples beyond the small picture. Padding repeats its
    // edge pixels there; otherwise the border would blend with transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return result;
}

// A hash for telling pictures apart by content: equal pixels of equal size give equal digests, but
// it is not cryptographic, and different pictures may collide.
std::uint64_t GXImage::pixelDigest() const
{
    // The image's own pixels are digested once, as their opacity is read once.
    if (digestKnown_.load(std::memory_order_acquire))
        return digest_.load(std::memory_order_relaxed);
    cairo_surface_t* surface = _surface();
    cairo_surface_flush(surface);
    const int bytesPerPixel = isAlphaOnly() ? 1 : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytesPerPixel;
    // FNV-1a over the size, then each row's bytes eight at a time in four interleaved lanes folded
    // together at the end: a full-screen picture is digested on the way to a frame, and one chain
    // of multiplies would wait on each before the next.
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    const auto mix = [](std::uint64_t lane, std::uint64_t word) { return (lane ^ word) * kPrime; };
    // The lanes are locals of their own, so that they stay in registers through the rows.
    std::uint64_t lane0 = 0xcbf29ce484222325ull, lane1 = 0x84222325cbf29ce4ull, lane2 = 0x9ce484222325cbf2ull,
                  lane3 = 0x2325cbf29ce48422ull;
    // The size and pixel width go in first, so that blank pictures of different shapes, or a
    // coverage picture and a colour one, do not digest alike.
    lane0 = mix(lane0, (static_cast<std::uint64_t>(width_) << 32) | static_cast<std::uint32_t>(height_));
    lane0 = mix(lane0, static_cast<std::uint64_t>(bytesPerPixel));
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = rowOf(surface, y);
        std::size_t at = 0;
        // Only the bytes of pixels are read, never the padding up to the stride, whose contents
        // mean nothing. A row of 11 colour pixels has 44 bytes: one block of 32, one word of 8 and
        // a tail of 4.
        for (; at + 32 <= rowBytes; at += 32) {
            std::uint64_t word0, word1, word2, word3;
            std::memcpy(&word0, row + at, 8);
            std::memcpy(&word1, row + at + 8, 8);
            std::memcpy(&word2, row + at + 16, 8);
            std::memcpy(&word3, row + at + 24, 8);
            lane0 = mix(lane0, word0);
            lane1 = mix(lane1, word1);
            lane2 = mix(lane2, word2);
            lane3 = mix(lane3, word3);
        }
        for (; at + 8 <= rowBytes; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + at, 8);
            lane0 = mix(lane0, word);
        }
        // Fewer than eight bytes remain, and they fill a zeroed word. The tail is mixed in even
        // when nothing is left.
        std::uint64_t tail = 0;
        std::memcpy(&tail, row + at, rowBytes - at);
        lane0 = mix(lane0, tail);
    }
    const std::uint64_t digest = mix(mix(mix(lane0, lane1), lane2), lane3);
    // Remembered only for owned pixels, with the value stored before the flag that announces it.
    if (ownsPixels_) {
        digest_.store(digest, std::memory_order_relaxed);
        digestKnown_.store(true, std::memory_order_release);
    }
    return digest;
}

// A wide blur goes through the shrunken copy and returns early; the rest of the method is the blur
// at full size, which also works on that small copy when shrunkBlurredImage calls back here.
std::shared_ptr<GXImage> GXImage::blurredImage(double radius, double saturationFactor) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->blurredImage(radius, saturationFactor);
    if (auto shrunk = shrunkBlurredImage(radius, saturationFactor))
        return blurredImageFromShrunk(*shrunk, radius);
    cairo_surface_flush(_surface());
    const double sigma = radius * scale_ / 2;
    const int w = width_, h = height_;
    // Floats keep fractions through the six passes, where bytes would round at each one. The two
    // buffers take 16 bytes a pixel each.
    std::vector<float> a(static_cast<std::size_t>(w) * h * 4), b(a.size());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rowOf(_surface(), y);
        for (int x = 0; x < w; ++x) {
            const Premultiplied p = readWord(row + 4 * x);
            float* out = &a[(static_cast<std::size_t>(y) * w + x) * 4];
            out[0] = static_cast<float>(p.r);
            out[1] = static_cast<float>(p.g);
            out[2] = static_cast<float>(p.b);
            out[3] = static_cast<float>(p.a);
        }
    }
    // Three box passes of this radius approximate a gaussian of sigma = radius / 2 (in pixels).
    const int box = static_cast<int>(std::lround(std::sqrt(12 * sigma * sigma / 3 + 1) / 2 - 0.5));
    // A sigma of 4 gives sqrt(65) / 2 - 0.5, about 3.53, and so a box radius of 4. A sigma of 0.5
    // gives about 0.21, which rounds to 0: the pixels are then not blurred, though the saturation
    // is still applied.
    if (box > 0) {
        // Each round goes from a to b across and back from b to a downwards, so the finished
        // picture is in a whatever the number of rounds.
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(a, b, w, h, box, true);
            boxPass(b, a, w, h, box, false);
        }
    }
    auto result = imageWithPixelSize(w, h, scale_);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = rowOf(result->surface_, y);
        for (int x = 0; x < w; ++x) {
            const float* p = &a[(static_cast<std::size_t>(y) * w + x) * 4];
            double r = p[0], g = p[1], bl = p[2];
            // Moves each channel away from the pixel's grey, or towards it for a factor below 1; 0
            // leaves only grey. For 200, 100, 100 the grey is 121.26, and a factor of 1.5 gives
            // about 239.4, 89.4, 89.4. Values pushed out of range are brought back by writeWord.
            if (saturationFactor != 1) {
                const double grey = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
                r = grey + (r - grey) * saturationFactor;
                g = grey + (g - grey) * saturationFactor;
                bl = grey + (bl - grey) * saturationFactor;
            }
            writeWord(row + 4 * x, r, g, bl, p[3]);
        }
    }
    cairo_surface_mark_dirty(result->surface_);
    return result;
}

std::shared_ptr<GXImage> GXImage::monochromeImage(double amount, double bias) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->monochromeImage(amount, bias);
    cairo_surface_flush(_surface());
    // The share of the original colour that remains. The bias is part of the grey, so it takes
    // effect in proportion to the amount: at 0 it cancels out and the picture is unchanged, and at
    // an amount of 0.5 a bias of 0.1 lightens by 0.05.
    const double keep = 1 - std::clamp(amount, 0.0, 1.0);
    auto result = imageWithPixelSize(width_, height_, scale_);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* in = rowOf(_surface(), y);
        std::uint8_t* out = rowOf(result->surface_, y);
        for (int x = 0; x < width_; ++x) {
            const Premultiplied p = readWord(in + 4 * x);
            // Premultiplied, so the bias is scaled by the coverage as the colour is.
            const double grey = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b + bias * p.a;
            writeWord(out + 4 * x, grey + (p.r - grey) * keep, grey + (p.g - grey) * keep, grey + (p.b - grey) * keep, p.a);
        }
    }
    cairo_surface_mark_dirty(result->surface_);
    return result;
}

std::shared_ptr<GXImage> GXImage::croppedImage(const FNRect& rect) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->croppedImage(rect);
    // Each edge rounds to the nearest pixel, unlike the outward rounding of pixelBounds. At scale
    // 1 the span 0.4 to 1.6 becomes pixels 0 up to 2, while 0.6 to 1.4 becomes 1 up to 1, which is
    // empty and returns null.
    const int x0 = std::max(0, static_cast<int>(std::lround(rect.minX() * scale_)));
    const int y0 = std::max(0, static_cast<int>(std::lround(rect.minY() * scale_)));
    const int x1 = std::min(width_, static_cast<int>(std::lround(rect.maxX() * scale_)));
    const int y1 = std::min(height_, static_cast<int>(std::lround(rect.maxY() * scale_)));
    if (x0 >= x1 || y0 >= y1)
        return nullptr;
    auto result = imageWithPixelSize(x1 - x0, y1 - y0, scale_);
    cairo_t* cr = cairo_create(result->surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The negative offset puts the crop's top left pixel at the origin of the new picture;
    // everything outside the crop falls off its edges.
    cairo_set_source_surface(cr, _surface(), -x0, -y0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return result;
}

// Copies the pixels one to one and changes only how many make a point: 100 pixels are 50 points
// wide at scale 2 and 100 at scale 1.
std::shared_ptr<GXImage> GXImage::imageWithScale(double scale) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->imageWithScale(scale);
    auto result = imageWithPixelSize(width_, height_, scale);
    cairo_t* cr = cairo_create(result->surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, _surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return result;
}

std::shared_ptr<GXImage> GXImage::flatImageWithColor(const GXColor& color) const
{
    auto result = imageWithPixelSize(width_, height_, scale_);
    cairo_t* cr = cairo_create(result->surface_);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // The mask takes only the alpha of this picture, so its colours do not matter and a
    // coverage-only picture needs no widening first. The result's alpha is the colour's alpha
    // times the picture's.
    cairo_mask_surface(cr, _surface(), 0, 0);
    cairo_destroy(cr);
    return result;
}

std::shared_ptr<GXImage> GXImage::horizontallyMirroredImage() const
{
    auto result = imageWithPixelSize(width_, height_, scale_);
    cairo_surface_flush(_surface());
    cairo_t* cr = cairo_create(result->surface_);
    // The translation has to come before the flip. Together they send x to width - x, so the first
    // column lands on the last one; flipping alone would put the whole picture left of the origin.
    cairo_translate(cr, width_, 0);
    cairo_scale(cr, -1, 1);
    cairo_set_source_surface(cr, _surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(result->surface_);
    return result;
}

// Reads the alpha as a distance to a shape's edge, with one half on the edge itself, and draws the
// shape filled or as an outline in the style's colour. Because the edge is found anew for each
// style, one field can serve several weights and softnesses.
std::shared_ptr<GXImage> GXImage::distanceFieldImage(const DistanceFieldStyle& style) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->distanceFieldImage(style);
    cairo_surface_flush(_surface());
    auto result = imageWithPixelSize(width_, height_, scale_);
    // The width of the soft edge in points, one pixel when no sharpness is given. With a sharpness
    // of 4 it is 0.25 points: coverage is 0.5 on the edge, 1 from 0.125 points inside and 0 from
    // 0.125 points outside.
    const double fade = style.sharpness > 0 ? 1 / style.sharpness : 1 / scale_;
    const double halfLine = std::max(0.0, style.lineWidth) / 2;
    const double alpha = std::clamp(style.color.alpha, 0.0, 1.0);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* in = rowOf(_surface(), y);
        std::uint8_t* out = rowOf(result->surface_, y);
        for (int x = 0; x < width_; ++x) {
            // Points from the moved edge, positive inside.
            const double distance = (readWord(in + 4 * x).a / 255.0 - 0.5) * 2 * kDistanceFieldRange + style.offset;
            // For an outline the reach is measured from the middle of the line, so it is positive
            // on both sides of the edge up to half the width. With a width of 2, a point 0.5 from
            // the edge has a reach of 0.5, and one 1.5 away has -0.5.
            const double reach = style.stroke ? halfLine - std::fabs(distance) : distance;
            double coverage = std::clamp(0.5 + reach / fade, 0.0, 1.0);
            if (style.inverted)
                coverage = 1 - coverage;
            // The inversion happens before the colour's alpha is applied, so an inverted shape is
            // still no more opaque than the colour. Multiplying each channel by the result gives
            // the premultiplied value writeWord expects.
            const double a = 255 * alpha * coverage;
            writeWord(out + 4 * x, style.color.red * a, style.color.green * a, style.color.blue * a, a);
        }
    }
    cairo_surface_mark_dirty(result->surface_);
    return result;
}

FNData GXImage::pngData() const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->pngData();
    cairo_surface_t* surface = _surface();
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0)
        return {};
    // A picture with no transparent pixel is written without alpha: a quarter less to compress.
    // One known opaque is not read for it.
    bool alpha = false;
    // The search ends at the first pixel that is not opaque, so only a picture that really is
    // opaque is read to the end.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24 &&
        opacity_.load(std::memory_order_relaxed) != Opacity::Opaque)
        for (int y = 0; y < height && !alpha; ++y) {
            const std::uint8_t* pixel = rowOf(surface, y);
            for (int x = 0; x < width && !alpha; ++x, pixel += 4) {
                std::uint32_t word;
                std::memcpy(&word, pixel, 4);
                alpha = (word >> 24) != 0xff;
            }
        }
    // Pictures are written often (every snapshot of an application) and read back rarely: the
    // fastest deflate, and one cheap filter that suits the flat colours of an interface.
    PNGWriter writer;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, pngWriteFailed, pngWriteWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Created before setjmp on purpose: when a failure jumps back, the buffer is still in scope
    // and the return frees it normally.
    std::vector<std::uint8_t> row(std::size_t(width) * (alpha ? 4 : 3));
    // A failure in any libpng call below lands here and gives up the bytes written so far, so the
    // caller gets empty data rather than part of a file.
    if (setjmp(writer.jump)) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &writer, writePNGBytes, flushPNGBytes);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        straightRow(rowOf(surface, y), row.data(), width, alpha);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The bytes are a member of a local object, which a return statement would copy; the explicit
    // move hands over the buffer instead.
    return std::move(writer.bytes);
}

bool GXImage::writePNGToFile(const std::string& devicePath, std::string* error) const
{
    return FNDataWriteToFile(pngData(), devicePath, error);
}

bool GXImage::writePNGToHostPath(const std::string& hostPath, std::string* error) const
{
    return FNDataWriteToFileAtHostPath(pngData(), hostPath, error);
}

// Encodes at a quality held within 1 to 100. The compressor follows the same pattern of error
// manager and jump as decodeJPEG, and a failure returns empty data.
FNData GXImage::jpegData(int quality) const
{
    if (isAlphaOnly())
        return fullColourImage(*this)->jpegData(quality);
    cairo_surface_flush(_surface());
    jpeg_compress_struct info;
    JPEGError failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegFailed;
    failure.manager.emit_message = jpegQuiet;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, which is why that is set first, and they
    // would overwrite a quality chosen earlier, so that comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    // From the coder's own pool: a failure jumps past every destructor here.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width_ * 3), 1);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* in = rowOf(_surface(), static_cast<int>(info.next_scanline));
        JSAMPLE* row = rows[0];
        for (int x = 0; x < width_; ++x) {
            // Premultiplied colours are the colours over black.
            const Premultiplied p = readWord(in + 4 * x);
            row[3 * x] = static_cast<JSAMPLE>(p.r);
            row[3 * x + 1] = static_cast<JSAMPLE>(p.g);
            row[3 * x + 2] = static_cast<JSAMPLE>(p.b);
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg settles the final address and length of its growing buffer only in
    // jpeg_finish_compress, so they are read after it. The buffer comes from malloc and belongs to
    // the caller, hence the copy and the free.
    FNData out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

std::string GXImage::description() const
{
    return FNFormat("<GXImage %p; %dx%d @%gx>", static_cast<const void*>(this), width_, height_, scale_);
}
