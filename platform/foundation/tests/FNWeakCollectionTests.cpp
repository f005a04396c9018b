#include "foundation/FNWeakCollection.h"

#include <gtest/gtest.h>

namespace {

class Member : public FNObject {
public:
    explicit Member(int tag) : tag(tag) {}
    const int tag;
};

class FNWeakCollectionTest : public testing::Test {
protected:
    std::vector<int> tags() const
    {
        std::vector<int> result;
        for (const auto& member : collection.allObjects())
            result.push_back(member->tag);
        return result;
    }

    FNWeakCollection<Member> collection;
    std::shared_ptr<Member> one = std::make_shared<Member>(1), two = std::make_shared<Member>(2),
                            three = std::make_shared<Member>(3);
};

} // namespace

// Members keep insertion order, appear once, and dead ones are skipped and no longer counted.
TEST_F(FNWeakCollectionTest, SkipsDeadMembersAndKeepsOrder)
{
    for (const auto& member : {one, two, three, one, std::shared_ptr<Member>()})
        collection.add(member);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 3}));

    two.reset();
    EXPECT_EQ(tags(), (std::vector<int>{1, 3}));
    EXPECT_EQ(collection.count(), 2u);

    // A new object that may reuse the dead one's address is a new member, at the end.
    auto four = std::make_shared<Member>(4);
    collection.add(four);
    collection.remove(one);
    EXPECT_EQ(tags(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(collection.contains(four));
    EXPECT_FALSE(collection.contains(one));
}

// A member may remove another member or add a new one while the collection is iterated: the
// iteration runs over the members of the moment it started.
TEST_F(FNWeakCollectionTest, IterationRunsOverASnapshot)
{
    collection.add(one);
    collection.add(two);
    std::vector<int> visited;
    collection.forEach([&](const std::shared_ptr<Member>& member) {
        visited.push_back(member->tag);
        collection.remove(two);
        collection.add(three);
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));
    EXPECT_EQ(tags(), (std::vector<int>{1, 3}));
}
