// padshelf: parses the options and runs the app.
#include <iostream>

#include "desktop/App.h"
#include "desktop/Options.h"

#ifndef PADSHELF_VERSION
// Turns the outcome of start-up into the exit status: 2 for options that do not parse, 1 when the
// app cannot be created, 0 after help or version text, otherwise whatever Run returns.
#define PADSHELF_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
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
    std::cout << "padshelf " << PADSHELF_VERSION << "\n";
    return 0;
  }
  auto app = desktop::App::Create(*options);
  if (!app) {
    std::cerr << app.error().message << "\n";
    return 1;
  }
  return (*app)->Run();
}
