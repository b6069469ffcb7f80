// A host for work nobody watches (fuzz targets, background measurements): shows nothing, gives the default
// answers, replaces nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Host.h"

class QuietHost : public Host {
 public:
  explicit QuietHost(uint64_t clock = 1) : clock_(clock) {}
  void ShowMessage(const std::string&) override {}
  int Ask(const std::string&, const std::string&, int defaultIndex) override { return defaultIndex; }
  void ShowProgress(const std::string&) override {}
  uint64_t Clock() override { return clock_; }
  bool ConfirmReplace(const std::string&) override { return false; }
  bool DisposeReplaced(const std::string&) override { return false; }

 private:
  uint64_t clock_;
};
