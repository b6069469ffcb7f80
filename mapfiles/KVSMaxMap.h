// The M.A.X. map model and its files (placeholder until it is built).
#pragma once

class MaxMap {
 public:
  virtual ~MaxMap() = default;
};
