/*
 * Turns a printf-style format and a list of typed arguments into text. FNFormatArguments walks the
 * format once, copies the plain runs, and for a conversion that needs a value takes the next
 * argument and asks it for text, a signed, unsigned or real number, or a pointer. The argument
 * converts from the kind it holds, so the conversion letter never decides how memory is read.
 * Plain decimals, pointers and most "%f" and "%g" are written with std::to_chars; other numbers go
 * to snprintf through a spec rebuilt from the parsed flags, width and precision.
 */
#include "foundation/FNFormat.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

// The result may view scratch, this argument or the caller's string, so all of them must outlive
// it. Numbers have a text too: 42 under "%@" gives "42". A double goes back through FNFormat, and
// the recursion ends there because "%g" asks for realValue(), not for text.
std::string_view FNFormatArgument::text(std::string& scratch) const
{
    return std::visit(
        [&](const auto& value) -> std::string_view {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_same_v<T, Object>)
                return value.object ? std::string_view(scratch = value.object->description()) : "(null)";
            else if constexpr (std::is_same_v<T, const FNValue*>)
                return scratch = value->description();
            else if constexpr (std::is_same_v<T, FNValue>)
                return scratch = value.description();
            else if constexpr (std::is_same_v<T, double>)
                return scratch = FNFormat("%g", value);
            else if constexpr (std::is_same_v<T, const void*>)
                return value ? std::string_view(scratch = FNFormat("%p", value)) : "(null)";
            else
                return scratch = std::to_string(value);
        },
        value_);
}

// Null when the argument holds no value. Callers need not care whether the value is viewed at the
// caller's or kept in the argument.
const FNValue* FNFormatArgument::valueArgument() const
{
    if (auto value = std::get_if<const FNValue*>(&value_))
        return *value;
    return std::get_if<FNValue>(&value_);
}

// Strings, objects and raw pointers count as 0. An unsigned number keeps its bits, so
// 18446744073709551615 comes out as -1.
std::int64_t FNFormatArgument::signedValue() const
{
    if (auto value = std::get_if<std::int64_t>(&value_))
        return *value;
    if (auto value = std::get_if<std::uint64_t>(&value_))
        return static_cast<std::int64_t>(*value);
    // The fraction is dropped, 3.9 giving 3. NaN and the infinities have no integer, and casting
    // them would be undefined, so they give 0.
    if (auto value = std::get_if<double>(&value_))
        return std::isfinite(*value) ? static_cast<std::int64_t>(*value) : 0;
    if (auto value = valueArgument())
        return value->integerValue();
    return 0;
}

// Everything but a stored unsigned number goes through signedValue(), so -1 becomes
// 18446744073709551615.
std::uint64_t FNFormatArgument::unsignedValue() const
{
    if (auto value = std::get_if<std::uint64_t>(&value_))
        return *value;
    return static_cast<std::uint64_t>(signedValue());
}

double FNFormatArgument::realValue() const
{
    if (auto value = std::get_if<double>(&value_))
        return *value;
    // Has to come before the fallback: through signedValue() a number from 2^63 up would turn
    // negative.
    if (auto value = std::get_if<std::uint64_t>(&value_))
        return static_cast<double>(*value);
    if (auto value = valueArgument())
        return value->doubleValue();
    return static_cast<double>(signedValue());
}

// An integer is taken as an address. A string has none and ends as null, which appendPointer
// prints as "(nil)".
const void* FNFormatArgument::pointer() const
{
    if (auto value = std::get_if<const void*>(&value_))
        return *value;
    if (auto value = std::get_if<Object>(&value_))
        return value->object;
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(unsignedValue()));
}

