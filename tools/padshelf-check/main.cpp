// padshelf-check: the maker's validator for padshelf remote-configuration documents and list texts.
#include <iostream>
#include <string>
#include <vector>

#include "tools/padshelf-check/Tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return padshelf::check::RunTool(args, std::cout, std::cerr);
}
