// Test helper: writes its working folder, its arguments and its open
// descriptors into the file named by argv[1], one per line:
//   cwd <folder> / arg <text> ... / fds <n> <n> ...
#include <dirent.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string out;
  char cwd[4096];
  out += std::string("cwd ") + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
  for (int i = 1; i < argc; ++i) out += std::string("arg ") + argv[i] + "\n";
  out += "fds";
  if (DIR* d = opendir("/proc/self/fd")) {
    int own = dirfd(d);
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      if (std::stoi(e->d_name) != own) out += std::string(" ") + e->d_name;
    }
    closedir(d);
  }
  out += "\n";
  std::string tmp = std::string(argv[1]) + ".tmp";
  { std::ofstream(tmp) << out; }
  std::rename(tmp.c_str(), argv[1]);
  return 0;
}
