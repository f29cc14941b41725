// padshelf: parses the options and runs the app.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <iostream>

#include "desktop/App.h"
#include "desktop/LayoutCheck.h"
#include "desktop/Options.h"

#ifndef PADSHELF_VERSION
#define PADSHELF_VERSION "0.0.0"
#endif
#ifndef PADSHELF_COMMIT
#define PADSHELF_COMMIT "unknown"
#endif

int main(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
  // A large catalogue passes through several buffers of tens of megabytes that live only briefly;
  // a fixed threshold maps each one apart and gives it back when freed, where glibc's moving
  // threshold would keep them in the heap for the rest of the run.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  auto options = desktop::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << options.error().message << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << desktop::UsageText();
    return 0;
  }
  if (options->version) {
    std::cout << "padshelf " << PADSHELF_VERSION << " (commit " << PADSHELF_COMMIT << ")\n"
              << "assets: " << desktop::ResolvePaths(*options).assets.string() << "\n";
    return 0;
  }
  if (options->checkLayout) return desktop::RunLayoutCheck(*options, std::cout, std::cerr);
  auto app = desktop::App::Create(*options);
  if (!app) {
    std::cerr << app.error().message << "\n";
    return 1;
  }
  return (*app)->Run();
}
