#include "foundation/FNFormat.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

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

const FNValue* FNFormatArgument::valueArgument() const
{
    if (auto value = std::get_if<const FNValue*>(&value_))
        return *value;
    return std::get_if<FNValue>(&value_);
}

std::int64_t FNFormatArgument::signedValue() const
{
    if (auto value = std::get_if<std::int64_t>(&value_))
        return *value;
    if (auto value = std::get_if<std::uint64_t>(&value_))
        return static_cast<std::int64_t>(*value);
    if (auto value = std::get_if<double>(&value_))
        return std::isfinite(*value) ? static_cast<std::int64_t>(*value) : 0;
    if (auto value = valueArgument())
        return value->integerValue();
    return 0;
}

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
    if (auto value = std::get_if<std::uint64_t>(&value_))
        return static_cast<double>(*value);
    if (auto value = valueArgument())
        return value->doubleValue();
    return static_cast<double>(signedValue());
}

const void* FNFormatArgument::pointer() const
{
    if (auto value = std::get_if<const void*>(&value_))
        return *value;
    if (auto value = std::get_if<Object>(&value_))
        return value->object;
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(unsignedValue()));
}

namespace {

template <typename T> std::string printfOne(const std::string& spec, T value)
{
    char buffer[128];
    int length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    if (length < 0)
        return {};
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(length));
    std::string large(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(large.data(), large.size(), spec.c_str(), value);
    large.resize(static_cast<std::size_t>(length));
    return large;
}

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
    auto take = [&]() -> const FNFormatArgument* { return next < arguments.size() ? &arguments[next++] : nullptr; };

    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        const std::size_t start = i++;
        std::string flags;
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
            flags += format[i++];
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
        width = std::min(width, 4096);
        precision = std::min(precision, 512);
        while (i < format.size() && std::string_view("hlqLzjt").find(format[i]) != std::string_view::npos)
            ++i;
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        const char conversion = format[i];
        // Only numbers go through the C formatter: "%@" and "%s", the most common, never build it.
        auto spec = [&] {
            std::string text = "%" + flags;
            if (width >= 0)
                text += std::to_string(width);
            if (precision >= 0)
                text += "." + std::to_string(precision);
            return text;
        };
        const bool left = flags.find('-') != std::string::npos;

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
            if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
                text = text.substr(0, static_cast<std::size_t>(precision));
            pad(out, text, width, left);
            break;
        }
        case 'd':
        case 'i': {
            const FNFormatArgument* argument = take();
            if (argument)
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
            if (argument)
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
            if (argument)
                out += printfOne(spec() + conversion, argument->realValue());
            else
                out += "(null)";
            break;
        }
        case 'p': {
            const FNFormatArgument* argument = take();
            out += argument ? printfOne("%p", argument->pointer()) : "(null)";
            break;
        }
        default:
            out.append(format.substr(start, i - start + 1));
            break;
        }
    }
    return out;
}
