/*
 * Runs one child process per map with its stdout on a pipe, and builds the table from the JSON
 * they print. RunMapPack gives each MapRun its seed, keeps up to jobs of them going through start,
 * and polls the open pipes, while collect reads them and waits for the exit codes. Runs stay in
 * seed order whatever order they finish in, so the table and the returned exit code do not depend
 * on timing.
 */
#include "MapPack.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <thread>

#include "CliSupport.h"
#include "Json.h"
#include "TerminalHost.h"
#include "generator/GeneratorSettings.h"
#include "platform/Files.h"
#include "platform/Interrupts.h"

extern char** environ;

namespace {

struct MapRun {
  int seed = 0;
  pid_t pid = -1;
  // Also the mark of a running child: it is -1 before start and again once collect has seen the
  // end.
  int out = -1;  // the read end of its stdout
  std::string printed;
  int code = -1;
};

// The single run of one map: the pack's own options, then the ones that make it that map.
std::vector<std::string> runArguments(const MapPackRequest& request, int seed) {
  std::vector<std::string> args = {"generate"};
  // The added options go in front of a "--", since behind it they would no longer count as
  // options; without one, the second insert adds nothing.
  auto end = std::find(request.Arguments.begin(), request.Arguments.end(), "--");
  args.insert(args.end(), request.Arguments.begin(), end);
  for (const std::string& extra : {std::string("--count"), std::string("1"), std::string("--seed"),
                                   std::to_string(seed), std::string("--clock"), std::to_string(request.Clock),
                                   std::string("--json"), std::string("-q")})
    args.push_back(extra);
  args.insert(args.end(), end, request.Arguments.end());
  return args;
}

bool start(MapRun& run, const MapPackRequest& request, const std::string& program) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // The actions run in the order added, so stdout is already a copy of the write end when both
  // pipe ends are closed in the child.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<std::string> args = runArguments(request, run.seed);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int failed = posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the next spawn: while any copy of it is open, read
  // never reports the end of this run.
  close(fds[1]);
  if (failed) {
    close(fds[0]);
    return false;
  }
  run.out = fds[0];
  return true;
}

// Reads what a run printed; at its end waits for its exit code. False while it is running.
bool collect(MapRun& run) {
  char buffer[4096];
  const ssize_t n = read(run.out, buffer, sizeof buffer);
  if (n > 0) {
    run.printed.append(buffer, static_cast<size_t>(n));
    return false;
  }
  // An interrupted read is no end; the next poll brings the run back here.
  if (n < 0 && errno == EINTR) return false;
  close(run.out);
  run.out = -1;
  int status = 0;
  while (waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A run killed by a signal gets the shell's code, such as 143 for SIGTERM (15).
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

void printTable(CliContext& context, const std::vector<MapRun>& runs, bool json) {
  Json maps = Json::array();
  if (!json) context.out << "name\tseed\tcode\ttiles\tclock\n";
  for (const MapRun& run : runs) {
    // With exceptions off, output that is no JSON gives a discarded value, and the run is left out
    // of the table.
    const Json map = Json::parse(run.printed, nullptr, false);
    if (run.code != 0 || map.is_discarded()) continue;
    if (json)
      maps.push_back(map);
    else
      context.out << map["name"].get<std::string>() << "\t" << map["seed"] << "\t"
                  << map["code"].get<std::string>() << "\t" << map["tiles"] << "\t" << map["clock"] << "\n";
  }
  if (json) PrintJson(context.out, {{"maps", maps}});
}

}  // namespace

int RunMapPack(CliContext& context, const MapPackRequest& request) {
  const std::string program = ExecutableDir() + "shoreline-cli";
  const int jobs = request.Jobs > 0 ? request.Jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::vector<MapRun> runs(static_cast<size_t>(request.Count));
  // The offset from SeedIndexLow wraps modulo SeedIndexHigh, so the seed after SeedIndexLow +
  // SeedIndexHigh - 1 is SeedIndexLow again.
  for (int i = 0; i < request.Count; ++i)
    runs[i].seed = SeedIndexLow + (request.FirstSeed - SeedIndexLow + i) % SeedIndexHigh;
  size_t next = 0, done = 0;
  int running = 0;
  bool forwarded = false;
  while (done < runs.size()) {
    while (running < jobs && next < runs.size() && !InterruptSignal()) {
      if (!start(runs[next], request, program)) throw RejectedError("cannot run " + program, program);
      ++next;
      ++running;
    }
    if (InterruptSignal() && !forwarded) {
      // Ctrl-C reaches the runs from the terminal; SIGTERM is passed on.
      for (MapRun& run : runs)
        if (run.out >= 0) kill(run.pid, InterruptSignal());
      forwarded = true;
    }
    // Runs are left but none is going: as jobs is at least 1, only an interrupt leads here.
    if (running == 0) break;
    std::vector<pollfd> fds;
    std::vector<MapRun*> polled;
    for (MapRun& run : runs)
      if (run.out >= 0) {
        fds.push_back({run.out, POLLIN, 0});
        polled.push_back(&run);
      }
    // The 200 ms limit lets the loop notice an interrupt even while no run prints.
    if (poll(fds.data(), fds.size(), 200) <= 0) continue;
    for (size_t i = 0; i < fds.size(); ++i)
      if (fds[i].revents && collect(*polled[i])) {
        --running;
        ++done;
        context.host.ShowProgress("Maps " + std::to_string(done) + " of " + std::to_string(runs.size()));
      }
  }
  if (auto* terminal = dynamic_cast<TerminalHost*>(&context.host)) terminal->EndProgress();
  if (const int signal = InterruptSignal()) {
    context.err << "generate: stopped; the maps written so far stay\n";
    return 128 + signal;
  }
  printTable(context, runs, request.Json);
  for (const MapRun& run : runs)
    if (run.code != 0) return run.code;
  return ExitOk;
}
