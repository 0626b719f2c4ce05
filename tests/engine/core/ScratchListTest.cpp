#include <gtest/gtest.h>

#include "engine/core/ScratchList.h"

using engine::ScratchList;

namespace {

// A walk inside a walk gets its own list; each depth finds its list empty but with its capacity.
TEST(ScratchListTest, NestedWalksGetTheirOwnListsAndKeepTheirCapacity) {
    const int* outerData = nullptr;
    {
        ScratchList<int> outer;
        outer.get().assign(100, 1);
        outerData = outer.get().data();
        {
            ScratchList<int> inner;
            EXPECT_TRUE(inner.get().empty());
            inner.get().push_back(2);
            EXPECT_NE(&inner.get(), &outer.get());
        }
        EXPECT_EQ(outer.get().size(), 100u) << "the inner walk left the outer list alone";
    }
    ScratchList<int> again;
    EXPECT_TRUE(again.get().empty());
    EXPECT_GE(again.get().capacity(), 100u);
    EXPECT_EQ(again.get().data(), outerData) << "the same memory, not a new allocation";
}

}  // namespace
