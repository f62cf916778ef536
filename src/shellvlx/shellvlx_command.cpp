// shellvlx FILE...: what the file managers' "Envoyer par e-mail" runs. The files go to the mail
// program through libShellVlx; relative paths are made absolute first, as the program runs
// elsewhere.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shellvlx/shell_vlx.h"

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    char resolved[PATH_MAX];
    files.emplace_back(::realpath(argv[i], resolved) ? resolved : argv[i]);
  }
  std::vector<const char*> paths;
  for (const auto& f : files) paths.push_back(f.c_str());
  const int result = shellvlx_send_files(paths.data(), paths.size());
  if (result == SHELLVLX_NOTHING) {
    std::fputs("Usage: shellvlx FILE...\n", stderr);
    return 2;
  }
  if (result == SHELLVLX_FAILED) {
    std::fputs("shellvlx: the mail program could not be started\n", stderr);
    return 1;
  }
  return 0;
}
