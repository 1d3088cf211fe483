#include <gtest/gtest.h>

#include "stdlib/Reflection.h"
#include "stdlib/Xml/Stream.h"

TEST(Smoke, Builds)
{
    auto* s = new Harbor::StdLib::Xml::Stream(L"Application");
    EXPECT_EQ(0u, s->Release());
}
