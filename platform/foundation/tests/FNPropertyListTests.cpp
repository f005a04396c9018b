/*
 * Drives the property-list readers and writers through `FNPropertyListSerialization` and compares
 * values, exact bytes, detected forms and error texts. Most tests go one of two ways: a value is
 * written and read back, or a file spelled out by hand, as XML text or with
 * `FNBinaryPropertyListBuilder`, is decoded and compared with an expected value. The helpers
 * `roundTrip` and `decode` carry these paths, and `kFormats` repeats many tests for both forms.
 * Later tests look at what outlasts a single call: containers edited after reading, writes that
 * follow a large or failed one, and files on the temporary device.
 */
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"

#include "FNPropertyListTestSupport.h"
#include "FNTemporaryDeviceTest.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr FNPropertyListFormat kFormats[] = {FNPropertyListFormat::XML, FNPropertyListFormat::Binary};

const char* nameOf(FNPropertyListFormat format)
{
    return format == FNPropertyListFormat::XML ? "XML" : "binary";
}

// Writes the value, reads the bytes back and returns what was read, or nothing when either step
// refuses. A wrongly detected form is recorded as a test failure but does not stop the caller,
// which still gets the value. `error` is handed on as it is, and some callers pass null.
std::optional<FNValue> roundTrip(const FNValue& value, FNPropertyListFormat format, std::string* error)
{
    std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(value, format, error);
    if (!data)
        return std::nullopt;
    FNPropertyListFormat detected{};
    std::optional<FNValue> read = FNPropertyListSerialization::propertyListWithData(*data, &detected, error);
    EXPECT_EQ(detected, format);
    return read;
}

// Passes null for the detected form, so this is for tests that care only about the value. The
// reader works out from the bytes which form it has, which is why XML text and built binary data
// both go through here.
std::optional<FNValue> decode(const FNData& data, std::string* error = nullptr)
{
    return FNPropertyListSerialization::propertyListWithData(data, nullptr, error);
}

} // namespace

// Every kind of value comes back equal from both forms, including the edges of each type.
TEST(FNPropertyList, RoundTripsInBothFormats)
{
    // `nested` starts as null, so the first pass wraps "leaf" and the other 510 wrap the result.
    // That gives 511 arrays around one string, which both writers must accept; the refusal test
    // further down uses 513 arrays to get past the limit.
    FNValue nested;
    for (int i = 0; i < 511; ++i)
        nested = FNValue::array({nested.isNull() ? FNValue("leaf") : nested});
    // The numbers sit where encodings change: 255 and 256, 65536 and 4294967296 straddle or pass
    // one, two and four byte integers, and 5e-324 is the smallest double above zero. Strings of
    // 15, 300 and 70000 characters need a separate length of one, two and four bytes in the binary
    // form. The dates are whole seconds because XML would drop a fraction and the comparison below
    // would fail.
    const FNValue values[] = {
        FNValue(""),
        FNValue("plain <&> \"quoted\" 'text' ]]>"),
        FNValue("tab\tnewline\ncarriage\rreturn\r\n"),
        FNValue("Grüße, 日本語, emoji 😀🎉, 𝄞"),
        FNValue(std::numeric_limits<std::int64_t>::min()),
        FNValue(std::numeric_limits<std::int64_t>::max()),
        FNValue(0), FNValue(255), FNValue(256), FNValue(65536), FNValue(4294967296LL), FNValue(-1),
        FNValue(true), FNValue(false),
        FNValue(0.1), FNValue(1.0 / 3.0), FNValue(-2.5e-300), FNValue(5e-324), FNValue(1.7976931348623157e308),
        FNValue(std::numeric_limits<double>::infinity()), FNValue(-std::numeric_limits<double>::infinity()),
        FNValue(std::nan("")),
        FNValue(FNDate{0}), FNValue(FNDate{-978307200.0}), FNValue(FNDate{789000000.0}),
        FNValue(FNData{}), FNValue(FNData{0}), FNValue(FNData{1, 2}), FNValue(FNData(1000, 0xA5)),
        FNValue::array(), FNValue::dictionary(),
        FNValue::dictionary({{"", FNValue("empty key")}, {"ключ", FNValue::array({FNValue::dictionary()})}}),
        FNValue::array({1, "a", 2.5, FNData{9}, FNDate{60}, FNValue::array({FNValue::array()})}),
        FNValue::array({std::string(15, 'x'), std::string(300, 'y'), std::string(70000, 'z')}),
        nested,
    };
    for (FNPropertyListFormat format : kFormats) {
        // The trace text is cut to 80 characters because some of these values describe themselves
        // in tens of thousands.
        for (const FNValue& value : values) {
            SCOPED_TRACE(std::string(nameOf(format)) + ": " + value.description().substr(0, 80));
            std::string error;
            std::optional<FNValue> read = roundTrip(value, format, &error);
            ASSERT_TRUE(read) << error;
            // The list holds a NaN, so this line also relies on `FNValue` comparing two NaNs as
            // equal, unlike plain doubles.
            EXPECT_EQ(*read, value);
            // Reals must come back bit for bit, so that decimal text in the XML form loses nothing
            // even for 0.1 or 1.0 / 3.0. NaN is left out because many bit patterns stand for it.
            if (value.isReal() && !std::isnan(*value.asReal())) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(*read->asReal()), std::bit_cast<std::uint64_t>(*value.asReal()));
            }
        }
    }
}

