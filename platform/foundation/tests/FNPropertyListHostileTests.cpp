/*
 * Feeds the property list reader broken and oversized input in its binary and XML forms, and
 * checks that each piece is refused with an error naming the fault. Small helpers build the bytes:
 * binary files are put together object by object, and XML bodies are wrapped in a standard header
 * and root. Two tables pair each input with a fragment of the expected error, and one test for
 * each table runs through it. The remaining tests cover the other side, where input just inside
 * the nesting and expansion limits must still read, and where a refused read must not affect the
 * next one.
 */
#include "foundation/FNPropertyListSerialization.h"

#include "FNPropertyListTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A well-formed file to break: {"k": ["v", 1]}.
FNBinaryPropertyListBuilder validBinary()
{
    FNBinaryPropertyListBuilder builder;
    // Objects are numbered in the order they are added, and containers refer to them by number.
    // Object 0 is a dictionary of one pair, key 1 and value 2; object 2 is an array of objects 3
    // and 4; 0x10 marks a one-byte integer. The cases that break this file rely on there being
    // five objects, numbered 0 to 4, so adding one here means changing those cases too.
    builder.add({0xD1, 1, 2}).add({0x51, 'k'}).add({0xA2, 3, 4}).add({0x51, 'v'}).add({0x10, 1});
    return builder;
}

// Takes the data by value, so the caller's copy keeps its length and can be cut again for another
// case. A binary reader finds the 32-byte trailer by counting back from the end, so a cut file has
// its trailer fields read from the wrong bytes. Which check trips first depends on those bytes,
// which is why the cases using this expect only the common error prefix. The length must not
// exceed the size, or zeros would be appended instead.
FNData truncated(FNData data, std::size_t length)
{
    data.resize(length);
    return data;
}

// Arrays nested depth deep, each the only item of the one before; two-byte references.
FNData deeplyNestedBinary(int depth)
{
    FNBinaryPropertyListBuilder builder;
    // One-byte offsets reach no further than 255, which about eighty of these three-byte arrays
    // would already pass.
    builder.offsetSize = 4;
    // This must agree with the two reference bytes written for each array below. Two bytes allow
    // object numbers up to 65535, which bounds the depth.
    builder.referenceSize = 2;
    // Object i is a one-item array referring to object i + 1, high byte first. For i = 299 the
    // reference is 300, written as 0x01 0x2C.
    for (int i = 0; i < depth; ++i)
        builder.add({0xA1, static_cast<std::uint8_t>((i + 1) >> 8), static_cast<std::uint8_t>(i + 1)});
    // The last array needs something to refer to: object number depth, the boolean true. It is a
    // leaf, so the file has exactly depth containers.
    builder.add({0x09});
    return builder.build();
}

// Arrays that each hold the next one twice: a few bytes that stand for 2^levels items.
FNData exponentialBinary(int levels)
{
    FNBinaryPropertyListBuilder builder;
    // Both references of object i name object i + 1, so the number of leaves doubles with each
    // level while the file grows by one small object. Ten levels stand for 1024 strings and sixty
    // for 2^60, from 61 objects. The references are single bytes, so levels must stay at 255 or
    // below.
    for (int i = 0; i < levels; ++i)
        builder.add({0xA2, static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(i + 1)});
    builder.add({0x51, 'x'});
    return builder.build();
}