namespace {

// The spec must be complete and its conversion must match T, since snprintf trusts it. Results up
// to 127 characters fit the stack buffer with their terminator; for longer ones the first call has
// already told the length, and a second call prints into a string of that size.
template <typename T> std::string printfOne(const std::string& spec, T value)
{
    char buffer[128];
    int length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    if (length < 0)
        return {};
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(length));
    // One more than the length, because snprintf also writes a terminator; the resize below cuts
    // it off again.
    std::string large(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(large.data(), large.size(), spec.c_str(), value);
    large.resize(static_cast<std::size_t>(length));
    return large;
}

// What the C formatter prints for a bare "%d" or "%u", and for "%p": the shell formats these often,
// mostly for names and log lines, and the C formatter costs far more than the digits.
template <typename T> void appendDecimal(std::string& out, T value)
{
    // The longest 64-bit decimals, sign included, take 20 characters, so to_chars cannot run out
    // of room here.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// "%f" and "%g" with at most a precision: the same digits as the C formatter (both round exactly),
// for a fraction of its cost. Infinities and NaNs keep the C formatter's spelling.
bool appendReal(std::string& out, char conversion, int precision, double value)
{
    // Returning false leaves out untouched, so the caller can still print the same value through
    // printfOne.
    if (!std::isfinite(value) || (conversion != 'f' && conversion != 'g'))
        return false;
    char buffer[128];
    const auto format = conversion == 'f' ? std::chars_format::fixed : std::chars_format::general;
    // With no precision given, 6 is used, as in C. A number too long for the buffer, such as 1e200
    // under "%f" with its 201 digits before the point, reports an error and is left to the caller.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision < 0 ? 6 : precision);
    if (result.ec != std::errc())
        return false;
    out.append(buffer, result.ptr);
    return true;
}

void appendPointer(std::string& out, const void* pointer)
{
    if (!pointer) {
        out += "(nil)";
        return;
    }
    // Room for "0x" and two hex digits per byte. The digits are written from the third place on
    // and the prefix is filled in afterwards: 255 gives "0xff".
    char buffer[2 + 2 * sizeof(std::uintptr_t)];
    const auto result = std::to_chars(buffer + 2, buffer + sizeof buffer, reinterpret_cast<std::uintptr_t>(pointer), 16);
    buffer[0] = '0';
    buffer[1] = 'x';
    out.append(buffer, result.ptr);
}

// Asked of every character of every conversion: a search of a set of characters for each showed.
constexpr bool isFlag(char c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

constexpr bool isLengthModifier(char c)
{
    return c == 'h' || c == 'l' || c == 'q' || c == 'L' || c == 'z' || c == 'j' || c == 't';
}

// Width counts bytes, not visible characters. Text is never cut, and a width of -1, meaning none,
// adds nothing: "ab" at width 5 gets three spaces, at width 1 none.
void pad(std::string& out, std::string_view text, int width, bool left)
{
    const int missing = width - static_cast<int>(text.size());
    if (missing > 0 && !left)
        out.append(static_cast<std::size_t>(missing), ' ');
    out += text;
    if (missing > 0 && left)
        out.append(static_cast<std::size_t>(missing), ' ');
}

} // namespace

std::string FNFormatArguments(std::string_view format, std::span<const FNFormatArgument> arguments)
{
    std::string out;
    out.reserve(format.size() + 16 * arguments.size());
    std::size_t next = 0;
    // Hands out arguments strictly in order, so "%*.*f" takes the width, then the precision, then
    // the number. Once they run out it gives null, and each conversion picks its own substitute.
    auto take = [&]() -> const FNFormatArgument* { return next < arguments.size() ? &arguments[next++] : nullptr; };

    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            const std::size_t percent = std::min(format.find('%', i), format.size());
            out.append(format.substr(i, percent - i));
            // The loop's own increment then lands on the '%', or on the end of the format when
            // there is none left.
            i = percent - 1;
            continue;
        }
        const std::size_t start = i++;
        const std::size_t flagsStart = i;
        while (i < format.size() && isFlag(format[i]))
            ++i;
        const std::string_view flags = format.substr(flagsStart, i - flagsStart);
        // -1 means not given, for the precision below as well; a given 0 is different, since
        // "%.0f" prints no decimals.
        int width = -1;
        if (i < format.size() && format[i] == '*') {
            const FNFormatArgument* argument = take();
            width = argument ? static_cast<int>(argument->signedValue()) : 0;
            ++i;
        } else {
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                width = (width < 0 ? 0 : width) * 10 + (format[i++] - '0');
        }
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = 0;
            if (i < format.size() && format[i] == '*') {
                const FNFormatArgument* argument = take();
                precision = argument ? static_cast<int>(argument->signedValue()) : 0;
                ++i;
            } else {
                while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                    precision = precision * 10 + (format[i++] - '0');
            }
        }
        // Bounds how much output one conversion can ask for: "%99999d" pads to 4096. The -1 of a
        // missing width or precision passes through unchanged.
        width = std::min(width, 4096);
        precision = std::min(precision, 512);
        // Modifiers are skipped because the argument knows its own size; "%d" and "%lld" print the
        // same.
        while (i < format.size() && isLengthModifier(format[i]))
            ++i;
        // The format ended inside a conversion, so its text is kept as written: "50%" stays "50%".
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        const char conversion = format[i];
        // Only numbers go through the C formatter: "%@" and "%s", the most common, never build it.
        const bool plain = flags.empty() && width < 0 && precision < 0;
        // Leaves out the conversion letter, which the caller appends together with the length
        // modifier matching the type it passes. "%-8.3lld" is rebuilt as "%-8.3" and becomes a
        // 64-bit spec with PRId64.
        auto spec = [&] {
            std::string text = "%";
            text += flags;
            if (width >= 0)
                text += std::to_string(width);
            if (precision >= 0)
                text += "." + std::to_string(precision);
            return text;
        };
        const bool left = flags.find('-') != std::string_view::npos;