// Reading and writing again gives the same bytes, so a file read and saved unchanged is stable.
TEST(FNPropertyList, RewritingReadDataGivesTheSameBytes)
{
    // The layout repeats a string, which the binary writer stores once, and holds -0.0. A lost
    // sign would not show in a comparison of doubles, since -0.0 == 0.0, but it does show in the
    // bytes compared below.
    const FNValue layout = FNValue::dictionary({
        {"iconLists", FNValue::array({FNValue::array({"com.example.mail", "com.example.mail",
                                                      FNValue::dictionary({{"listType", "folder"},
                                                                           {"displayName", "Tools"}})})})},
        {"buttonBar", FNValue::array({"com.example.phone", -0.0, FNData{1, 2, 3}, FNDate{2}})},
    });
    for (FNPropertyListFormat format : kFormats) {
        SCOPED_TRACE(nameOf(format));
        std::optional<FNData> first = FNPropertyListSerialization::dataWithPropertyList(layout, format);
        ASSERT_TRUE(first);
        std::optional<FNValue> read = decode(*first);
        ASSERT_TRUE(read);
        // Both sides are optionals, and two empty ones would compare equal; the assertion on
        // `first` above rules that out.
        EXPECT_EQ(FNPropertyListSerialization::dataWithPropertyList(*read, format), first);
    }
}

// The XML form keeps dates to the whole second, as its text does; binary keeps them exactly.
TEST(FNPropertyList, XMLDatesKeepWholeSeconds)
{
    std::string error;
    EXPECT_EQ(roundTrip(FNDate{1.75}, FNPropertyListFormat::XML, &error), FNValue(FNDate{1}));
    // The second before the date is kept, not the one nearer zero: -0.25 becomes -1, which is
    // 2000-12-31T23:59:59Z. Cutting off the fraction would give 0 and pass for 1.75 but fail here.
    EXPECT_EQ(roundTrip(FNDate{-0.25}, FNPropertyListFormat::XML, &error), FNValue(FNDate{-1}));
    EXPECT_EQ(roundTrip(FNDate{1.75}, FNPropertyListFormat::Binary, &error), FNValue(FNDate{1.75}));
}

// The XML form as written: declaration, document type, indentation, empty elements, escapes, base64.
TEST(FNPropertyList, XMLWriterOutput)
{
    // Each item shows one rule of the text. The carriage return has to go out as a reference,
    // because a bare one is read back as a line feed. The four bytes 0 to 3 become AAECAw==, on a
    // line of their own at the depth of their tag, and date 0 is the start of 2001.
    const FNValue value = FNValue::dictionary({
        {"a<b", FNValue::array({true, 42, 0.5, "x&y\r", FNData{0, 1, 2, 3}, FNDate{0}, FNValue::array()})},
    });
    std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::XML);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                       "<!DOCTYPE plist>\n"
                                                       "<plist version=\"1.0\">\n"
                                                       "<dict>\n"
                                                       "\t<key>a&lt;b</key>\n"
                                                       "\t<array>\n"
                                                       "\t\t<true/>\n"
                                                       "\t\t<integer>42</integer>\n"
                                                       "\t\t<real>0.5</real>\n"
                                                       "\t\t<string>x&amp;y&#13;</string>\n"
                                                       "\t\t<data>\n"
                                                       "\t\tAAECAw==\n"
                                                       "\t\t</data>\n"
                                                       "\t\t<date>2001-01-01T00:00:00Z</date>\n"
                                                       "\t\t<array/>\n"
                                                       "\t</array>\n"
                                                       "</dict>\n"
                                                       "</plist>\n");
}

