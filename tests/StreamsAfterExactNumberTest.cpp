// ExactNumber.h first and the standard streams after it: <iostream> must
// still declare them (a header that defined the C++ library's own include
// guard once left them out, and this file did not compile).
#include "ExactNumber.h"
// clang-format off: the order is what is tested
#include <iostream>
// clang-format on
#include <gtest/gtest.h>

namespace {

TEST(ExactNumberHeader, TheStandardStreamsAreThereAfterIt) {
  std::cout << core::ExactText(core::Rational(1, 3)) << std::flush;
  EXPECT_TRUE(std::cout.good());
}

}  // namespace
