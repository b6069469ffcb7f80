// Whole compilations: results, progress, stop, hand-over and the compile command.
#include <gtest/gtest.h>

#include <chrono>

#include "CompileFixture.h"

TEST(Compile, DefaultStripesMakeAMap) {
  CompileFixture f;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(f.Compile(GeneratorSettings{}), CompileResult::Compiled);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("tiles %d cache %d seconds %.2f\n", f.g().MapTilesHigh() + 1, f.g().CacheHigh() + 1, s);
  EXPECT_GT(f.g().MapTilesHigh(), 10);
}