// Whatever it writes, and whatever document type the file it read named, the writer's XML names
// one document type, its own, with no outside address.
TEST(FNPropertyList, XMLWriterNamesOnlyItsOwnDocumentType)
{
    // This document type carries a public identifier and an address, so the value read from it
    // shows whether either is carried along into the output.
    const std::string foreign = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" "
                                "\"http://example.invalid/p.dtd\">\n<plist version=\"1.0\"><dict><key>k</key><string>v</string></dict></plist>\n";
    const std::optional<FNValue> read = FNPropertyListSerialization::propertyListWithData(FNDataFromText(foreign));
    ASSERT_TRUE(read);
    // The string that looks like a document type must have its `<` escaped on writing; otherwise
    // the count below would be 2.
    for (const FNValue& value : {FNValue(), FNValue(true), FNValue("<!DOCTYPE x>"), FNValue::array(), *read,
                                 FNValue::dictionary({{"nested", FNValue::array({FNValue::dictionary()})}})}) {
        SCOPED_TRACE(value.description());
        const std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::XML);
        // The null value cannot be written in either form, so it yields no text to look at and is
        // passed over.
        if (!data)
            continue;
        const std::string xml(data->begin(), data->end());
        std::size_t types = 0;
        // Starting again at `at + 1` moves past the match just found, so the loop ends and counts
        // each occurrence once.
        for (std::size_t at = xml.find("<!DOCTYPE"); at != std::string::npos; at = xml.find("<!DOCTYPE", at + 1))
            ++types;
        EXPECT_EQ(types, 1u) << xml;
        EXPECT_NE(xml.find("\n<!DOCTYPE plist>\n"), std::string::npos) << xml;
        // None of the values contains "://" or "PUBLIC", so a hit could come only from the writer
        // or from the document type that was read.
        EXPECT_EQ(xml.find("://"), std::string::npos) << xml;
        EXPECT_EQ(xml.find("PUBLIC"), std::string::npos) << xml;
    }
}

// A hand-written XML file with the liberties other writers take: comments, CDATA, references,
// an external document type (never fetched), signs, spaces and wrapped base64.
TEST(FNPropertyList, XMLFixtureDecodes)
{
    // The text opens with the three bytes of a UTF-8 byte order mark, which must be skipped before
    // the declaration. The string joins plain text, an entity, a character reference and a CDATA
    // section into one value, and the wrapped base64 has line breaks and spaces that must not
    // count as data.
    const std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"http://example.invalid/p.dtd\">\n"
                            "<plist version=\"1.0\"><!-- layout -->\n"
                            "<dict>\n"
                            "  <key>name</key><string>Fish &amp; Chips &#x263A; <![CDATA[<raw>]]></string>\n"
                            "  <key>count</key><integer> +12 </integer>\n"
                            "  <key>negative</key><integer>-9223372036854775808</integer>\n"
                            "  <key>ratio</key><real>-1.25E2</real>\n"
                            "  <key>whole</key><real>7</real>\n"
                            "  <key>on</key><true></true>\n"
                            "  <key>when</key><date>2026-12-21T13:46:08Z</date>\n"
                            "  <key>blob</key><data>\n   AAEC\n   Aw==\n  </data>\n"
                            "  <key>empty</key><string/>\n"
                            "  <key>list</key><array><false/><dict/></array>\n"
                            "</dict>\n"
                            "</plist>\n";
    // Parsed from the same text as in the file, so the expected date does not depend on a number
    // worked out by hand.
    FNDate when;
    ASSERT_TRUE(FNDate::fromISO8601String("2026-12-21T13:46:08Z", when));
    // The element decides the type, not the look of the number: 7 inside `real` is expected as
    // 7.0, and -1.25E2 as -125.0.
    const FNValue expected = FNValue::dictionary({
        {"name", "Fish & Chips \u263A <raw>"},
        {"count", 12},
        {"negative", std::numeric_limits<std::int64_t>::min()},
        {"ratio", -125.0},
        {"whole", 7.0},
        {"on", true},
        {"when", when},
        {"blob", FNData{0, 1, 2, 3}},
        {"empty", ""},
        {"list", FNValue::array({false, FNValue::dictionary()})},
    });
    std::string error;
    // Set to the other form beforehand, so the check at the end passes only if the reader stored
    // its answer.
    FNPropertyListFormat format = FNPropertyListFormat::Binary;
    std::optional<FNValue> read =
        FNPropertyListSerialization::propertyListWithData(FNDataFromText(xml), &format, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, expected);
    EXPECT_EQ(format, FNPropertyListFormat::XML);
}

