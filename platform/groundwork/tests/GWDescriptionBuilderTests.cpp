#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWDescriptionProviding.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Plain : public FNObject {
public:
    std::string description() const override { return "<plain>"; }
};

// A describing object with a flag, a partner and children, as the shell's objects describe themselves.
class Node : public FNObject, public GWDescriptionProviding {
public:
    explicit Node(std::string name, bool flag = false) : name_(std::move(name)), flag_(flag) {}

    std::shared_ptr<Node> partner;
    std::vector<std::shared_ptr<Node>> children;

    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override
    {
        auto builder = GWDescriptionBuilder::builderWithObject(this);
        builder->appendString(name_, "name");
        return builder;
    }
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override
    {
        auto builder = succinctDescriptionBuilder();
        builder->appendBodySectionWithName("", prefix, [&] {
            builder->appendBoolIfYes(flag_, "flag");
            builder->appendObject(partner, "partner", true);
            builder->appendArraySection(children, "children", true);
        });
        return builder;
    }
    std::string description() const override { return descriptionWithMultilinePrefix(""); }

private:
    std::string name_;
    bool flag_;
};

std::string head(const FNObject& object)
{
    return FNFormat("<%s: %p", object.className(), static_cast<const void*>(&object));
}

} // namespace

// Every kind of proem entry, including how nothing is shown or left out.
TEST(GWDescriptionBuilder, ProemEntries)
{
    Plain plain;
    Node node("n", true);
    struct Case {
        std::function<void(GWDescriptionBuilder&)> append;
        std::string expected;
    };
    const Case cases[] = {
        {[](auto& b) { b.appendString("x", "name"); }, "; name = x"},
        {[](auto& b) { b.appendString("plain text"); }, "; plain text"},
        {[](auto& b) { b.appendInt(-3, "i").appendInteger(-4, "j"); }, "; i = -3; j = -4"},
        {[](auto& b) { b.appendUnsignedInteger(18446744073709551615ull, "u"); }, "; u = 18446744073709551615"},
        {[](auto& b) { b.appendBool(true, "a").appendBool(false, "b"); }, "; a = YES; b = NO"},
        {[](auto& b) { b.appendBoolIfYes(false, "a").appendBoolIfYes(true, "b"); }, "; b = YES"},
        {[](auto& b) { b.appendDouble(1.23456, "d", 2).appendDouble(0.5, "e"); }, "; d = 1.23; e = 0.5"},
        {[](auto& b) { b.appendPointer(nullptr, "p").appendPointer(nullptr, "q", true); }, "; p = (null)"},
        {[](auto& b) { b.appendObject(nullptr, "o").appendObject(nullptr, "skipped", true); }, "; o = (null)"},
        {[&](auto& b) { b.appendObject(&plain, "plain"); }, "; plain = <plain>"},
        // A describing object shows its succinct form on one line.
        {[&](auto& b) { b.appendObject(&node, "node"); }, "; node = " + head(node) + "; name = n>"},
        {[](auto& b) { b.appendValue(FNValue(), "v").appendValue(FNValue(), "skipped", true); }, "; v = (null)"},
        {[](auto& b) { b.appendValue("text", "s").appendValue(7, "n"); }, "; s = text; n = 7"},
    };
    for (const Case& c : cases) {
        Plain subject;
        auto builder = GWDescriptionBuilder::builderWithObject(&subject);
        c.append(*builder);
        EXPECT_EQ(builder->build(), head(subject) + c.expected + ">") << c.expected;
    }
}

// Nested describing objects indent one tab per level and close at the level they opened.
TEST(GWDescriptionBuilder, MultilineNesting)
{
    auto root = std::make_shared<Node>("root", true);
    root->partner = std::make_shared<Node>("partner", true);
    auto child = std::make_shared<Node>("child", true);
    child->children = {std::make_shared<Node>("grandchild")};
    root->children = {child};

    const std::string expected = head(*root) + "; name = root> {\n"
                                 "\tflag = YES;\n"
                                 "\tpartner = " + head(*root->partner) + "; name = partner> {\n"
                                 "\t\tflag = YES;\n"
                                 "\t};\n"
                                 "\tchildren = (\n"
                                 "\t\t" + head(*child) + "; name = child> {\n"
                                 "\t\t\tflag = YES;\n"
                                 "\t\t\tchildren = (\n"
                                 "\t\t\t\t" + head(*child->children[0]) + "; name = grandchild>;\n"
                                 "\t\t\t);\n"
                                 "\t\t};\n"
                                 "\t);\n"
                                 "}";
    EXPECT_EQ(root->description(), expected);
    // A prefix begins every line after the first, the closing one included.
    EXPECT_EQ(root->partner->descriptionWithMultilinePrefix("  "),
              head(*root->partner) + "; name = partner> {\n  \tflag = YES;\n  }");
    EXPECT_EQ(root->succinctDescription(), head(*root) + "; name = root>");
}

// Named sections nest their entries a level deeper; empty sections collapse or are skipped.
TEST(GWDescriptionBuilder, SectionsAndEmptySections)
{
    Plain subject;
    auto builder = GWDescriptionBuilder::builderWithObject(&subject);
    builder->appendString("x", "proem");
    builder->appendBodySectionWithName("outer", [&] {
        builder->appendInt(1, "one");
        builder->appendBodySectionWithName("empty", [] {});
        builder->appendDictionarySection(FNValue::Dictionary{{"b", 2}, {"a", "text"}}, "dictionary");
    });
    builder->appendArraySection({}, "noItems");
    builder->appendArraySection({}, "skipped", true);
    builder->appendDictionarySection({}, "alsoSkipped", true);
    builder->appendString("last", "tail");
    EXPECT_EQ(builder->build(), head(subject) + "; proem = x; tail = last> {\n"
                                                "\touter = {\n"
                                                "\t\tone = 1;\n"
                                                "\t\tempty = {};\n"
                                                "\t\tdictionary = {\n"
                                                "\t\t\ta = text;\n"
                                                "\t\t\tb = 2;\n"
                                                "\t\t};\n"
                                                "\t};\n"
                                                "\tnoItems = ();\n"
                                                "}");
}

// The class operations: class and address whatever the object says, and the succinct form when there is one.
TEST(GWDescriptionBuilder, DescriptionsForObjects)
{
    Plain plain;
    Node node("n", true);
    EXPECT_EQ(GWDescriptionBuilder::descriptionForObject(&plain), head(plain) + ">");
    EXPECT_EQ(GWDescriptionBuilder::descriptionForObject(nullptr), "(null)");
    EXPECT_EQ(GWDescriptionBuilder::succinctDescriptionForObject(&plain), "<plain>");
    EXPECT_EQ(GWDescriptionBuilder::succinctDescriptionForObject(&node), head(node) + "; name = n>");
}

// A describing object may keep its builder: describing it gives the same text every time.
TEST(GWDescriptionBuilder, KeptBuilderIsNotUsedUp)
{
    class Keeper : public FNObject, public GWDescriptionProviding {
    public:
        std::shared_ptr<GWDescriptionBuilder> kept = GWDescriptionBuilder::builderWithObject(this);
        std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override { return kept; }
        std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string&) const override
        {
            return kept;
        }
    };
    Keeper keeper;
    keeper.kept->appendString("x", "name");
    const std::string expected = head(keeper) + "; name = x>";
    EXPECT_EQ(keeper.succinctDescription(), expected);
    EXPECT_EQ(keeper.descriptionWithMultilinePrefix(""), expected);
    EXPECT_EQ(keeper.kept->build(), expected);
}
