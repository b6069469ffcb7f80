// Ctrl-C and SIGTERM as a request to stop: while a guard is alive the two signals only set a
// flag, which long work polls (the compile's progress steps, every piece an AtomicFileWriter
// writes), so that the work ends with its temporary files removed and nothing half written.
#pragma once

#include <signal.h>

// Installs the handlers for the guard's life and puts the previous ones back.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// The signal that asked to stop while a guard is alive (SIGINT, SIGTERM), or 0.
int InterruptSignal();

// Holds the two signals back for a few steps that must happen all or not at all (putting a
// set of finished files in place); one that came meanwhile is delivered when the scope ends.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t old_;
};