// The rest of what XML allows: single quotes, processing instructions and comments inside values,
// line ends read as line feeds (a reference keeps a carriage return), an empty CDATA section.
TEST(FNPropertyList, XMLLibertiesDecode)
{
    // In the first case the referenced carriage return stays, while "\r\n" and the lone "\r" each
    // become one line feed. In the third, a comment and a processing instruction inside a string
    // leave no gap, so x, y and z join. The last names one character twice, as 1F600 in
    // hexadecimal and 128512 in decimal.
    const struct {
        const char* xml;
        FNValue expected;
    } cases[] = {
        {"<?xml version='1.0' encoding='utf-8' standalone='yes'?><plist version='1.0'><?app hint?>"
         "<string>a&#13;b\r\nc\rd</string></plist>",
         "a\rb\nc\nd"},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><plist><dict><key>a&lt;b</key><!-- c -->"
         "<integer>1</integer></dict></plist>",
         FNValue::dictionary({{"a<b", 1}})},
        {"<plist><array><string>x<!-- c -->y<?pi data?>z</string><string><![CDATA[]]></string></array></plist>",
         FNValue::array({"xyz", ""})},
        {"<plist\n>\r\n\t<true\t/>\n</plist >\n<!-- after -->\n", true},
        {"<plist><string>&quot;&apos;&#x1F600;&#128512;</string></plist>", "\"'\U0001F600\U0001F600"},
    };
    for (const auto& c : cases) {
        std::string error;
        // A refused input gives an empty optional, which equals no expected value, so the test
        // fails and prints the reader's reason.
        EXPECT_EQ(decode(FNDataFromText(c.xml), &error), c.expected) << c.xml << ": " << error;
    }
}

// A hand-assembled binary file: one-byte offsets and references, ASCII and UTF-16 strings (with a
// surrogate pair), a float, a 16-byte integer and a string long enough to need an extended count.
TEST(FNPropertyList, BinaryFixtureDecodes)
{
    // The high half of an object's first byte gives its type and the low half its size. For
    // numbers the size is a power of two: 0x14 is an integer of 2^4 = 16 bytes and 0x22 a float of
    // 4. For strings and containers it is a count, where F means that an integer follows with the
    // real one, as in 0x5F, 0x10, 0x0F for 15 characters. A dictionary lists all its key
    // references first and then its values.
    const FNData data =
        FNBinaryPropertyListBuilder()
            .add({0xD3, 1, 2, 3, 4, 5, 6})                                                      // 0: dict of 3
            .add({0x51, 'a'})                                                                   // 1
            .add({0x51, 'b'})                                                                   // 2
            .add({0x51, 'c'})                                                                   // 3
            .add({0x10, 0x2A})                                                                  // 4: 42
            .add({0xA4, 7, 8, 9, 10})                                                           // 5: array of 4
            .add({0x5F, 0x10, 0x0F, 'f', 'i', 'f', 't', 'e', 'e', 'n', ' ', 'c', 'h', 'a', 'r', 's', '!', '!'}) // 6
            .add({0x09})                                                                        // 7: true
            .add({0x22, 0x3F, 0xC0, 0x00, 0x00})                                                // 8: 1.5f
            .add({0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) // 9: 2^64-1
            .add({0x64, 0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x21})                        // 10: "é😀!"
            .build();
    // Object 10 counts 4 UTF-16 units but holds three characters, as D83D and DE00 together make
    // one emoji. The 16-byte integer has its upper half zero, so its value fits an unsigned 64-bit
    // number.
    const FNValue expected = FNValue::dictionary({
        {"a", 42},
        {"b", FNValue::array({true, 1.5, FNValue(std::uint64_t(0xFFFFFFFFFFFFFFFFull)), "é😀!"})},
        {"c", "fifteen chars!!"},
    });
    std::string error;
    // Starts as XML so that the final check proves the reader changed it.
    FNPropertyListFormat format = FNPropertyListFormat::XML;
    std::optional<FNValue> read = FNPropertyListSerialization::propertyListWithData(data, &format, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, expected);
    EXPECT_EQ(format, FNPropertyListFormat::Binary);
}

// Keys need not come in order: another writer's dictionary reads the same.
TEST(FNPropertyList, BinaryKeysInAnyOrderDecode)
{
    // Keys and values pair up by position: keys 1, 2, 3 go with values 4, 5, 6. A reader that
    // sorted the keys without moving their values would give "a" the 1 that belongs to "c".
    const FNData data = FNBinaryPropertyListBuilder()
                            .add({0xD3, 1, 2, 3, 4, 5, 6}) // {"c": 1, "a": 2, "b": 3}
                            .add({0x51, 'c'})
                            .add({0x51, 'a'})
                            .add({0x51, 'b'})
                            .add({0x10, 1})
                            .add({0x10, 2})
                            .add({0x10, 3})
                            .build();
    EXPECT_EQ(decode(data), FNValue::dictionary({{"a", 2}, {"b", 3}, {"c", 1}}));
}

// UTF-16 keys keep their own text while their values, UTF-16 strings too, are decoded.
TEST(FNPropertyList, BinaryUTF16KeysKeepTheirText)
{
    // 0x61 marks a UTF-16 string of one unit, while "b" is stored as ASCII, so the dictionary
    // mixes both kinds of key. References 1 and 2 are the keys and 3 and 4 their values, which
    // pairs U+00E9 with U+00FC and "b" with U+00F6.
    const FNData data = FNBinaryPropertyListBuilder()
                            .add({0xD2, 1, 2, 3, 4}) // {"é": "ü", "b": "ö"}, out of order
                            .add({0x61, 0x00, 0xE9})
                            .add({0x51, 'b'})
                            .add({0x61, 0x00, 0xFC})
                            .add({0x61, 0x00, 0xF6})
                            .build();
    EXPECT_EQ(decode(data), FNValue::dictionary({{"\u00e9", "\u00fc"}, {"b", "\u00f6"}}));
}

// XML keys in any order read as one dictionary, described and written back in key order.
TEST(FNPropertyList, XMLKeysInAnyOrderDecode)
{
    // The inner dictionary is out of order as well, with "z" before "y", so ordering has to happen
    // at every level and not just the outermost.
    const FNData data = FNDataFromText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                       "<dict><key>c</key><integer>1</integer><key>a</key><dict><key>z</key><true/>"
                                       "<key>y</key><false/></dict><key>b</key><integer>3</integer></dict></plist>");
    const std::optional<FNValue> read = decode(data);
    const FNValue expected =
        FNValue::dictionary({{"a", FNValue::dictionary({{"y", false}, {"z", true}})}, {"b", 3}, {"c", 1}});
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, expected);
    // Booleans are described as 0 and 1, so this text alone could not tell them from integers; the
    // comparison above does that.
    EXPECT_EQ(read->description(), "{a = {y = 0; z = 1;}; b = 3; c = 1;}");
    // Going on through the binary form shows that a dictionary whose keys arrived out of order is
    // written and found again like one built in order.
    EXPECT_EQ(decode(*FNPropertyListSerialization::dataWithPropertyList(*read, FNPropertyListFormat::Binary)), expected);
}

