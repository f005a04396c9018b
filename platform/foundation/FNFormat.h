#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// One argument of a format, captured with its kind so the formatter never reads a wrong type.
// Strings and values are only looked at while the format runs, so what the caller holds is viewed,
// not copied; a temporary made by converting an argument (a path to a string, a list to a value)
// dies before the formatter runs, so that one is kept.
class FNFormatArgument {
public:
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char>>>
    FNFormatArgument(T value)
    {
        if constexpr (std::is_same_v<T, bool> || std::is_signed_v<T>)
            value_ = static_cast<std::int64_t>(value);
        else
            value_ = static_cast<std::uint64_t>(value);
    }
    FNFormatArgument(char value) : value_(static_cast<std::int64_t>(value)) {}
    FNFormatArgument(double value) : value_(value) {}
    FNFormatArgument(float value) : value_(static_cast<double>(value)) {}
    FNFormatArgument(const char* text) : value_(std::string_view(text ? text : "(null)")) {}
    FNFormatArgument(const std::string& text) : value_(std::string_view(text)) {}
    FNFormatArgument(std::string&& text) : value_(std::move(text)) {}
    FNFormatArgument(std::string_view text) : value_(text) {}
    FNFormatArgument(const FNValue& value) : value_(&value) {}
    FNFormatArgument(FNValue&& value) : value_(std::move(value)) {}
    FNFormatArgument(const FNObject* object) : value_(Object{object}) {}
    FNFormatArgument(std::nullptr_t) : value_(Object{nullptr}) {}
    FNFormatArgument(const void* pointer) : value_(pointer) {}
    template <typename T> FNFormatArgument(const std::shared_ptr<T>& object)
    {
        if constexpr (std::is_base_of_v<FNObject, T>)
            value_ = Object{object.get()};
        else
            value_ = static_cast<const void*>(object.get());
    }
    template <typename T, typename = std::enable_if_t<std::is_base_of_v<FNObject, T>>>
    FNFormatArgument(const T& object) : value_(Object{&object})
    {
    }
    // A view may point into the argument itself: never copied, only made in place.
    FNFormatArgument(const FNFormatArgument&) = delete;
    FNFormatArgument& operator=(const FNFormatArgument&) = delete;

    // The text of "%@" and "%s": a string as it is, an object's description, "(null)" for nothing.
    // What has to be made is made in `scratch`, which the result may view.
    std::string_view text(std::string& scratch) const;
    std::int64_t signedValue() const;
    std::uint64_t unsignedValue() const;
    double realValue() const;
    const void* pointer() const;

private:
    struct Object {
        const FNObject* object;
    };
    const FNValue* valueArgument() const;

    std::variant<std::int64_t, std::uint64_t, double, std::string_view, const FNValue*, Object, const void*,
                 std::string, FNValue>
        value_;
};

// The one formatter: "%@", "%d", "%i", "%u", "%ld", "%lu", "%lld", "%zu", "%s", "%f", "%.Nf", "%g",
// "%e", "%x", "%X", "%o", "%c", "%p" and "%%", with flags, width and precision. A missing argument
// prints "(null)"; an unknown conversion is copied as it stands.
std::string FNFormatArguments(std::string_view format, std::span<const FNFormatArgument> arguments);

template <typename... Args> std::string FNFormat(std::string_view format, const Args&... args)
{
    const FNFormatArgument arguments[sizeof...(Args) + 1] = {FNFormatArgument(args)..., FNFormatArgument(0)};
    return FNFormatArguments(format, std::span<const FNFormatArgument>(arguments, sizeof...(Args)));
}
