/*
 * Reads a build text into major number, train letters, build number and suffix, and puts two
 * builds in order. The parser walks the text once from left to right, each part starting where the
 * one before it stopped, and gives nothing unless the whole text is used up. Comparison goes from
 * the major number down and stops at the first difference or at the precision asked for. Comparing
 * with a text and testing equality both go through that same comparison.
 */
#include "hearthfoundation/HTFBuildVersion.h"

#include "foundation/FNFormat.h"

#include <cctype>

namespace {

template <typename T> FNComparisonResult compare(const T& a, const T& b)
{
    if (a < b)
        return FNComparisonResult::Ascending;
    if (b < a)
        return FNComparisonResult::Descending;
    return FNComparisonResult::Same;
}

} // namespace

HTFBuildVersion::HTFBuildVersion(int major, std::string train, long build, std::string suffix)
    : major_(major), train_(std::move(train)), build_(build), suffix_(std::move(suffix))
{
}

std::shared_ptr<HTFBuildVersion> HTFBuildVersion::withString(const std::string& text)
{
    std::size_t i = 0;
    // The limit is tested after each digit, before the next multiplication, so a long run of
    // digits cannot overflow: with 9999, "12345" fails at its fifth digit.
    auto digits = [&](long limit, long& out) {
        const std::size_t start = i;
        out = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            out = out * 10 + (text[i] - '0');
            if (out > limit)
                return false;
            ++i;
        }
        // No digit at all is a failure too, which turns away "A297" at the major number and "13A"
        // at the build number.
        return i > start;
    };
    long major = 0;
    if (!digits(9999, major))
        return nullptr;
    const std::size_t trainStart = i;
    while (i < text.size() && std::isupper(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == trainStart || i - trainStart > 4)
        return nullptr;
    std::string train = text.substr(trainStart, i - trainStart);
    long build = 0;
    if (!digits(99999999, build))
        return nullptr;
    const std::size_t suffixStart = i;
    while (i < text.size() && std::islower(static_cast<unsigned char>(text[i])))
        ++i;
    // Text left after the lower-case letters fails the whole: "13A297a1" stops at the last "1".
    if (i != text.size() || i - suffixStart > 4)
        return nullptr;
    return std::make_shared<HTFBuildVersion>(static_cast<int>(major), std::move(train), build,
                                             text.substr(suffixStart));
}

FNComparisonResult HTFBuildVersion::compareBuildVersionWithPrecision(const HTFBuildVersion& other,
                                                                     int precision) const
{
    FNComparisonResult result = compare(major_, other.major_);
    if (result != FNComparisonResult::Same || precision == HTFBuildVersionPrecisionMajor)
        return result;
    // Trains run A..Z, then AA..: a longer train is a later one.
    result = compare(train_.size(), other.train_.size());
    // Letters decide only between trains of equal length; text order alone would put "AA" before
    // "Z".
    if (result == FNComparisonResult::Same)
        result = compare(train_, other.train_);
    if (result == FNComparisonResult::Same)
        result = compare(build_, other.build_);
    if (result != FNComparisonResult::Same || precision == HTFBuildVersionPrecisionBuild)
        return result;
    // An empty suffix sorts first, so "13A297" is older than "13A297a".
    return compare(suffix_, other.suffix_);
}

FNComparisonResult HTFBuildVersion::compareBuildVersionStringWithPrecision(const std::string& text,
                                                                           int precision) const
{
    std::shared_ptr<HTFBuildVersion> other = withString(text);
    if (!other)
        return FNComparisonResult::Descending;
    return compareBuildVersionWithPrecision(*other, precision);
}

std::string HTFBuildVersion::stringRepresentation() const
{
    // Rebuilt from the parsed parts, so leading zeros are not kept: "013A0297" gives "13A297".
    return FNFormat("%d%@%ld%@", major_, train_, build_, suffix_);
}

std::string HTFBuildVersion::description() const
{
    return FNFormat("<%@: %p; %@>", className(), static_cast<const void*>(this), stringRepresentation());
}

bool HTFBuildVersion::isEqual(const FNObject* other) const
{
    auto build = dynamic_cast<const HTFBuildVersion*>(other);
    return build && compareBuildVersionWithPrecision(*build, HTFBuildVersionPrecisionExact) == FNComparisonResult::Same;
}
