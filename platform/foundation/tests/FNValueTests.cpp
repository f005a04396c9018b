#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

class Named : public FNObject {
public:
    explicit Named(std::string name) : name_(std::move(name)) {}
    std::string description() const override { return "<Named " + name_ + ">"; }
    bool isEqual(const FNObject* other) const override
    {
        auto named = dynamic_cast<const Named*>(other);
        return named && named->name_ == name_;
    }

private:
    std::string name_;
};

} // namespace

// Containers read missing keys and indexes as null instead of failing.
TEST(FNValue, MissingKeysAndIndexesReadAsNull)
{
    FNValue layout = FNValue::dictionary({{"iconLists", FNValue::array({"a", "b"})}});
    EXPECT_TRUE(layout["buttonBar"].isNull());
    EXPECT_EQ(layout["iconLists"][1].stringValue(), "b");
    EXPECT_TRUE(layout["iconLists"][7].isNull());
    EXPECT_TRUE(layout["iconLists"]["key"].isNull());
    EXPECT_TRUE(FNValue(3)["x"][2].isNull());
}

// Copies share storage until one of them is written.
TEST(FNValue, CopyOnWriteKeepsCopiesIndependent)
{
    FNValue original = FNValue::dictionary({{"list", FNValue::array({1, 2})}});
    FNValue copy = original;
    copy.mutableDictionary()["list"].append(3);
    copy.set("name", "x");
    EXPECT_EQ(original["list"].count(), 2u);
    EXPECT_FALSE(original.contains("name"));
    EXPECT_EQ(copy["list"].count(), 3u);
}

// An empty container, however it was made, is a container of its kind; writing into one, or
// into a copy of one, leaves every other copy as it was.
TEST(FNValue, EmptyContainersStayIndependent)
{
    for (FNValue empty : {FNValue::dictionary(), FNValue(FNValue::Dictionary()), FNValue::array(),
                          FNValue(FNValue::Array())}) {
        const bool isDictionary = empty.isDictionary();
        EXPECT_TRUE(isDictionary || empty.isArray());
        ASSERT_TRUE(isDictionary ? empty.asDictionary() != nullptr : empty.asArray() != nullptr);
        EXPECT_EQ(empty.count(), 0u);
        EXPECT_EQ(empty, isDictionary ? FNValue::dictionary() : FNValue::array());
        EXPECT_NE(empty, isDictionary ? FNValue::array() : FNValue::dictionary());
        FNValue copy = empty;
        if (isDictionary)
            copy.set("a", 1);
        else
            copy.append(1);
        EXPECT_EQ(copy.count(), 1u);
        EXPECT_EQ(empty.count(), 0u);
        FNValue other = empty;
        if (isDictionary)
            other.mutableDictionary()["b"] = 2;
        else
            other.mutableArray().push_back(2);
        EXPECT_EQ(copy.count(), 1u);
        EXPECT_EQ(empty.count(), 0u);
        EXPECT_NE(copy, other);
    }
}

