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
