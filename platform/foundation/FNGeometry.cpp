/*
 * Writes points, sizes and rectangles as brace-enclosed text and reads them back. Points and sizes
 * share the form "{a, b}", and a rectangle nests two of them as "{{x, y}, {width, height}}". The
 * readers pass one position along the text through readPair and accept it only when nothing but
 * spaces remains; anything else gives nullopt, never a partial result.
 */
#include "foundation/FNGeometry.h"

#include "foundation/FNFormat.h"

#include <cstdlib>

std::string FNStringFromPoint(FNPoint point)
{
    // "%g" keeps six significant digits: 1234567 is written as 1.23457e+06.
    return FNFormat("{%g, %g}", point.x, point.y);
}

std::string FNStringFromSize(FNSize size)
{
    return FNFormat("{%g, %g}", size.width, size.height);
}

std::string FNStringFromRect(const FNRect& rect)
{
    return FNFormat("{%@, %@}", FNStringFromPoint(rect.origin), FNStringFromSize(rect.size));
}

namespace {

// Reads "{a, b}" from the text at the position, moving past it.
std::optional<std::pair<double, double>> readPair(std::string_view text, std::size_t& at)
{
    // Only moves while inside the text, so the position never passes its end and the substr below
    // cannot throw.
    auto skipSpaces = [&] {
        while (at < text.size() && text[at] == ' ')
            ++at;
    };
    auto expect = [&](char c) {
        skipSpaces();
        if (at >= text.size() || text[at] != c)
            return false;
        ++at;
        return true;
    };
    auto number = [&]() -> std::optional<double> {
        skipSpaces();
        // strtod needs a terminated string, which a view does not promise; the copy is limited to
        // 64 characters to keep it short.
        const std::string rest(text.substr(at, 64));
        char* end = nullptr;
        const double value = std::strtod(rest.c_str(), &end);
        // strtod also accepts "nan" and "inf" and turns 1e999 into infinity; all of these are
        // refused, as is text with no number.
        if (end == rest.c_str() || !std::isfinite(value))
            return std::nullopt;
        at += static_cast<std::size_t>(end - rest.c_str());
        return value;
    };
    if (!expect('{'))
        return std::nullopt;
    auto first = number();
    if (!first || !expect(','))
        return std::nullopt;
    auto second = number();
    if (!second || !expect('}'))
        return std::nullopt;
    return std::pair{*first, *second};
}

bool atEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at == text.size();
}

} // namespace

std::optional<FNPoint> FNPointFromString(std::string_view text)
{
    std::size_t at = 0;
    auto pair = readPair(text, at);
    if (!pair || !atEnd(text, at))
        return std::nullopt;
    return FNPoint{pair->first, pair->second};
}

std::optional<FNSize> FNSizeFromString(std::string_view text)
{
    // Same syntax as a point: x becomes the width and y the height.
    auto point = FNPointFromString(text);
    if (!point)
        return std::nullopt;
    return FNSize{point->x, point->y};
}

std::optional<FNRect> FNRectFromString(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at >= text.size() || text[at] != '{')
        return std::nullopt;
    // Steps over the outer brace only, since readPair consumes the inner pair's own braces. In
    // "{{1, 2}, {3, 4}}" it starts at the second '{' and stops at the comma between the pairs.
    ++at;
    auto origin = readPair(text, at);
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (!origin || at >= text.size() || text[at] != ',')
        return std::nullopt;
    ++at;
    auto size = readPair(text, at);
    while (at < text.size() && text[at] == ' ')
        ++at;
    // The outer brace is still at this position, so the check for trailing text starts one past
    // it.
    if (!size || at >= text.size() || text[at] != '}' || !atEnd(text, at + 1))
        return std::nullopt;
    return FNRect::make(origin->first, origin->second, size->first, size->second);
}
