#include "Interrupts.h"

#include <pthread.h>

#include <csignal>

namespace {

// A signal handler can only reach a flag of this kind, so it is the one piece of process-wide
// state here.
volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void onInterrupt(int signal) {
  interruptSignal = signal;
}

sigset_t interruptSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

InterruptGuard::InterruptGuard() {
  interruptSignal = 0;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &oldInt_);
  sigaction(SIGTERM, &action, &oldTerm_);
}

InterruptGuard::~InterruptGuard() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
  // Writes after the guarded work (in the same process) are not stopped by its interrupt.
  interruptSignal = 0;
}

int InterruptSignal() {
  return interruptSignal;
}

HeldSignals::HeldSignals() {
  const sigset_t set = interruptSet();
  pthread_sigmask(SIG_BLOCK, &set, &old_);
}

HeldSignals::~HeldSignals() {
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}
