/*
 * Checks the case-blind ASCII comparison and its hash together, because a hashed table finds a key
 * only if texts that compare equal also hash alike. One test sweeps byte values, places and
 * lengths against a plain byte-by-byte reference; the other takes fixed pairs.
 */
#include "foundation/FNString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sizes are compared first, so b[at] stays in range in the loop.
bool equalByteByByte(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t at = 0; at < a.size(); ++at)
        if (FNLowercasedASCIICharacter(a[at]) != FNLowercasedASCIICharacter(b[at]))
            return false;
    return true;
}

} // namespace

// Every byte value at every place of texts around the eight-byte steps compares as its
// lower-cased character does, and texts equal without regard to case hash alike.
TEST(FNStringCase, EveryByteComparesAndHashesAsItsLowerCase)
{
    const FNCaseInsensitiveASCIIHash hash;
    for (std::size_t length = 1; length <= 17; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string text(length, 'q');
                text[at] = static_cast<char>(value);
                const char lowered = FNLowercasedASCIICharacter(text[at]);
                // Flipping 0x20 turns 'A' (0x41) into 'a', which must match, but '@' (0x40) into
                // '`' (0x60), which must not; flipping 0x80 gives a byte that differs only in its
                // top bit.
                for (int other : {value, int(static_cast<unsigned char>(lowered)), value ^ 0x20, value ^ 0x80}) {
                    std::string compared = text;
                    compared[at] = static_cast<char>(other);
                    const bool expected = equalByteByByte(text, compared);
                    ASSERT_EQ(FNEqualIgnoringASCIICase(text, compared), expected)
                        << "length " << length << " at " << at << " bytes " << value << ", " << other;
                    // Unequal texts may share a hash, so only equal ones are held to it.
                    if (expected) {
                        ASSERT_EQ(hash(text), hash(compared)) << "length " << length << " at " << at << " byte " << value;
                    }
                }
            }
        }
    }
}

TEST(FNStringCase, LengthsAndIdentifiers)
{
    const FNCaseInsensitiveASCIIHash hash;
    struct Case {
        std::string a, b;
        bool equal;
    };
    // The explicit length 4 keeps the bytes after the embedded null, where a bare literal would
    // end at "ab". The last pair differs by 0x20 in a byte above 0x7F, which is no ASCII letter.
    const Case cases[] = {
        {"", "", true},
        {"com.varnel.notes", "COM.Varnel.Notes", true},
        {"com.varnel.notes", "com.varnel.note", false},
        {"com.varnel.notes", "com.varnel.notez", false},
        {"com.varnel.Maps", "com.varnel.maps", true},
        {"a", "", false},
        {std::string("ab\0c", 4), std::string("AB\0C", 4), true},
        {std::string("ab\0c", 4), "ab", false},
        {"@[`{", "`{@[", false},
        {"\xC3\x89T\xC3\xA9", "\xC3\x89t\xC3\xA9", true},
        {"\xC3\x89", "\xC3\xA9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FNEqualIgnoringASCIICase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        if (c.equal) {
            EXPECT_EQ(hash(c.a), hash(c.b)) << c.a;
        }
    }
    // Texts of other lengths or letters spread over the table rather than meeting.
    EXPECT_NE(hash("com.varnel.notes"), hash("com.varnel.maps"));
    // A lone null byte must still count towards the hash.
    EXPECT_NE(hash(""), hash(std::string(1, '\0')));
}