// Items of text of every length around the steps the scanner takes, plain or with a character
// that needs decoding or a closer look at its start, middle or end, read exactly: in one array
// with indentation, and each alone as the last item before the end of the file.
TEST(FNPropertyList, XMLStringItemsOfEveryLengthDecode)
{
    // `text` is what goes into the file and `decoded` what must come out. A pair "\r\n" gives one
    // line feed, a comment gives nothing, and "]" is ordinary text that merely could have begun
    // the end of a CDATA section.
    const struct {
        const char* text;
        const char* decoded;
    } specials[] = {{"", ""},          {"\t", "\t"}, {"\n", "\n"}, {"&amp;", "&"},  {"\r\n", "\n"},
                    {"\r", "\n"},      {"\xC3\xA9", "\xC3\xA9"}, {"]", "]"}, {"&#x1F600;", "\U0001F600"},
                    {"<![CDATA[<]]>", "<"}, {"<!--c-->", ""}};
    std::string items;
    FNValue expected = FNValue::array();
    for (std::size_t length = 0; length <= 70; ++length) {
        for (const auto& special : specials) {
            // With length 5 and "&amp;" the middle case is at 2: the text "xx&amp;xxx" must read
            // as "xx&xxx". At length 0 the three positions coincide, which only repeats an item.
            for (const std::size_t at : {std::size_t(0), length / 2, length}) {
                const std::string plain(length, 'x');
                const std::string text = plain.substr(0, at) + special.text + plain.substr(at);
                const std::string decoded = plain.substr(0, at) + special.decoded + plain.substr(at);
                items += "\n\t\t<string>" + text + "</string>";
                expected.append(decoded);
                const std::string alone = "<plist><array><string>" + text + "</string></array></plist>";
                std::string error;
                EXPECT_EQ(decode(FNDataFromText(alone), &error), FNValue::array({decoded})) << alone << ": " << error;
            }
        }
    }
    std::string error;
    // This single array holds 71 lengths times 11 specials times 3 positions, 2343 items, so one
    // item read wrongly or skipped makes the comparison fail.
    const std::optional<FNValue> read = decode(FNDataFromText("<plist>\n\t<array>" + items + "\n\t</array>\n</plist>\n"), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, expected);
}

