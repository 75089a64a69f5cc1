// The floor of cliplib list (run by bench/pictures): a program of its own,
// linked with nothing else, that reads a names file once and prints each
// name on a numbered line.
//
//   orrery_list_floor NAMES_FILE
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) return 1;
  std::vector<char> bytes;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  std::fclose(in);
  std::printf("FULL: %zu pictures\n", bytes.size() / 16);
  for (std::size_t k = 0; k < bytes.size() / 16; ++k) std::printf("%4zu  %.16s\n", k + 1, bytes.data() + 16 * k);
  return 0;
}
