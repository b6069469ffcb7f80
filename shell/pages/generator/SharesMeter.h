// Measures the land, water and coast shares of the map a compile would make, on a thread of its
// own: the layout at the compile's scale takes too long for the window to wait for it.
#pragma once

#include <QObject>
#include <QThread>
#include <memory>

#include "common/RandomSources.h"
#include "generator/GeneratorSettings.h"
#include "generator/LayoutShares.h"

class MapGenerator;

class SharesMeter : public QObject {
  Q_OBJECT
 public:
  explicit SharesMeter(QObject* parent = nullptr);
  ~SharesMeter() override;

  // Measures a copy of the generator's layout inputs with these settings; a request made while
  // one runs replaces any other waiting one, so only the latest is measured after it.
  void Measure(const MapGenerator& generator, const GeneratorSettings& settings, const RatioTable& table);
  // Waits for a running measurement and forgets the waiting one.
  void Stop();
  bool Running() const { return thread_ != nullptr; }

 signals:
  void Measured(LayoutShares shares);

 private:
  struct Job;
  void start(std::shared_ptr<Job> job);
  void finished();
  QThread* thread_ = nullptr;
  std::shared_ptr<Job> running_;
  std::shared_ptr<Job> waiting_;
};