// A container made with room for its items, as readers make them, is a value like any other:
// filled to its room, grown past it, copied, and its items moved out of it or into it.
TEST(FNValue, ContainersMadeWithRoomBehaveAsAnyOther)
{
    const std::string longText(40, 'x'); // long enough to live in a block of its own
    FNValue array = FNValue::arrayWithRoom(3);
    EXPECT_TRUE(array.isArray());
    EXPECT_EQ(array.count(), 0u);
    for (FNValue item : {FNValue("a"), FNValue(longText), FNValue::array({1, 2})})
        array.append(std::move(item));
    const FNValue filled = array;
    array.append(4); // past the room
    array.mutableArray()[0] = FNValue("changed");
    EXPECT_EQ(filled, FNValue::array({"a", longText, FNValue::array({1, 2})}));
    EXPECT_EQ(array, FNValue::array({"changed", longText, FNValue::array({1, 2}), 4}));

    // Items moved out of the block outlive the value that held it, and items moved in are kept.
    FNValue holder = FNValue::arrayWithRoom(2);
    holder.append(longText);
    holder.append(7);
    FNValue::Array taken = std::move(holder.mutableArray());
    holder.mutableArray() = FNValue::Array{FNValue("in")};
    holder.append("more");
    FNValue::Array swapped{FNValue(1)};
    FNValue other = FNValue::arrayWithRoom(1);
    other.append(longText);
    std::swap(swapped, other.mutableArray());
    holder = FNValue();
    other = FNValue();
    EXPECT_EQ(FNValue(taken), FNValue::array({longText, 7}));
    EXPECT_EQ(FNValue(swapped), FNValue::array({longText}));
    taken.push_back(8);
    EXPECT_EQ(taken.size(), 3u);

    FNValue dictionary = FNValue::dictionaryWithRoom(2);
    EXPECT_TRUE(dictionary.isDictionary());
    dictionary.mutableDictionary().appendUnordered("b", 2);
    dictionary.mutableDictionary().appendUnordered("a", longText);
    ASSERT_TRUE(dictionary.mutableDictionary().orderUnique());
    const FNValue read = dictionary;
    dictionary.set("c", 3); // past the room
    dictionary.remove("a");
    EXPECT_EQ(read, FNValue::dictionary({{"a", longText}, {"b", 2}}));
    EXPECT_EQ(dictionary, FNValue::dictionary({{"b", 2}, {"c", 3}}));
    EXPECT_EQ(FNValue(std::vector<FNValue>{"a", longText}), FNValue::array({"a", longText}));
    EXPECT_EQ(FNValue::arrayWithRoom(0), FNValue::array());
    EXPECT_EQ(FNValue::dictionaryWithRoom(0), FNValue::dictionary());

    // A key given twice is refused, and leaves the dictionary empty.
    FNValue twice = FNValue::dictionaryWithRoom(2);
    twice.mutableDictionary().appendUnordered("k", 1);
    twice.mutableDictionary().appendUnordered("k", 2);
    std::string duplicate;
    EXPECT_FALSE(twice.mutableDictionary().orderUnique(&duplicate));
    EXPECT_EQ(duplicate, "k");
    EXPECT_EQ(twice.count(), 0u);
}

// A value read from a dictionary and written back into it under other keys is taken before the
// dictionary grows: writing moves its entries, so what was read must not be a reference into them.
TEST(FNValue, WritingBackWhatWasReadFromTheSameDictionary)
{
    const std::string longText(FNValueString::kInlineCapacity + 9, 'x');
    FNValue dictionary = FNValue::dictionary({{"a", "short"}, {"b", longText}, {"c", FNValue::array({1, 2})}});
    for (int i = 0; i < 64; ++i) {
        dictionary.set(FNFormat("a%02d", i), dictionary["a"]);
        dictionary.set(FNFormat("b%02d", i), dictionary["b"]);
        dictionary.set(FNFormat("c%02d", i), dictionary[i == 0 ? std::string("c") : FNFormat("c%02d", i - 1)]);
    }
    EXPECT_EQ(dictionary.count(), 3u + 3 * 64);
    EXPECT_EQ(dictionary["a63"].stringValue(), "short");
    EXPECT_EQ(dictionary["b63"].stringValue(), longText);
    EXPECT_EQ(dictionary["c63"], FNValue::array({1, 2}));
    // A key taken from the dictionary itself names the entry it came from.
    const std::string_view first = dictionary.asDictionary()->begin()->first;
    dictionary.set(first, 7);
    EXPECT_EQ(dictionary["a"], FNValue(7));
    EXPECT_EQ(dictionary.count(), 3u + 3 * 64);
}

// Text keeps every byte, inside the value or in a shared block, across copies, moves and
// assignments between the two kinds.
TEST(FNValue, StringsKeepTheirTextInsideOrShared)
{
    const std::string longestInside(FNValueString::kInlineCapacity, 'a');
    const std::string shortestShared(FNValueString::kInlineCapacity + 1, 'b');
    const std::string cases[] = {"", std::string("a\0b", 3), longestInside, shortestShared, std::string(4096, 'c')};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.size());
        const FNValue value(text);
        ASSERT_TRUE(value.asString());
        EXPECT_EQ(*value.asString(), text);
        EXPECT_EQ(value.stringValue(), text);
        EXPECT_EQ(FNValueString(text).isShared(), text.size() > FNValueString::kInlineCapacity);

        FNValue copy = value;
        EXPECT_EQ(copy, value);
        FNValue moved = std::move(copy);
        EXPECT_EQ(*moved.asString(), text);
        moved = FNValue(longestInside);
        EXPECT_EQ(*moved.asString(), longestInside);
        moved = value;
        EXPECT_EQ(*moved.asString(), text);
        moved = FNValue(shortestShared);
        EXPECT_EQ(*moved.asString(), shortestShared);
        EXPECT_EQ(*value.asString(), text);
    }
    EXPECT_NE(FNValue(longestInside), FNValue(longestInside + "a"));
    EXPECT_FALSE(FNValue(3).asString());
}

