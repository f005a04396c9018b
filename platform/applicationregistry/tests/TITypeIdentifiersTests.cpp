#include "applicationregistry/TITypeIdentifiers.h"

#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

namespace {

struct TagCase {
    const char* name;
    const char* tagClass;
    std::string tag;
    std::optional<std::string> conformingTo;
    const char* identifier;
};

class TITypeIdentifierTest : public testing::TestWithParam<TagCase> {};

// Declared tags find their type whatever their case; others get a dynamic identifier that keeps
// nothing of the tag but letters and digits, so it cannot reach outside an address it is put in.
TEST_P(TITypeIdentifierTest, PreferredIdentifierForTag)
{
    const TagCase& c = GetParam();
    EXPECT_EQ(TITypeCreatePreferredIdentifierForTag(c.tagClass, c.tag, c.conformingTo), c.identifier);
}

INSTANTIATE_TEST_SUITE_P(Tags, TITypeIdentifierTest,
    testing::Values(
        TagCase{"Extension", kTITagClassFilenameExtension, "jpg", std::nullopt, "com.varnel.jpeg"},
        TagCase{"ExtensionInUpperCase", kTITagClassFilenameExtension, "PDF", std::nullopt, "com.varnel.portable-document"},
        TagCase{"MIMEType", kTITagClassMIMEType, "text/plain", std::nullopt, "com.varnel.plain-text"},
        TagCase{"ConformingToItsParent", kTITagClassFilenameExtension, "png", "com.varnel.image", "com.varnel.png"},
        TagCase{"NotConformingIsDynamic", kTITagClassFilenameExtension, "png", "com.varnel.text", "dyn.ext.png"},
        TagCase{"UnknownExtension", kTITagClassFilenameExtension, "Pages", std::nullopt, "dyn.ext.pages"},
        TagCase{"HostileExtension", kTITagClassFilenameExtension, "x&uti=y#z", std::nullopt, "dyn.ext.x-26uti-3dy-23z"},
        TagCase{"NoExtension", kTITagClassFilenameExtension, "", std::nullopt, "dyn.ext."},
        TagCase{"UnknownTagClass", "tag.colour", "jpg", std::nullopt, "dyn.ext.jpg"}),
    TSParamName());

// Conformance follows the declared parents, and everything is data.
TEST(TITypeConformance, FollowsDeclaredParents)
{
    EXPECT_TRUE(TITypeConformsTo("com.varnel.html", "com.varnel.text"));
    EXPECT_TRUE(TITypeConformsTo("com.varnel.html", "com.varnel.data"));
    EXPECT_TRUE(TITypeConformsTo("dyn.ext.pages", "com.varnel.data"));
    EXPECT_FALSE(TITypeConformsTo("com.varnel.text", "com.varnel.html"));
    EXPECT_FALSE(TITypeConformsTo("com.varnel.jpeg", "com.varnel.text"));
}

} // namespace