// One array of count one-byte references to object 1, the shared object given (which may refer
// to an object 2 given after it): a file of about count bytes that stands for count objects.
FNData sharingBinary(std::uint32_t count, std::initializer_list<std::uint8_t> shared,
                     std::initializer_list<std::uint8_t> second = {})
{
    // A low nibble of 0xF says that the count does not fit in the marker and follows as an integer
    // object; 0x12 is a four-byte integer, high byte first. A count of 5000 is written as 0x00
    // 0x00 0x13 0x88.
    FNData array{0xAF, 0x12, static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
                 static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
    // The references are one byte each, so the array takes count bytes, all of them naming object
    // 1.
    array.insert(array.end(), count, 1);
    FNBinaryPropertyListBuilder builder;
    // The shared object is stored after the array, so its offset is larger than count. With
    // 200,000 references that no longer fits in two bytes.
    builder.offsetSize = 4;
    builder.add(std::move(array)).add(shared);
    // An empty list means there is no object 2. Adding it anyway would put an object without a
    // marker byte into the file.
    if (second.size() > 0)
        builder.add(second);
    return builder.build();
}

std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// The body goes in as it is, with nothing escaped, so cases can pass broken markup and raw bytes.
// The text starts with an XML declaration, so anything put in front of the result makes that
// declaration misplaced, which one case relies on.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

struct HostileCase {
    const char* name;
    FNData data;
    // Matching the reason keeps a case from passing because the input was refused for some
    // unrelated fault. A fragment is enough, so the rest of the message can change freely.
    const char* reason; // a part of the error that says what was wrong
};

// Cases fall into three groups: the valid file cut short, the valid file with one trailer field or
// offset changed, and small files built from raw objects with a single fault in them.
std::vector<HostileCase> binaryCases()
{
    const FNData valid = validBinary().build();
    // Builds a file from raw objects with the builder's default sizes. References in these lists
    // are therefore single bytes, and the first object listed is number 0, the top one.
    auto with = [](std::initializer_list<std::initializer_list<std::uint8_t>> objects) {
        FNBinaryPropertyListBuilder builder;
        for (auto object : objects)
            builder.add(object);
        return builder.build();
    };
    // In a marker byte the high nibble is the type and the low nibble the count or size, so 0x55
    // followed by two letters claims five characters and runs into the offset table. Sizes of
    // numbers are powers of two: 0x14 is an integer of 2^4 = 16 bytes, and the one here has a 1 in
    // the lowest byte of its upper half, which makes it 2^64. The out-of-order duplicate lists its
    // keys as b, a, b, so comparing only neighbouring keys would miss it.
    return {
        {"magic only", FNDataFromText("bplist00"), "too short"},
        {"other version", FNDataFromText("bplist01 and more bytes"), "unsupported version"},
        {"one byte short", truncated(valid, valid.size() - 1), "binary property list: "},
        {"half", truncated(valid, valid.size() / 2), "binary property list: "},
        {"offset size 0", FNWithTrailerField(valid, FNTrailerField::OffsetSize, 0), "must be 1 to 8"},
        {"reference size 9", FNWithTrailerField(valid, FNTrailerField::ReferenceSize, 9), "must be 1 to 8"},
        {"no objects", FNWithTrailerField(valid, FNTrailerField::ObjectCount, 0), "no objects"},
        {"count 2^60", FNWithTrailerField(valid, FNTrailerField::ObjectCount, 1ull << 60), "does not fit"},
        {"top object out of range", FNWithTrailerField(valid, FNTrailerField::TopObject, 5), "top object 5"},
        {"table past the end", FNWithTrailerField(valid, FNTrailerField::TableOffset, valid.size()), "does not fit"},
        {"table in the header", FNWithTrailerField(valid, FNTrailerField::TableOffset, 3), "does not fit"},
        {"object offset in the table", [&] {
             // The valid file is shared by the other cases, so the change is made to a copy.
             FNData data = valid;
             // The byte just before the 32-byte trailer ends the offset table, so it is the low
             // byte of the last object's offset. It is pointed at the byte before itself, which
             // lies inside the file but within the table. A check against the file's size alone
             // would let it through.
             data[data.size() - 32 - 1] = static_cast<std::uint8_t>(data.size() - 32 - 2);
             return data;
         }(),
         "outside the objects"},
        {"reference past the objects", with({{0xA1, 7}, {0x09}}), "past the 2 objects"},
        {"array containing itself", with({{0xA1, 0}}), "object 0 contains itself"},
        {"dictionaries containing each other", with({{0xD1, 1, 2}, {0x51, 'k'}, {0xD1, 1, 0}}),
         "object 0 contains itself"},
        {"array count 2^60", with({{0xAF, 0x13, 0x10, 0, 0, 0, 0, 0, 0, 0}}), "runs past the objects"},
        {"data count past the end", with({{0x4F, 0x12, 0x7F, 0xFF, 0xFF, 0xFF}}), "runs past the objects"},
        {"negative count", with({{0x5F, 0x13, 0xFF, 0, 0, 0, 0, 0, 0, 1}}), "negative"},
        {"count that is not an integer", with({{0x5F, 0x23, 0, 0, 0, 0, 0, 0, 0, 1}}), "bad count"},
        {"string running into the table", with({{0x55, 'a', 'b'}}), "runs past the objects"},
        // Strings as items and keys, which are read by a shorter way than a lone string.
        {"item string running into the table", with({{0xA1, 1}, {0x55, 'a', 'b'}}), "runs past the objects"},
        {"item string of a long count running into the table", with({{0xA1, 1}, {0x5F, 0x10, 20, 'a'}}),
         "runs past the objects"},
        {"non-ASCII byte in an item string", with({{0xA1, 1}, {0x53, 'a', 'b', 0xE9}}), "past 0x7F"},
        {"non-ASCII byte in a dictionary's value", with({{0xD1, 1, 2}, {0x51, 'k'}, {0x52, 'a', 0x80}}), "past 0x7F"},
        {"non-ASCII byte in a key", with({{0xD1, 1, 2}, {0x52, 'k', 0xE9}, {0x09}}), "past 0x7F"},
        {"depth 10000", deeplyNestedBinary(10000), "deeper than 512"},
        {"exponential sharing", exponentialBinary(60), "expand"},
        {"references to one empty dictionary", sharingBinary(2'000'000, {0xD0}), "expand"},
        {"references to one empty array", sharingBinary(2'000'000, {0xA0}), "expand"},
        {"references to one long string", sharingBinary(200'000, {0x5F, 0x10, 64, 'x', 'x', 'x', 'x', 'x', 'x', 'x',
                                                                    'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x',
                                                                    'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x',
                                                                    'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x',
                                                                    'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x',
                                                                    'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x',
                                                                    'x', 'x', 'x', 'x', 'x', 'x', 'x'}),
         "expand"},
        {"null object", with({{0xA1, 1}, {0x00}}), "unknown marker 0x00"},
        {"fill byte", with({{0x0F}}), "unknown marker 0x0f"},
        {"unknown marker", with({{0x70}}), "unknown marker 0x70"},
        {"UID", with({{0x80, 1}}), "UIDs"},
        {"set", with({{0xC1, 1}, {0x09}}), "sets"},
        {"non-string key", with({{0xD1, 1, 1}, {0x10, 1}}), "not a string"},
        {"duplicate key", with({{0xD2, 1, 1, 2, 2}, {0x51, 'k'}, {0x09}}), "appears twice"},
        {"duplicate key out of order", with({{0xD3, 2, 1, 2, 3, 3, 3}, {0x51, 'a'}, {0x51, 'b'}, {0x09}}),
         "appears twice"},
        {"non-ASCII byte in ASCII string", with({{0x52, 'a', 0xE9}}), "past 0x7F"},
        {"unpaired high surrogate", with({{0x62, 0xD8, 0x3D, 0x00, 0x41}}), "unpaired high surrogate"},
        {"unpaired low surrogate", with({{0x61, 0xDE, 0x00}}), "unpaired low surrogate"},
        {"surrogate at the end", with({{0x61, 0xD8, 0x3D}}), "unpaired high surrogate"},
        {"128-bit integer out of range", with({{0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}}),
         "out of 64-bit range"},
        {"256-bit integer", with({{0x15, 0}}), "2^5 bytes"},
        {"truncated integer", with({{0x13, 0, 0}}), "runs past the objects"},
        {"two-byte real", with({{0x21, 0, 0}}), "a real of 2^1 bytes"},
        {"NaN date", with({{0x33, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0}}), "not a finite time"},
        {"date of four bytes", with({{0x32, 0, 0, 0, 0}}), "unknown marker 0x32"},
    };
}