// A long text is shared by its copies, and outlives the value it was first made in.
TEST(FNValue, CopiesShareALongText)
{
    const std::string text(100, 'x');
    std::optional<FNValue> original(text);
    const FNValue copy = *original;
    EXPECT_EQ(original->asString()->data(), copy.asString()->data());
    original.reset();
    EXPECT_EQ(*copy.asString(), text);

    FNValueString shared(text);
    FNValueString same = shared;
    shared = same;
    same = std::move(shared);
    EXPECT_EQ(same.view(), text);
    EXPECT_EQ(shared.view(), "");
}

// Lenient readings follow how defaults are usually written by hand.
TEST(FNValue, LenientReadings)
{
    struct Case {
        FNValue value;
        bool asBool;
        long long asInteger;
        double asDouble;
    };
    const Case cases[] = {
        {FNValue(true), true, 1, 1.0},      {FNValue(0), false, 0, 0.0},        {FNValue(2.75), true, 2, 2.75},
        {FNValue("YES"), true, 0, 0.0},     {FNValue("false"), false, 0, 0.0},  {FNValue("42"), true, 42, 42.0},
        {FNValue(" 1.5"), true, 1, 1.5},    {FNValue("junk"), false, 0, 0.0},   {FNValue(), false, 0, 0.0},
        {FNValue(NAN), true, 0, NAN},       {FNValue(1e300), true, 0, 1e300},   {FNValue::array(), false, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.description());
        EXPECT_EQ(c.value.boolValue(), c.asBool);
        EXPECT_EQ(c.value.integerValue(), c.asInteger);
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(c.value.doubleValue()));
        else
            EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.asDouble);
    }
}

// Equality is deep and typed; objects compare by isEqual.
TEST(FNValue, DeepTypedEquality)
{
    EXPECT_EQ(FNValue::array({1, "a", FNValue::dictionary({{"k", 2.5}})}),
              FNValue::array({1, "a", FNValue::dictionary({{"k", 2.5}})}));
    EXPECT_NE(FNValue(1), FNValue(1.0));
    EXPECT_NE(FNValue(true), FNValue(1));
    EXPECT_EQ(FNValue(std::make_shared<Named>("x")), FNValue(std::make_shared<Named>("x")));
    EXPECT_NE(FNValue(std::make_shared<Named>("x")), FNValue(std::make_shared<Named>("y")));
    EXPECT_TRUE(FNValue(std::shared_ptr<Named>()).isNull());
    EXPECT_EQ(FNValue(std::uint64_t(0xFFFFFFFFFFFFFFFFull)).unsignedIntegerValue(), 0xFFFFFFFFFFFFFFFFull);
}

TEST(FNValue, DescriptionForLogs)
{
    EXPECT_EQ(FNValue::array({"en", "fr"}).description(), "(en, fr)");
    EXPECT_EQ(FNValue::dictionary({{"a", 1}, {"b", FNData{0xde, 0xad, 0xbe, 0xef, 1}}}).description(),
              "{a = 1; b = <deadbeef 01>;}");
}

// Any finite date can be held, but its text names only the years the text reads back: a date
// beyond them is described as the nearest one, never converted past what an integer holds.
TEST(FNValue, FarOffDatesDescribeAsTheNearestDateTheTextHolds)
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "2001-01-01T00:00:00Z"},
        {1e300, "99999-12-31T23:59:59Z"},
        {kLargest, "99999-12-31T23:59:59Z"},
        {9.3e18, "99999-12-31T23:59:59Z"},
        {-1e300, "-9999-01-01T00:00:00Z"},
        {-kLargest, "-9999-01-01T00:00:00Z"},
        {-9.3e18, "-9999-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FNValue(FNDate{c.seconds}).description(), c.text) << c.seconds;
        FNDate parsed;
        EXPECT_TRUE(FNDate::fromISO8601String(c.text, parsed)) << c.text;
    }
}

