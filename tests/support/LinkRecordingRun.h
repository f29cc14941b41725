// A fixture for end-to-end runs whose opened links matter: a private data folder, a stand-in for
// xdg-open on the PATH that records every link it is given, a headless online run of a script, and
// the recorded links. Used by the catalogue and video end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace padshelf_test {

class LinkRecordingRun : public ::testing::Test {
 protected:
  // Script openings: a first start accepts the policy and opens the game catalogue; a later start
  // (the policy accepted) opens it from the menu.
  static constexpr const char* kFirstStartToCatalogue = R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
)";
  static constexpr const char* kLaterStartToCatalogue = R"(
until shown /Canvas/pantallaMenu 20
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
)";

  explicit LinkRecordingRun(const std::string& name) {
    dir_ =
        std::filesystem::temp_directory_path() / ("padshelf-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "bin");
    const std::filesystem::path opener = dir_ / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (dir_ / "opened.txt").string()
                          << "'\n";
    ::chmod(opener.c_str(), 0755);
  }

  // `options`: more of the binary's options (a `--size`).
  RunResult Run(const std::string& script, const std::vector<std::string>& options = {}) {
    const std::filesystem::path file = dir_ / "test.script";
    std::ofstream(file) << script;
    const char* path = std::getenv("PATH");
    std::vector<std::string> args = {"--headless", "--online",   "--data-dir", (dir_ / "data").string(),
                                     "--script",   file.string()};
    args.insert(args.end(), options.begin(), options.end());
    return RunBinary(PADSHELF_BINARY, args,
                     {"PATH=" + (dir_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")});
  }

  // The links the opener was given; it runs as a child, so allow it a moment to finish.
  std::string Opened() const {
    for (int i = 0; i < 100; ++i) {
      std::ifstream in(dir_ / "opened.txt");
      if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (!text.str().empty()) return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

  padshelf_test::TempDir temp_;
  std::filesystem::path dir_;  // the run's folder: data, the opener and its record
};

}  // namespace padshelf_test
