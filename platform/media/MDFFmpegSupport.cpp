/*
 * Turns error codes into text, silences the libraries' log for the whole process, and moves the
 * position of a byte stream held in memory.
 */
#include "media/MDFFmpegSupport.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cerrno>
#include <cstdio>

std::string MDErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void MDQuietFFmpegLogs()
{
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
}

std::int64_t MDMemoryStreamSeek(std::int64_t& position, std::int64_t size, std::int64_t offset, int whence)
{
    std::int64_t target;
    // AVSEEK_FORCE is a flag mixed into whence; left in, no case would match.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = position + offset;
        break;
    case SEEK_END:
        target = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // The end itself is a valid place: with a size of 100, SEEK_END with -10 gives 90 and with 0
    // gives 100, while 101 is refused.
    if (target < 0 || target > size)
        return AVERROR(EINVAL);
    position = target;
    return target;
}