// Each conversion of the one formatter, including the shell's "%@".
TEST(FNFormat, Conversions)
{
    auto object = std::make_shared<Named>("n");
    std::shared_ptr<Named> none;
    EXPECT_EQ(FNFormat("%@ and %@", object, none), "<Named n> and (null)");
    EXPECT_EQ(FNFormat("%@", FNValue::array({"en"})), "(en)");
    EXPECT_EQ(FNFormat("%@", std::string("text")), "text");
    EXPECT_EQ(FNFormat("%d %ld %lu %i", -3, 40L, 7UL, 9), "-3 40 7 9");
    EXPECT_EQ(FNFormat("%s|%-4s|%4s|%.2s", "abc", "ab", "ab", "abcdef"), "abc|ab  |  ab|ab");
    EXPECT_EQ(FNFormat("%f %.0f %.2f %.1f", 1.5, 2.5, 3.14159, 20.0), "1.500000 2 3.14 20.0");
    EXPECT_EQ(FNFormat("%x %X %04x", 255, 255, 10), "ff FF 000a");
    EXPECT_EQ(FNFormat("100%% %c", 'z'), "100% z");
    EXPECT_EQ(FNFormat("@%ldx", 2L), "@2x");
    EXPECT_EQ(FNFormat("%p", static_cast<const void*>(nullptr)), "(nil)");
    EXPECT_EQ(FNFormat("<%p>", reinterpret_cast<const void*>(std::uintptr_t{0xa0f3})), "<0xa0f3>");
    EXPECT_EQ(FNFormat("%d %u %i", INT64_MIN, UINT64_MAX, 0), "-9223372036854775808 18446744073709551615 0");
    EXPECT_EQ(FNFormat("%u %lld", 4000000000u, -5LL), "4000000000 -5");
    // What an argument is converted to on the way in (a list to a value, a type to its text)
    // lasts until the format has read it.
    struct Spelled {
        operator std::string() const { return std::string(40, 's'); }
    };
    const FNValue::Array list{"en"};
    EXPECT_EQ(FNFormat("%@|%s|%@", list, Spelled(), Spelled()), "(en)|" + std::string(40, 's') + "|" + std::string(40, 's'));
}

// Reals print the C formatter's digits, with and without a precision, rounding halves as it
// does, and its spelling of infinities and NaNs.
TEST(FNFormat, RealsMatchTheCFormatter)
{
    const double values[] = {0.0, -0.0, 1.0, 0.5, 2.5, -2.5, 0.125, 1e-7, 123456789.123456789, 1e21, -3.999999,
                             0.1 + 0.2, 5e-324, 1.7976931348623157e308, 7.0 / 3, HUGE_VAL, -HUGE_VAL, NAN};
    for (const char* spec : {"%f", "%.0f", "%.2f", "%.9f", "%g", "%.3g", "%.0g", "%.17g", "%8.2f", "%-+f", "%e"})
        for (double value : values) {
            char expected[512];
            std::snprintf(expected, sizeof expected, spec, value);
            EXPECT_EQ(FNFormat(spec, value), expected) << spec << " " << value;
        }
}

// A format that asks for more than it is given, or for the wrong kinds, never reads garbage.
TEST(FNFormat, MissingAndMismatchedArguments)
{
    EXPECT_EQ(FNFormat("%@ %d %s"), "(null) (null) (null)");
    EXPECT_EQ(FNFormat("%d", 2.9), "2");
    EXPECT_EQ(FNFormat("%f", 2), "2.000000");
    EXPECT_EQ(FNFormat("%s", 12), "12");
    EXPECT_EQ(FNFormat("%y %"), "%y %");
    EXPECT_EQ(FNFormat("%.*f", 3, 1.0), "1.000");
}

// Broken argument rules throw with the standard text, so tests and callers can tell them apart.
TEST(FNAssert, ParameterAssertionsCarryTheStandardText)
{
    FNLogCapture capture;
    const int* missing = nullptr;
    try {
        FN_PARAMETER_ASSERT(missing != nullptr);
        FAIL() << "no exception";
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_STREQ(exception.what(), "Invalid parameter not satisfying: missing != nullptr");
    }
    EXPECT_THROW(FN_ASSERT(1 + 1 == 3, "count is %d", 2), FNInternalInconsistencyException);
    EXPECT_TRUE(capture.contains("count is 2"));
}

// The system log answers a query with what it logged, oldest first, each with its time and sender.
TEST(FNLog, QueryAnswersLoggedMessagesInOrder)
{
    FNLogSetSender("tester");
    FNLog("first %d", 1);
    FNLogError("second");
    auto messages = FNLogQueryAllMessages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].message, "first 1");
    EXPECT_EQ(messages.back().message, "second");
    EXPECT_EQ(messages.back().sender, "tester");
    EXPECT_EQ(messages.back().level, FNLogLevel::Error);
}