// Most inputs are a body inside the standard wrapper; those that test the root, the declaration or
// the document type spell out the whole text.
std::vector<HostileCase> xmlCases()
{
    // Each level repeats the one before ten times, so lol3 stands for 1000 copies of "lol", or
    // 3000 characters. That is small enough to expand without harm, and the expected reason names
    // the declarations, so the refusal has to come from the document type and not from a limit on
    // size.
    const std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n <!ENTITY lol \"lol\">\n"
                               " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                               " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
                               " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
                               "]>\n<plist><string>&lol3;</string></plist>\n";
    // The two integers are one past each end of the int64 range. Five base64 symbols leave one
    // over, whose six bits cannot make a byte. Several faults appear both in a lone string and in
    // a string inside an array, so a reader that handles the two differently is tested on both. In
    // the literals a hex escape takes in every hex digit after it, so it has to be followed by
    // something else, here a "<" or a space. The UTF-16 case is given as bytes because its zeros
    // would cut a text literal short.
    return {
        {"empty", FNData{}, "no data"},
        {"not XML", FNDataFromText("hello"), "syntax error"},
        {"unterminated", FNDataFromText("<plist><dict><key>a</key><string>b"), "no element found"},
        {"billion laughs", FNDataFromText(laughs), "document type with declarations"},
        {"external entity",
         FNDataFromText("<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><plist><string>&x;</string></plist>"),
         "document type with declarations"},
        {"entity from an external document type",
         FNDataFromText("<!DOCTYPE plist SYSTEM \"file:///etc/plist.dtd\"><plist><string>&x;</string></plist>"),
         "the entity \"x\" is not allowed"},
        {"undeclared entity", FNDataFromText(plist("<string>&x;</string>")), "undefined entity"},
        {"wrong root", FNDataFromText("<dict/>"), "root element is <dict>"},
        {"unknown element", FNDataFromText(plist("<array><foo/></array>")), "unknown element <foo>"},
        {"empty plist", FNDataFromText(plist("")), "holds no value"},
        {"two values", FNDataFromText(plist("<true/><false/>")), "more than one value"},
        {"nested plist", FNDataFromText(plist("<array><plist/></array>")), "cannot be inside"},
        {"element inside a string", FNDataFromText(plist("<string><true/></string>")), "cannot be inside"},
        {"key without value", FNDataFromText(plist("<dict><key>a</key></dict>")), "\"a\" has no value"},
        {"two keys", FNDataFromText(plist("<dict><key>a</key><key>b</key><true/></dict>")), "\"a\" has no value"},
        {"value without key", FNDataFromText(plist("<dict><true/></dict>")), "without a key"},
        {"key outside a dictionary", FNDataFromText(plist("<array><key>a</key></array>")), "outside a dictionary"},
        {"duplicate key", FNDataFromText(plist("<dict><key>a</key><true/><key>a</key><false/></dict>")),
         "appears twice"},
        {"duplicate key out of order",
         FNDataFromText(plist("<dict><key>b</key><true/><key>a</key><true/><key>b</key><false/></dict>")),
         "\"b\" appears twice"},
        {"text in a dictionary", FNDataFromText(plist("<dict>text</dict>")), "text outside a value"},
        {"integer past int64", FNDataFromText(plist("<integer>9223372036854775808</integer>")), "64-bit integer"},
        {"integer below int64", FNDataFromText(plist("<integer>-9223372036854775809</integer>")), "64-bit integer"},
        {"integer with junk", FNDataFromText(plist("<integer>12x</integer>")), "64-bit integer"},
        {"empty integer", FNDataFromText(plist("<integer/>")), "64-bit integer"},
        {"double sign", FNDataFromText(plist("<integer>+-1</integer>")), "64-bit integer"},
        {"bad real", FNDataFromText(plist("<real>1.5.2</real>")), "real number"},
        {"real past double", FNDataFromText(plist("<real>1e999</real>")), "real number"},
        {"bad base64", FNDataFromText(plist("<data>@@@@</data>")), "base64"},
        {"base64 after padding", FNDataFromText(plist("<data>AA==AA==</data>")), "base64"},
        {"base64 lone symbol", FNDataFromText(plist("<data>AAAAA</data>")), "base64"},
        {"bad date", FNDataFromText(plist("<date>yesterday</date>")), "not a date"},
        {"date out of range", FNDataFromText(plist("<date>2026-13-01T00:00:00Z</date>")), "not a date"},
        {"date past the last year", FNDataFromText(plist("<date>99999-12-31T23:59:60Z</date>")), "not a date"},
        {"text in true", FNDataFromText(plist("<true>yes</true>")), "<true/> holds text"},
        {"depth 10000", FNDataFromText(plist(repeated("<array>", 10000) + repeated("</array>", 10000))),
         "deeper than 512"},
        {"invalid UTF-8", FNDataFromText(plist("<string>\xC3</string>")), "invalid token"},
        {"control character reference", FNDataFromText(plist("<string>&#1;</string>")), "reference to invalid character"},
        {"reference past U+10FFFF", FNDataFromText(plist("<string>&#x110000;</string>")), "reference to invalid character"},
        {"surrogate reference", FNDataFromText(plist("<string>&#xD800;</string>")), "reference to invalid character"},
        {"control character", FNDataFromText(plist("<string>a\x01</string>")), "invalid token"},
        {"U+FFFF", FNDataFromText(plist("<string>\xEF\xBF\xBF</string>")), "invalid token"},
        {"invalid UTF-8 in a comment", FNDataFromText(plist("<!-- \xFF --><true/>")), "invalid token"},
        {"double hyphen in a comment", FNDataFromText(plist("<!-- a -- b --><true/>")), "invalid token"},
        {"unterminated comment", FNDataFromText(plist("<!-- <true/>")), "unclosed token"},
        {"CDATA end in text", FNDataFromText(plist("<string>a]]>b</string>")), "invalid token"},
        {"control character in an array item", FNDataFromText(plist("<array><string>abcdefghijklmnopq\x01</string></array>")),
         "invalid token"},
        {"CDATA end in an array item", FNDataFromText(plist("<array><string>a]]></string></array>")), "invalid token"},
        {"invalid UTF-8 in an array item", FNDataFromText(plist("<array><string>abc\xFF</string></array>")),
         "invalid token"},
        {"unclosed array item", FNDataFromText("<plist><array><string>abcdefghijklmnopqrstuvwxyz0123456789"),
         "no element found"},
        {"array item closed by another tag", FNDataFromText(plist("<array><string>a</strinG></array>")),
         "mismatched tag"},
        {"mismatched end tag", FNDataFromText(plist("<array><true/></dict>")), "mismatched tag"},
        {"end tag of another scalar", FNDataFromText(plist("<string>a</key>")), "mismatched tag"},
        {"duplicate attribute", FNDataFromText("<plist version=\"1\" version=\"2\"><true/></plist>"),
         "duplicate attribute"},
        {"attribute without quotes", FNDataFromText("<plist version=1><true/></plist>"), "invalid token"},
        {"text before the root", FNDataFromText("x<plist><true/></plist>"), "syntax error"},
        {"a second root", FNDataFromText(plist("<true/>") + "<plist><true/></plist>"), "junk after document element"},
        {"text after the root", FNDataFromText(plist("<true/>") + "x"), "junk after document element"},
        {"declaration not at the start", FNDataFromText("\n<?xml version=\"1.0\"?>" + plist("<true/>")),
         "declaration not at start"},
        {"other encoding", FNDataFromText("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><true/></plist>"),
         "encoding \"ISO-8859-1\" is not supported"},
        {"UTF-16", FNData{0xFF, 0xFE, '<', 0, 'p', 0}, "UTF-16"},
        {"CDATA with text in an array", FNDataFromText(plist("<array><![CDATA[x]]></array>")), "text outside a value"},
    };
}

} // namespace

