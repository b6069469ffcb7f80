// The map generator context (placeholder until it is built).
#pragma once

class TMapGenerator {
 public:
  virtual ~TMapGenerator() = default;
};
