/*
 * Runs child processes with their standard output on pipes and gathers it in one poll loop. Run
 * fills free places through Spawn, reads the pipes that have something, and on end of file closes
 * the pipe, calls Reap for the exit code and frees the place. Each Child keeps its command's
 * index, so results stay in command order whichever child ends first.
 */
#include "tools/levelcheck/WorkerPool.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace levelcheck {

namespace {

struct Child {
  size_t index = 0;
  pid_t pid = -1;
  int fd = -1;
};

// The child's stdout goes into a pipe; its stderr stays the checker's.
bool Spawn(const std::vector<std::string>& command, Child& child) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const int rc = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end: while it stayed open, read would never report end of
  // file and Run would wait forever.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  child.fd = fds[0];
  return true;
}

int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

WorkerPool::WorkerPool(int jobs) : jobs_(std::max(1, jobs)) {}

std::vector<WorkerResult> WorkerPool::Run(const std::vector<std::vector<std::string>>& commands) {
  std::vector<WorkerResult> results(commands.size());
  std::vector<Child> running;
  size_t next = 0;
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && static_cast<int>(running.size()) < jobs_) {
      Child child;
      child.index = next;
      if (Spawn(commands[next], child)) running.push_back(child);
      else results[next].output = "could not start " + commands[next][0] + "\n";
      ++next;
    }
    // Reached with nothing running when the last starts failed; poll without descriptors and
    // without a timeout would never return.
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    // Goes backwards because erase shifts later entries down: running[i] and fds[i] still match
    // for the indexes left to visit.
    for (size_t i = running.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = read(running[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        results[running[i].index].output.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      close(running[i].fd);
      results[running[i].index].exitCode = Reap(running[i].pid);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return results;
}

}  // namespace levelcheck
