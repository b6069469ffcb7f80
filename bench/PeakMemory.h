// The process's peak resident memory over a stretch of a benchmark: Linux resets the peak when
// "5" is written to /proc/self/clear_refs and reports it as VmHWM in /proc/self/status. Where
// the reset is not allowed the figure counts from the start of the process (still an upper bound).
#pragma once

#include <fstream>
#include <string>

inline void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

inline double PeakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kib = 0;
      status >> kib;
      return kib / 1024.0;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}
