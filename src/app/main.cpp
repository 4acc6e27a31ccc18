/*
 * Turns the arguments into options and runs the game; the exit status is 2 for a bad command line
 * and 0 after the help text.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_loop.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParsedCommandLine parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "grimfield: " << parsed.error << "\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::usage();
    return 0;
  }
  return app::runGame(parsed.options);
}
