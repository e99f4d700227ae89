// What the check of the lean binary must find, one thing per build: a file
// stream (the C++ library's locale machinery) or std::floor (the maths
// library). Linked as the program is, with the C++ runtime inside.
#include <cmath>
#include <fstream>

int main(int argc, char** argv) {
  int result = 0;
#ifdef WITH_FILE_STREAM
  std::ifstream in(argv[0]);
  result += in.good() ? 1 : 0;
#endif
#ifdef WITH_FLOOR
  volatile double x = argc + 0.5;
  result += static_cast<int>(std::floor(x));
#endif
  (void)argc;
  (void)argv;
  return result;
}
