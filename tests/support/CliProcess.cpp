/*
 * Runs the shoreline-cli binary as a child process, either with stderr on a pipe and stdout in a
 * file, or wholly on a pseudo-terminal. The constructor forks and keeps the pipe's reading end;
 * the waiting methods share the stderr text gathered so far and the child's status. Wait comes
 * last, since it closes the pipe.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/Files.h"

CliProcess::CliProcess(const std::vector<std::string>& args, const std::string& outFile) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    close(fds[0]);
    std::vector<char*> argv;
    const std::string exe = BinDir() + "shoreline-cli";
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  // The parent must drop its own writing end, or read would not report end of file after the child
  // exits.
  close(fds[1]);
  err = fds[0];
}

bool CliProcess::WaitFor(const std::string& text) {
  char buffer[4096];
  while (errText.find(text) == std::string::npos) {
    const ssize_t n = read(err, buffer, sizeof buffer);
    if (n <= 0) return false;
    errText.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool CliProcess::WaitForFile(const std::string& folder, const std::string& mask) {
  for (int k = 0; k < 600000; ++k) {
    if (!ListFiles(folder, mask).empty()) return true;
    if (HasEnded()) return false;
    usleep(200);
  }
  return false;
}

bool CliProcess::HasEnded() {
  // A child can be reaped only once, so ended prevents a second waitpid and status keeps the
  // result for Wait.
  if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
  return ended;
}

int CliProcess::Wait() {
  // A text that is not expected to appear, so this drains stderr to its end and the child cannot
  // stall on a full pipe.
  WaitFor("\x01never");
  close(err);
  if (!ended) waitpid(pid, &status, 0);
  ended = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TerminalRun RunOnATerminal(const std::vector<std::string>& args) {
  const std::string exe = BinDir() + "shoreline-cli";
  TerminalRun run;
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  char buffer[4096];
  // On Linux the read fails, rather than returning 0, once the child's side is closed; either
  // result ends the loop.
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) run.text.append(buffer, static_cast<size_t>(n));
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}
