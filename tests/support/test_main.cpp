// The main of every test program: each test runs in a kernel of its own,
// made before the test's fixture and destroyed after it, so no state of one
// test reaches the next and no test resets anything by hand.
#include <gtest/gtest.h>

#include <memory>

#include "kernel/kernel.h"

namespace {

class KernelPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { kernel_ = std::make_unique<vorda::Kernel>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { kernel_.reset(); }

 private:
  std::unique_ptr<vorda::Kernel> kernel_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new KernelPerTest);
  return RUN_ALL_TESTS();
}
