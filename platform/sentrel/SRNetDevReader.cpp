/*
 * Turns a network-device table in the layout of Linux's /proc/net/dev into one set of counters per
 * interface. readFile loads the text within a size bound and passes it to parse, which checks the
 * two header lines and then reads a name and its columns from each row. A bad row is skipped and
 * the others kept, while an unreadable file or a missing header yields no result at all.
 */
#include "sentrel/SRNetDevReader.h"

#include "foundation/FNLog.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The table is small; anything larger is not the table.
constexpr std::size_t kMaximumTableSize = 1 << 20;
// Eight receive columns followed by eight transmit columns.
constexpr std::size_t kColumns = 16;

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Succeeds on exactly kColumns unsigned decimal numbers separated by blanks. On failure the array
// may be partly filled, so the caller must discard it.
bool parseColumns(std::string_view text, std::uint64_t (&columns)[kColumns])
{
    std::size_t count = 0;
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    while (cursor < end) {
        while (cursor < end && (*cursor == ' ' || *cursor == '\t' || *cursor == '\r'))
            ++cursor;
        if (cursor == end)
            break;
        if (count == kColumns)
            return false;
        const auto [next, error] = std::from_chars(cursor, end, columns[count]);
        // A number must end at a blank or at the end of the text, so "12x" is refused, as are a
        // minus sign and a value too large for 64 bits.
        if (error != std::errc() || (next < end && *next != ' ' && *next != '\t' && *next != '\r'))
            return false;
        cursor = next;
        ++count;
    }
    return count == kColumns;
}

} // namespace

std::optional<std::vector<SRInterfaceCounters>> SRNetDevReader::parse(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        lines.push_back(text.substr(0, newline));
        // A last line without a newline is kept, and a closing newline adds no empty line:
        // "a\nb\n" gives two lines.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    }
    if (lines.size() < 2 || lines[0].find('|') == std::string_view::npos
        || lines[1].find('|') == std::string_view::npos) {
        FNLogError("sentrel: network-device table has no header; ignored");
        return std::nullopt;
    }

    std::vector<SRInterfaceCounters> interfaces;
    // One line per table, however many of its lines are bad: a sample must not flood the log.
    std::size_t malformed = 0;
    std::size_t firstMalformed = 0;
    for (std::size_t index = 2; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        if (trimmed(line).empty())
            continue;
        // Interface names cannot hold a colon, so the first one ends the name.
        const auto colon = line.find(':');
        const std::string_view name = colon == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, colon));
        std::uint64_t columns[kColumns] = {};
        // Without a colon the name is empty and the test stops there, before npos + 1 could wrap
        // to 0 and the whole line be parsed as columns.
        if (name.empty() || !parseColumns(line.substr(colon + 1), columns)) {
            if (malformed++ == 0)
                firstMalformed = index + 1;
            continue;
        }
        // Columns 0 to 3 are the received bytes, packets, errors and drops; 8 to 11 are the same
        // four for sending.
        interfaces.push_back({std::string(name), columns[0], columns[1], columns[2], columns[3], columns[8],
                              columns[9], columns[10], columns[11]});
    }
    if (malformed == 1)
        FNLogError("sentrel: network-device table line %zu is malformed; skipped", firstMalformed);
    else if (malformed > 1)
        FNLogError("sentrel: network-device table has %zu malformed lines, the first line %zu; skipped", malformed, firstMalformed);
    // A table with a header and no usable rows gives an empty list, which callers can tell from
    // nullopt.
    return interfaces;
}

std::string SRNetDevReader::countText(std::size_t interfaces)
{
    return std::to_string(interfaces) + (interfaces == 1 ? " interface" : " interfaces");
}

std::optional<std::vector<SRInterfaceCounters>> SRNetDevReader::readFile(const std::string& hostPath)
{
    // Opened without waiting, so that a FIFO with no writer cannot hold the caller's queue; only
    // a regular file is a table.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        FNLogError("sentrel: cannot read the network-device table %s", hostPath);
        return std::nullopt;
    }
    struct stat status {};
    // The check is made on the open descriptor, so it concerns the very file that is read below.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        FNLogError("sentrel: network-device table %s is not a regular file; ignored", hostPath);
        return std::nullopt;
    }
    // The extra byte tells a full table from one that is too large: 1048576 bytes pass, and one
    // more is refused after the loop.
    std::string text(kMaximumTableSize + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        const ssize_t count = ::read(fd, text.data() + length, text.size() - length);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // errno is saved first because close may overwrite it.
            const int error = errno;
            ::close(fd);
            FNLogError("sentrel: cannot read the network-device table %s: %s", hostPath, std::strerror(error));
            return std::nullopt;
        }
        if (count == 0)
            break;
        // A read may return less than was asked for, so the loop goes on until the end of the file
        // or a full buffer.
        length += static_cast<std::size_t>(count);
    }
    ::close(fd);
    text.resize(length);
    if (text.size() > kMaximumTableSize) {
        FNLogError("sentrel: network-device table %s is larger than %zu bytes; ignored", hostPath, kMaximumTableSize);
        return std::nullopt;
    }
    return parse(text);
}
