/*
 * Checks placeholders made for a given icon and the two shared ones through their identifiers,
 * kind flags and referenced icon. The grabbed placeholder is reached through static calls, so the
 * test that sets its icon also clears it before ending.
 */
#include "iconmodel/HTPlaceholderIcon.h"

#include "HTIconTestSupport.h"

#include "foundation/FNAssert.h"

#include <gtest/gtest.h>

// Per-icon placeholders share the icon's identifier text but are distinct and neither shared kind.
TEST_F(HTIconTestCase, PlaceholdersForIcons)
{
    auto leaf = HTLeafIcon::withLeafIdentifierApplicationBundleID("a.b", "a.b");
    auto one = HTPlaceholderIcon::placeholderForIcon(leaf);
    auto two = HTPlaceholderIcon::placeholderForIcon(leaf);
    EXPECT_EQ(one->nodeIdentifier(), HTIconNodeIdentifier("Placeholder: a.b"));
    // Equal identifiers on two separate objects mean that a node identifier alone cannot tell
    // these placeholders apart.
    EXPECT_EQ(one->nodeIdentifier(), two->nodeIdentifier());
    EXPECT_NE(one, two);
    EXPECT_EQ(one->referencedIcon(), leaf);
    EXPECT_FALSE(one->isGrabbedIconPlaceholder());
    EXPECT_FALSE(one->isEmptyPlaceholder());
    EXPECT_TRUE(one->isPlaceholder());
    EXPECT_EQ(one->automationID(), "BTN DestinationHole");

    auto plain = std::make_shared<HTIcon>();
    // An icon without a leaf identifier is named by its class and a hexadecimal part that is not
    // fixed, so only the start is compared: rfind from position 0 can match nowhere but there.
    EXPECT_EQ(HTPlaceholderIcon::placeholderNodeIdentifierForIcon(plain).rfind("Placeholder: HTIcon-0x", 0), 0u);
    EXPECT_THROW(HTPlaceholderIcon::placeholderForIcon(nullptr), FNInternalInconsistencyException);
}

// The shared placeholders: the grabbed one follows the dragged icon, also to none; none keeps images.
TEST_F(HTIconTestCase, SharedPlaceholders)
{
    const auto& grabbed = HTPlaceholderIcon::grabbedIconPlaceholder();
    EXPECT_EQ(grabbed->nodeIdentifier(), HTIconNodeIdentifier("Placeholder: Grabbed"));
    auto dragged = HTLeafIcon::withLeafIdentifierApplicationBundleID("x", "x");
    HTPlaceholderIcon::setGrabbedIcon(dragged);
    // The reference was taken before the icon was set, so the shared object itself must change.
    EXPECT_EQ(grabbed->referencedIcon(), dragged);
    HTPlaceholderIcon::setGrabbedIcon(nullptr);
    EXPECT_FALSE(grabbed->referencedIcon());
    EXPECT_TRUE(grabbed->isGrabbedIconPlaceholder());

    const auto& empty = HTPlaceholderIcon::emptyPlaceholder();
    EXPECT_EQ(empty, HTPlaceholderIcon::emptyPlaceholder());
    EXPECT_EQ(empty->nodeIdentifier(), HTIconNodeIdentifier("Placeholder: Empty"));
    EXPECT_TRUE(empty->isEmptyPlaceholder());
    EXPECT_EQ(empty->automationID(), "BTN ");
    EXPECT_TRUE(empty->getIconImage(2));
    // Format 2 is one that a plain icon caches after the same call.
    EXPECT_FALSE(empty->getCachedIconImage(2));
}