// Arrays and dictionaries of the same few scalars, written anew for every entry, read back as
// equal values that still change apart; those of other items are read each on its own.
TEST(FNPropertyList, RepeatedBinaryContainersReadAsValuesThatChangeApart)
{
    // `names`, `stamp` and `flags` hold only scalars, while `nested` holds another array. The same
    // four values go under "a", "b" and "c", so the written file has three entries of equal
    // content.
    const FNValue names = FNValue::array({"Icon-60@2x.png", "Icon-120@2x.png", true, 2});
    const FNValue stamp = FNValue::array({1, 16384, 96, 1700000000123456789LL});
    const FNValue nested = FNValue::array({FNValue::array({"a"})});
    const FNValue flags = FNValue::dictionary({{"HTApplicationTypeSetByTheSystem", "User"}, {"hidden", false}});
    FNValue original = FNValue::dictionary();
    for (const char* key : {"a", "b", "c"})
        original.set(key, FNValue::dictionary({{"names", names}, {"stamp", stamp}, {"nested", nested}, {"flags", flags}}));
    std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(original, FNPropertyListFormat::Binary);
    ASSERT_TRUE(data);
    std::optional<FNValue> read = decode(*data);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, original);

    // Only "a" is changed, once in each of its four containers: an item replaced, an item added,
    // an item added one level further down, and a key set anew.
    FNValue& a = read->mutableDictionary()["a"];
    FNValue::Array& aNames = a.mutableDictionary()["names"].mutableArray();
    aNames[0] = FNValue("Changed.png");
    a.mutableDictionary()["stamp"].mutableArray().push_back(0);
    a.mutableDictionary()["nested"].mutableArray()[0].mutableArray().push_back("b");
    a.mutableDictionary()["flags"].set("hidden", true);
    EXPECT_EQ((*read)["a"]["names"][0], FNValue("Changed.png"));
    // `stamp` had four numbers and gained one.
    EXPECT_EQ((*read)["a"]["stamp"].count(), 5u);
    EXPECT_EQ((*read)["a"]["nested"][0].count(), 2u);
    EXPECT_EQ((*read)["a"]["flags"]["hidden"], FNValue(true));
    // The locals `names`, `stamp`, `nested` and `flags` still hold the contents from before the
    // edits. If "b" or "c" shared storage with "a", the changes made above would show up here.
    for (const char* key : {"b", "c"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ((*read)[key]["names"], names);
        EXPECT_EQ((*read)[key]["stamp"], stamp);
        EXPECT_EQ((*read)[key]["nested"], nested);
        EXPECT_EQ((*read)[key]["flags"], flags);
    }
    // After the edits the entries hold similar but unequal containers, and the writer must not
    // take one for another.
    EXPECT_EQ(decode(*FNPropertyListSerialization::dataWithPropertyList(*read, FNPropertyListFormat::Binary)), *read);
}

// What either reader makes is an ordinary value: an array read is appended to past its count,
// changed and copied, and a dictionary read takes new keys and gives up old ones, each copy
// keeping what it held.
TEST(FNPropertyList, ReadContainersGrowChangeAndCopyAsAnyOther)
{
    // At 48 characters this is longer than the strings that common standard libraries keep inside
    // the string object itself, so long and short text are both covered.
    const std::string longText(48, 'n');
    const FNValue original = FNValue::dictionary(
        {{"list", FNValue::array({"a", "com.example.application", longText, 1, FNValue::array({"x"})})},
         {"name", "folder"},
         {"flags", FNValue::dictionary({{"hidden", false}, {"kind", "User"}})}});
    for (FNPropertyListFormat format : kFormats) {
        SCOPED_TRACE(nameOf(format));
        std::optional<FNValue> read = roundTrip(original, format, nullptr);
        ASSERT_TRUE(read);
        ASSERT_EQ(*read, original);
        // The copy has to be made before `list` is taken and anything is edited; it is the witness
        // that later changes to `read` stay in `read`.
        const FNValue copy = *read;
        // `list` refers into the dictionary of `read`, and its last use comes before keys are
        // added to or removed from that dictionary.
        FNValue& list = read->mutableDictionary()["list"];
        for (int i = 0; i < 20; ++i)
            list.append(FNFormat("item %d", i));
        list.mutableArray()[0] = FNValue("changed");
        list.mutableArray()[4].append("y");
        read->mutableDictionary()["flags"].set("badge", 3);
        read->mutableDictionary()["flags"].remove("hidden");
        read->set("added", longText);
        read->remove("name");
        EXPECT_EQ(copy, original);
        // Five items were read and twenty appended, which makes 25 and puts "item 19" at index 24.
        EXPECT_EQ((*read)["list"].count(), 25u);
        EXPECT_EQ((*read)["list"][0], FNValue("changed"));
        EXPECT_EQ((*read)["list"][2], FNValue(longText));
        EXPECT_EQ((*read)["list"][4], FNValue::array({"x", "y"}));
        EXPECT_EQ((*read)["list"][24], FNValue("item 19"));
        EXPECT_EQ((*read)["flags"], FNValue::dictionary({{"badge", 3}, {"kind", "User"}}));
        EXPECT_FALSE(read->contains("name"));
        EXPECT_EQ((*read)["added"], FNValue(longText));
        // The edited value must be as writable as a fresh one, so it goes through the same form
        // once more.
        EXPECT_EQ(roundTrip(*read, format, nullptr), *read);
    }
}