// Corrupt and hostile binary files are refused with a reason, never read past, looped or blown up.
TEST(FNPropertyListHostile, BinaryInputsAreRefused)
{
    // Many cases are this file with one thing changed. If it did not read to begin with, they
    // would be refused for a fault of its own and prove nothing, so the test stops here.
    ASSERT_TRUE(FNPropertyListSerialization::propertyListWithData(validBinary().build()));
    for (const HostileCase& c : binaryCases()) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_EQ(FNPropertyListSerialization::propertyListWithData(c.data, nullptr, &error), std::nullopt) << c.name;
        // The checks do not stop the test, so one run reports every failing case, each with its
        // name and the message it got.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// A read refused inside its containers leaves nothing behind for the next: the same objects, now
// a good file, read.
TEST(FNPropertyListHostile, ARefusedCycleLeavesTheNextReadAlone)
{
    // Object 0 holds object 2, which holds object 0 again. The valid file read afterwards also has
    // containers at numbers 0 and 2, so if the reader kept any record of being inside those
    // objects after the refusal, the good file would be taken for a cycle as well.
    FNBinaryPropertyListBuilder cycle;
    cycle.add({0xD1, 1, 2}).add({0x51, 'k'}).add({0xD1, 1, 0});
    std::string error;
    EXPECT_FALSE(FNPropertyListSerialization::propertyListWithData(cycle.build(), nullptr, &error));
    EXPECT_NE(error.find("contains itself"), std::string::npos) << error;
    const std::optional<FNValue> read = FNPropertyListSerialization::propertyListWithData(validBinary().build());
    ASSERT_TRUE(read);
    // Comparing the whole value, and not just that something was read, also catches a read that
    // succeeds with parts missing.
    EXPECT_EQ(*read, FNValue::dictionary({{"k", FNValue::array({"v", 1})}}));
}

// Malformed and hostile XML is refused with a reason; no entity but the predefined ones expands.
TEST(FNPropertyListHostile, XMLInputsAreRefused)
{
    for (const HostileCase& c : xmlCases()) {
        std::string error;
        EXPECT_EQ(FNPropertyListSerialization::propertyListWithData(c.data, nullptr, &error), std::nullopt) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Nesting right at the limit still reads, in both forms.
TEST(FNPropertyListHostile, NestingAtTheLimitReads)
{
    // The limit counts containers: here 512 arrays hold a boolean one step further down, and that
    // still reads. The 513 on the next line is the smallest depth refused, so the pair fixes the
    // limit exactly.
    EXPECT_TRUE(FNPropertyListSerialization::propertyListWithData(deeplyNestedBinary(512)));
    EXPECT_FALSE(FNPropertyListSerialization::propertyListWithData(deeplyNestedBinary(513)));
    // In XML the innermost array is empty, so 512 is again the number of containers, and both
    // forms share one limit.
    EXPECT_TRUE(FNPropertyListSerialization::propertyListWithData(
        FNDataFromText(plist(repeated("<array>", 512) + repeated("</array>", 512)))));
    EXPECT_FALSE(FNPropertyListSerialization::propertyListWithData(
        FNDataFromText(plist(repeated("<array>", 513) + repeated("</array>", 513)))));
    // Sharing one object from many places is fine while the whole stays small.
    EXPECT_TRUE(FNPropertyListSerialization::propertyListWithData(exponentialBinary(10)));
    // The same shape with 2,000,000 references is among the refused cases, so it is the expanded
    // size that decides, not the sharing.
    std::optional<FNValue> shared = FNPropertyListSerialization::propertyListWithData(sharingBinary(5000, {0xD0}));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->count(), 5000u);
}

// An empty container holds no block of its own, so a file of nothing else stays well inside what
// its size allows, in both forms, while one that shares a single empty container from everywhere
// is still refused (above).
// A short container read once and shared after is charged at every reference as a copy would
// be: references that fit the budget as flags do not as the copies they stand for.
TEST(FNPropertyListHostile, SharedContainersCostWhatTheirCopiesWould)
{
    // Shows that 40,000 references to a plain true are within the budget. Without this, the
    // refusals below could be due to the number of references alone.
    ASSERT_TRUE(FNPropertyListSerialization::propertyListWithData(sharingBinary(40'000, {0x09})));
    // Both files have the same number of references as the one above; only the shared object
    // differs. Copied out, the array stands for two values at each reference, itself and its
    // string, and the dictionary for three, since object 2 serves as both its key and its value.
    for (const FNData& data : {sharingBinary(40'000, {0xA1, 2}, {0x51, 'a'}), sharingBinary(40'000, {0xD1, 2, 2}, {0x51, 'a'})}) {
        std::string error;
        EXPECT_FALSE(FNPropertyListSerialization::propertyListWithData(data, nullptr, &error));
        EXPECT_NE(error.find("expand"), std::string::npos) << error;
    }
}

TEST(FNPropertyListHostile, EmptyContainersCostOnlyTheirSlots)
{
    // Here each empty container is written out in full, at seven or eight bytes of text, so the
    // file grows along with what it stands for. The refused binary files spend a single byte on
    // each reference to a shared one.
    for (const char* empty : {"<dict/>", "<array/>"}) {
        std::optional<FNValue> read = FNPropertyListSerialization::propertyListWithData(
            FNDataFromText(plist("<array>" + repeated(empty, 300'000) + "</array>")));
        ASSERT_TRUE(read) << empty;
        EXPECT_EQ(read->count(), 300'000u);
        // Looks at the last item to make sure that the far end of the array was filled with empty
        // containers too.
        EXPECT_EQ((*read)[299'999].count(), 0u);
    }
}

