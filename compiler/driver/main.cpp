// Tallix: the command-line compiler and linker.
#include <cstdio>

int main(int argc, char** /*argv*/) {
  if (argc <= 1) {
    std::fputs("Usage: tallix [options] files\n", stdout);
    return 1;
  }
  std::fputs("The compiler is not built yet.\n", stdout);
  return 1;
}
