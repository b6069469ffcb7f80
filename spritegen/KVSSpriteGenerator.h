// The coast sprite generator (placeholder until it is built).
#pragma once

class TSprGenerator {
 public:
  virtual ~TSprGenerator() = default;
};
