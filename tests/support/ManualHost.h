#pragma once
// A host for tests that drive posted work by hand.
#include <string>

#include "platform/Host.h"

namespace test_support {

// Runs no frames of its own: what workers post runs when the test calls RunPosted().
class ManualHost : public platform::Host {
 public:
  int Run(platform::Application&) override { return 0; }
  bool SaveScreenshot(const std::string&) override { return false; }
  void SetKeepAwake(bool) override {}
  bool IsHeadless() const override { return true; }
  double RealtimeSinceStartup() const override { return 0; }
};

}  // namespace test_support
