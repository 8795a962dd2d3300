// Main of the in-process unit tests: the runtime is started before any test runs.
#include <gtest/gtest.h>

#include "testkit/Runtime.hh"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testkit::start_runtime(argv[0]);
  const int rc = RUN_ALL_TESTS();
  testkit::finish_runtime(rc == 0);
  return rc;
}