        switch (conversion) {
        case '%':
            out += '%';
            break;
        case '@': {
            const FNFormatArgument* argument = take();
            std::string scratch;
            pad(out, argument ? argument->text(scratch) : "(null)", width, left);
            break;
        }
        case 's': {
            const FNFormatArgument* argument = take();
            std::string scratch;
            std::string_view text = argument ? argument->text(scratch) : "(null)";
            // For "%s" the precision is a limit in bytes: "%.3s" of "hello" gives "hel". "%@"
            // ignores it.
            if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
                text = text.substr(0, static_cast<std::size_t>(precision));
            pad(out, text, width, left);
            break;
        }
        case 'd':
        case 'i': {
            const FNFormatArgument* argument = take();
            if (argument && plain)
                appendDecimal(out, argument->signedValue());
            else if (argument)
                out += printfOne(spec() + PRId64, argument->signedValue());
            else
                out += "(null)";
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            const FNFormatArgument* argument = take();
            const char* length = conversion == 'u' ? PRIu64 : conversion == 'x' ? PRIx64 : conversion == 'X' ? PRIX64 : PRIo64;
            if (argument && plain && conversion == 'u')
                appendDecimal(out, argument->unsignedValue());
            else if (argument)
                out += printfOne(spec() + length, argument->unsignedValue());
            else
                out += "(null)";
            break;
        }
        case 'c': {
            const FNFormatArgument* argument = take();
            out += argument ? static_cast<char>(argument->signedValue()) : '?';
            break;
        }
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'e':
        case 'E':
        case 'a':
        case 'A': {
            const FNFormatArgument* argument = take();
            // Unlike for integers, a precision alone still takes the short way, so "%.2f" never
            // builds a spec.
            if (argument && flags.empty() && width < 0 && appendReal(out, conversion, precision, argument->realValue()))
                break;
            if (argument)
                out += printfOne(spec() + conversion, argument->realValue());
            else
                out += "(null)";
            break;
        }
        case 'p': {
            const FNFormatArgument* argument = take();
            if (argument)
                appendPointer(out, argument->pointer());
            else
                out += "(null)";
            break;
        }
        default:
            // Copies from the '%' through the unknown letter, so "%5y" comes out unchanged and no
            // value is taken for it.
            out.append(format.substr(start, i - start + 1));
            break;
        }
    }
    return out;
}
