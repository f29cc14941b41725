// Runs the padshelf binary as a child process for end-to-end tests: arguments as an argv array,
// output captured, a wall-clock limit after which the child is killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace padshelf_test {

struct RunResult {
  int status = -1;     // exit status, or -1 when killed or not started
  std::string output;  // stdout and stderr together
};

// The cache folder of the children of this test process; removed when the process ends.
inline const std::filesystem::path& ChildCacheFolder() {
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("padshelf-run-cache-" + std::to_string(::getpid()));
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// A child started by StartBinary; Finish waits for it and reads what it printed.
struct Child {
  pid_t pid = -1;  // -1 when it could not be started
  std::filesystem::path out;
};

// `env` adds NAME=VALUE entries to this process's environment for the child. Unless `env` names
// one, the child's cache folder is one of this test process's own under the temporary folder.
inline Child StartBinary(const std::string& binary, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}) {
  Child child;
  child.out = std::filesystem::temp_directory_path() /
              ("padshelf-run-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".log");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> all{binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings(env);
  envStrings.push_back("XDG_CACHE_HOME=" + ChildCacheFolder().string());
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) child.pid = pid;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Waits for the child to end; at the limit it is killed (SIGKILL) and its status is -1.
inline RunResult Finish(Child& child, std::chrono::milliseconds limit = std::chrono::seconds(120)) {
  RunResult result;
  if (child.pid > 0) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
      pid_t done = ::waitpid(child.pid, &status, WNOHANG);
      if (done == child.pid) {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    child.pid = -1;
  }
  std::ifstream in(child.out);
  std::ostringstream text;
  text << in.rdbuf();
  result.output = text.str();
  std::filesystem::remove(child.out);
  return result;
}

inline RunResult RunBinary(const std::string& binary, const std::vector<std::string>& args,
                           const std::vector<std::string>& env = {},
                           std::chrono::milliseconds limit = std::chrono::seconds(120)) {
  Child child = StartBinary(binary, args, env);
  return Finish(child, limit);
}

// Waits until the file exists or the child has ended; true when it exists.
inline bool WaitForFile(const Child& child, const std::filesystem::path& file,
                        std::chrono::milliseconds limit = std::chrono::seconds(120)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(file)) {
    siginfo_t ended{};  // looked at, not reaped: Finish still reads the status
    ::waitid(P_PID, static_cast<id_t>(child.pid), &ended, WEXITED | WNOHANG | WNOWAIT);
    if (std::chrono::steady_clock::now() > deadline || ended.si_pid != 0)
      return std::filesystem::exists(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// How many times `text` occurs in `output` (overlapping occurrences count).
inline int CountOccurrences(const std::string& output, const std::string& text) {
  int count = 0;
  for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
  return count;
}

}  // namespace padshelf_test
