/*
 * Runs at most one measuring thread at a time. Measure packs copies of its inputs into a job,
 * which starts at once or takes the single waiting place; finished joins the thread and starts the
 * waiting job. Measured goes out only when nothing waits, so a burst of requests ends in one
 * result.
 */
#include "SharesMeter.h"

#include "generator/MapGenerator.h"
#include "platform/QuietHost.h"

struct SharesMeter::Job {
  std::unique_ptr<MapGenerator> scratch;
  GeneratorSettings settings;
  RatioTable table;
  LayoutShares shares;
};

SharesMeter::SharesMeter(QObject* parent) : QObject(parent) {}

SharesMeter::~SharesMeter() {
  Stop();
}

void SharesMeter::Measure(const MapGenerator& generator, const GeneratorSettings& settings,
                          const RatioTable& table) {
  auto job = std::make_shared<Job>();
  job->scratch = generator.LayoutCopy();
  job->settings = settings;
  job->table = table;
  if (thread_) {
    waiting_ = std::move(job);
    return;
  }
  start(std::move(job));
}

void SharesMeter::start(std::shared_ptr<Job> job) {
  running_ = job;
  // The thread sees only its own job: the copy, the settings and the table are its alone.
  thread_ = QThread::create([job] {
    QuietHost host;
    job->shares = MeasureCompiledShares(*job->scratch, job->settings, job->table, host);
    job->scratch.reset();
  });
  connect(thread_, &QThread::finished, this, &SharesMeter::finished);
  thread_->start(QThread::LowPriority);
}

void SharesMeter::finished() {
  // A call queued before Stop can still arrive after it; with thread_ already null there is
  // nothing to join.
  if (!thread_) return;
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  const LayoutShares shares = running_->shares;
  running_.reset();
  // The move empties waiting_, so the job runs once, and the outdated shares are not announced.
  if (waiting_) return start(std::move(waiting_));
  emit Measured(shares);
}

void SharesMeter::Stop() {
  waiting_.reset();
  if (!thread_) return;
  disconnect(thread_, nullptr, this, nullptr);
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  running_.reset();
}
