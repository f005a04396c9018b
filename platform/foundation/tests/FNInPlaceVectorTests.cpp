#include "foundation/FNInPlaceVector.h"

#include <gtest/gtest.h>

#include <memory>

// Past the elements it holds in place the vector goes on on the heap, every element kept in order.
TEST(FNInPlaceVector, GrowsPastWhatItHoldsInPlace)
{
    for (int count : {0, 3, 4, 5, 40}) {
        FNInPlaceVector<std::shared_ptr<int>, 4> values;
        for (int value = 0; value < count; ++value)
            values.push_back(std::make_shared<int>(value));
        ASSERT_EQ(values.size(), static_cast<std::size_t>(count));
        for (int value = 0; value < count; ++value)
            EXPECT_EQ(*values[static_cast<std::size_t>(value)], value) << count;
    }
}
