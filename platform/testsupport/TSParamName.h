#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// A parameterised test's name made of its parameter, so a CTest line is short, says which case
// failed and stays the same from build to build: a case's own `name`, a text, a number or a flag,
// and pairs, tuples and plain case structs of them joined (a struct's fields that are neither, such
// as lists, are left out). Given as the instantiation's name generator: `TSParamName()`.

// A text as a test name: letters and digits kept, every other run of characters dropped and the
// letter after it capitalised ("demo-phone" is "DemoPhone"); a leading minus reads "Minus".
inline std::string TSParamNameFromText(std::string_view text)
{
    std::string name;
    bool capital = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '-' && name.empty() && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
            name += "Minus";
            continue;
        }
        if (c == '.' && !name.empty() && name.back() >= '0' && name.back() <= '9') {
            // A decimal point between digits stays readable: 0.5 is "0_5".
            name += '_';
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) {
            capital = true;
            continue;
        }
        name += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
        capital = false;
    }
    return name.empty() ? "Empty" : name;
}

template <class T>
concept TSHasParamNameField = requires(const T& value) { std::string_view(value.name); };

template <class T>
concept TSIsPairOrTuple = requires { std::tuple_size<T>::value; };

// Stands for any field when counting a case struct's fields.
struct TSParamNameAnyField {
    template <class T>
    operator T() const;
};

template <class T, std::size_t... I>
concept TSBracesTake = requires { T{(void(I), TSParamNameAnyField{})...}; };

// How many fields a plain case struct has (the most its braces take), up to 12.
template <class T, std::size_t N = 12>
constexpr std::size_t TSParamFieldCount()
{
    if constexpr (N <= 1)
        return 1;
    else if constexpr ([]<std::size_t... I>(std::index_sequence<I...>) { return TSBracesTake<T, I...>; }(std::make_index_sequence<N>()))
        return N;
    else
        return TSParamFieldCount<T, N - 1>();
}

template <class T>
concept TSIsNameablePart = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_convertible_v<const T&, std::string_view>;

template <class T>
std::string TSParamNameOf(const T& value);

// The nameable fields joined; lists, pictures and other values are left out.
template <class... Fields>
std::string TSParamNameOfFields(const Fields&... fields)
{
    std::string name;
    const auto add = [&name](const auto& field) {
        if constexpr (TSIsNameablePart<std::decay_t<decltype(field)>>)
            name += (name.empty() ? "" : "_") + TSParamNameOf(field);
    };
    (add(fields), ...);
    return name.empty() ? "Case" : name;
}

template <class T>
std::string TSParamNameOfStruct(const T& value)
{
    constexpr std::size_t count = TSParamFieldCount<T>();
    if constexpr (count == 12) {
        const auto& [a, b, c, d, e, f, g, h, i, j, k, l] = value;
        return TSParamNameOfFields(a, b, c, d, e, f, g, h, i, j, k, l);
    } else if constexpr (count == 11) {
        const auto& [a, b, c, d, e, f, g, h, i, j, k] = value;
        return TSParamNameOfFields(a, b, c, d, e, f, g, h, i, j, k);
    } else if constexpr (count == 10) {
        const auto& [a, b, c, d, e, f, g, h, i, j] = value;
        return TSParamNameOfFields(a, b, c, d, e, f, g, h, i, j);
    } else if constexpr (count == 9) {
        const auto& [a, b, c, d, e, f, g, h, i] = value;
        return TSParamNameOfFields(a, b, c, d, e, f, g, h, i);
    } else if constexpr (count == 8) {
        const auto& [a, b, c, d, e, f, g, h] = value;
        return TSParamNameOfFields(a, b, c, d, e, f, g, h);
    } else if constexpr (count == 7) {
        const auto& [a, b, c, d, e, f, g] = value;
        return TSParamNameOfFields(a, b, c, d, e, f, g);
    } else if constexpr (count == 6) {
        const auto& [a, b, c, d, e, f] = value;
        return TSParamNameOfFields(a, b, c, d, e, f);
    } else if constexpr (count == 5) {
        const auto& [a, b, c, d, e] = value;
        return TSParamNameOfFields(a, b, c, d, e);
    } else if constexpr (count == 4) {
        const auto& [a, b, c, d] = value;
        return TSParamNameOfFields(a, b, c, d);
    } else if constexpr (count == 3) {
        const auto& [a, b, c] = value;
        return TSParamNameOfFields(a, b, c);
    } else if constexpr (count == 2) {
        const auto& [a, b] = value;
        return TSParamNameOfFields(a, b);
    } else {
        const auto& [a] = value;
        return TSParamNameOfFields(a);
    }
}

template <class T>
std::string TSParamNameOf(const T& value)
{
    if constexpr (TSHasParamNameField<T>) {
        return TSParamNameFromText(value.name);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "Yes" : "No";
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>) {
        return value == nullptr ? "None" : TSParamNameFromText(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return TSParamNameFromText(value);
    } else if constexpr (std::is_enum_v<T>) {
        return TSParamNameOf(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return TSParamNameFromText(std::to_string(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        std::string text = std::to_string(value);
        // Trailing zeros of the fixed form say nothing: 0.600000 is "0_6".
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.')
                text.pop_back();
        }
        return TSParamNameFromText(text);
    } else if constexpr (TSIsPairOrTuple<T>) {
        return std::apply(
            [](const auto&... parts) {
                std::string name;
                ((name += (name.empty() ? "" : "_") + TSParamNameOf(parts)), ...);
                return name;
            },
            value);
    } else if constexpr (std::is_aggregate_v<T>) {
        return TSParamNameOfStruct(value);
    } else {
        static_assert(sizeof(T) == 0, "this parameter has no name: give it a `name` or the instantiation a generator");
        return {};
    }
}

struct TSParamName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& info) const
    {
        return TSParamNameOf(info.param);
    }
};
