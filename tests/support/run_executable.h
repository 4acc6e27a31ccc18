#pragma once
// Runs the real executable as a player or a script would, for the tests
// of what the whole program does.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// `environment` goes before the command ("SDL_VIDEODRIVER=offscreen ").
inline RunResult runGrimfield(const std::string& args, const std::string& environment = "") {
  RunResult run;
  const std::string command = environment + std::string(GRIMFIELD_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// A folder of this test process's own, not there yet.
inline std::filesystem::path freshDir(const std::string& name) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("grimfield-exe-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}
