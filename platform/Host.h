// What the libraries ask of a user interface. The desktop shell implements it with Qt, the
// CLI for a terminal, the tests with a recorder.
#pragma once

#include <cstdint>
#include <string>

class Host {
 public:
  virtual ~Host() = default;

  // A modal message box.
  virtual void ShowMessage(const std::string& text) = 0;
  // A question whose buttons are given as one "/"-separated text; returns the index chosen.
  virtual int Ask(const std::string& text, const std::string& buttons, int defaultIndex) = 0;
  // Shows a progress caption and lets the interface process pending events (and so set STOP).
  virtual void ShowProgress(const std::string& caption) = 0;
  // The high-resolution clock used to reseed SystemRandom.
  virtual uint64_t Clock() = 0;
  // Asks whether an existing file may be replaced by a move.
  virtual bool ConfirmReplace(const std::string& path) = 0;
  // Puts a file that is about to be replaced aside (trash, or a backup); false when it failed.
  virtual bool DisposeReplaced(const std::string& path) = 0;
};

// Splits a "/"-separated button text into its captions.
#include <vector>
std::vector<std::string> SplitButtons(const std::string& buttons);
