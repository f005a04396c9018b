#include "foundation/FNClassRegistry.h"

#include <gtest/gtest.h>

namespace {

class RegisteredThing : public FNObject {};

} // namespace

FN_REGISTER_CLASS(RegisteredThing)

// A registered class is made by its name, as its own kind; unknown names make nothing.
TEST(FNClassRegistry, MakesClassesByName)
{
    EXPECT_TRUE(FNClassRegistry::hasClass("RegisteredThing"));
    EXPECT_NE(FNInstantiateClassNamed<RegisteredThing>("RegisteredThing"), nullptr);
    EXPECT_EQ(FNClassRegistry::instantiate("NoSuchClass"), nullptr);
    EXPECT_EQ(FNInstantiateClassNamed<RegisteredThing>("NoSuchClass"), nullptr);
}

// Class names are remembered once worked out: each type keeps its own, however often and in
// whatever order they are asked for.
TEST(FNClassRegistry, ClassNamesStayTheirOwn)
{
    const RegisteredThing thing;
    const FNObject plain;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(thing.className(), "(anonymous namespace)::RegisteredThing");
        EXPECT_EQ(plain.className(), "FNObject");
        EXPECT_EQ(FNClassNameOfType(typeid(int)), "int");
        EXPECT_EQ(FNClassNameOfType(typeid(double)), "double");
    }
}