// The binary writer's exact bytes: equal strings written once, one-byte offsets and references.
TEST(FNPropertyList, BinaryWriterUniquesStringsAndUsesMinimalSizes)
{
    // Objects are numbered as they are first met: the dictionary is 0, its key 1, the array 2 and
    // the number 300 is 3. Both items "a" refer back to object 1, so the array's references read
    // 1, 1, 3. Numbering them in another order would still give a readable file but fail this
    // comparison.
    const FNValue value = FNValue::dictionary({{"a", FNValue::array({"a", "a", 300})}});
    const FNData expected = FNBinaryPropertyListBuilder()
                                .add({0xD1, 1, 2})             // {"a": ...}
                                .add({0x51, 'a'})              // "a", once for the key and both items
                                .add({0xA3, 1, 1, 3})          // ["a", "a", 300]
                                .add({0x11, 0x01, 0x2C})       // 300 in two bytes
                                .build();
    EXPECT_EQ(FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary), expected);

    // Past 255 objects references take two bytes; past 65535 bytes offsets take four.
    FNValue wide = FNValue::array({std::string(70000, 'x')});
    // The 300 integers are all different, so with the array and the long string there are 302
    // objects whether or not equal numbers are shared.
    for (int i = 0; i < 300; ++i)
        wide.append(i * 1000);
    std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(wide, FNPropertyListFormat::Binary);
    ASSERT_TRUE(data);
    // The offsets of the numbers lie beyond 70000, too large for two bytes. The distances 26 and
    // 25 from the end are those of `OffsetSize` and `ReferenceSize` in `FNTrailerField`.
    EXPECT_EQ((*data)[data->size() - 26], 4); // offset size
    EXPECT_EQ((*data)[data->size() - 25], 2); // reference size
    EXPECT_EQ(decode(*data), wide);
}

// A binary file may hold any finite date; one past what the text can say reads, is described
// as the nearest date the text holds, and is refused by the XML writer.
TEST(FNPropertyList, FarOffBinaryDatesReadAndDescribe)
{
    // The third value is the largest finite double, so arithmetic on it while describing the date
    // may easily overflow.
    for (const double seconds : {1e300, -1e300, std::numeric_limits<double>::max()}) {
        const auto bits = std::bit_cast<std::uint64_t>(seconds);
        // 0x33 marks a date of eight bytes; the loop appends the bits of the double, highest byte
        // first. `shift` must be signed, since the loop ends when it reaches -8.
        FNData date{0x33};
        for (int shift = 56; shift >= 0; shift -= 8)
            date.push_back(static_cast<std::uint8_t>(bits >> shift));
        std::optional<FNValue> read = decode(FNBinaryPropertyListBuilder().add(date).build());
        ASSERT_TRUE(read);
        // The bits are carried over unchanged, so exact equality is right here even for doubles.
        // Only the description is held to the range of the text, by the sign of the value.
        EXPECT_EQ(read->asDate()->timeIntervalSinceReferenceDate, seconds);
        EXPECT_EQ(read->description(), seconds > 0 ? "99999-12-31T23:59:59Z" : "-9999-01-01T00:00:00Z");
        std::string error;
        EXPECT_FALSE(FNPropertyListSerialization::dataWithPropertyList(*read, FNPropertyListFormat::XML, &error));
        EXPECT_NE(error.find("date"), std::string::npos) << error;
    }
}

// Writers keep their working space between calls: what a large write, or one that failed half
// way, left there never shows in the next one.
TEST(FNPropertyList, AWriteIsNotAffectedByTheOneBefore)
{
    // `small` and `broken` both contain "a" and 300, so entries left over from the failed write
    // would be found again and change the object numbers in the next one.
    const FNValue small = FNValue::dictionary({{"a", FNValue::array({"a", "a", 300})}});
    FNValue large = FNValue::array();
    // 7000 different strings, each appearing two or three times, fill the working space far beyond
    // what `small` needs.
    for (int i = 0; i < 20000; ++i)
        large.append(FNFormat("com.example.app%d", i % 7000));
    // The null sits last and one level down, so the writer has already handled "a" and 300 when it
    // has to give up.
    const FNValue broken = FNValue::array({"a", 300, FNValue::array({FNValue()})});
    for (FNPropertyListFormat format : kFormats) {
        SCOPED_TRACE(nameOf(format));
        const std::optional<FNData> expected = FNPropertyListSerialization::dataWithPropertyList(small, format);
        ASSERT_TRUE(expected);
        std::optional<FNData> first = FNPropertyListSerialization::dataWithPropertyList(large, format);
        ASSERT_TRUE(first);
        EXPECT_EQ(decode(*first), large);
        EXPECT_FALSE(FNPropertyListSerialization::dataWithPropertyList(broken, format));
        // The bytes are compared, not the decoded value, because a leftover object that nothing
        // refers to would still decode correctly.
        EXPECT_EQ(FNPropertyListSerialization::dataWithPropertyList(small, format), expected);
    }
}

// Values a property list cannot hold are refused by the writers, with a reason.
TEST(FNPropertyList, WritersRefuseWhatCannotBeWritten)
{
    // Any `FNObject` will do; a value that refers to one has no counterpart in a property list.
    class Thing : public FNObject {};
    FNValue deep = "leaf";
    // 513 arrays around the string, two more than the round-trip test accepts.
    for (int i = 0; i < 513; ++i)
        deep = FNValue::array({deep});
    struct Case {
        FNValue value;
        bool xml;    // whether the XML writer refuses it
        bool binary; // whether the binary writer refuses it
        const char* reason;
    };
    // Text that is not UTF-8 is refused by both writers: 0xC3 without its second byte, and ED A0
    // 80, which encodes half of a surrogate pair. Control characters and U+FFFF are sound UTF-8
    // that XML has no way to hold, so only that writer refuses them. The string with a zero byte
    // gives its length, 12, because it would otherwise end at that byte.
    const Case cases[] = {
        {FNValue(), true, true, "null"},
        {FNValue::dictionary({{"k", FNValue::array({1, FNValue()})}}), true, true, "null"},
        {FNValue(std::make_shared<Thing>()), true, true, "object reference"},
        {FNValue("bad \xC3 UTF-8"), true, true, "UTF-8"},
        {FNValue::dictionary({{"\xED\xA0\x80", 1}}), true, true, "UTF-8"},
        {FNValue("bell \x07"), true, false, "control character U+0007"},
        {FNValue(std::string("nul \0 inside", 12)), true, false, "control character U+0000"},
        {FNValue("\xEF\xBF\xBF"), true, false, "U+FFFE or U+FFFF"},
        {FNValue(FNDate{std::nan("")}), true, true, "date"},
        {FNValue(FNDate{1e300}), true, false, "date"},
        {deep, true, true, "deeper than 512"},
    };
    for (const Case& c : cases) {
        for (FNPropertyListFormat format : kFormats) {
            // Every value is described before it is written, so describing must also cope with
            // null, broken UTF-8 and a date that is NaN.
            SCOPED_TRACE(std::string(nameOf(format)) + ": " + c.value.description().substr(0, 40));
            std::string error;
            std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(c.value, format, &error);
            const bool refused = format == FNPropertyListFormat::XML ? c.xml : c.binary;
            EXPECT_EQ(!data, refused);
            // The reason need only occur somewhere in the message, which leaves room for other
            // wording around it. What a writer accepts must also read back equal. The test on
            // `data` keeps an unexpected refusal, already recorded above, from being dereferenced.
            if (refused) {
                EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            } else if (data) {
                EXPECT_EQ(decode(*data), c.value);
            }
        }
    }
}

// A suite of its own, because GoogleTest does not allow `TEST` and `TEST_F` under one suite name,
// and only this test needs the temporary device.
class FNPropertyListFileTest : public FNTemporaryDeviceTest {};

// Files round-trip through the device, report their form, and a refused write keeps the old file.
TEST_F(FNPropertyListFileTest, WritesAndReadsFilesAtomically)
{
    const std::string path = "/home/Library/IconState.plist";
    const FNValue layout = FNValue::dictionary({{"buttonBar", FNValue::array({"com.example.phone"})}});
    // Both forms go to the same path, so the binary write replaces the XML file and the detected
    // form shows that the new contents arrived.
    for (FNPropertyListFormat format : kFormats) {
        std::string error;
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(layout, path, format, &error)) << error;
        FNPropertyListFormat detected{};
        EXPECT_EQ(FNPropertyListSerialization::propertyListWithContentsOfFile(path, &detected, &error), layout);
        EXPECT_EQ(detected, format);
    }
    std::string error;
    // The null inside the array makes the writer refuse. The message must name the path, and the
    // layout from the loop must still be there to read afterwards.
    EXPECT_FALSE(FNPropertyListSerialization::writePropertyListToFile(FNValue::array({FNValue()}), path,
                                                                      FNPropertyListFormat::Binary, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(FNPropertyListSerialization::propertyListWithContentsOfFile(path), layout);

    // Replaces the good file with XML that stops inside an open array.
    writeHostFile(path, "<plist><array>");
    EXPECT_EQ(FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &error), std::nullopt);
    // `rfind` with position 0 matches only at the start, so the message must begin with the path,
    // then the form, then the reason.
    EXPECT_EQ(error.rfind(path + ": XML property list: ", 0), 0u) << error;
    // A file that does not exist gives no value either, but with a message of its own about
    // reading rather than decoding.
    EXPECT_EQ(FNPropertyListSerialization::propertyListWithContentsOfFile("/home/none.plist", nullptr, &error),
              std::nullopt);
    EXPECT_NE(error.find("Could not read /home/none.plist"), std::string::npos) << error;
}
