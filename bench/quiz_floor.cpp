// The floor of quizlib make (run by bench/quizlib): a plain C checker of a
// tab-separated source, linked with nothing else. It reads a line at a time,
// checks each text's length in characters and that it is UTF-8, prints one
// line for each fault as it finds it, stops at the first item too many, and
// writes the quiz file of a source it takes.
//
//   orrery_quiz_floor QUIZFILE SOURCE
#include <stdio.h>
#include <string.h>

namespace {

const int max_items = 20;

// The characters of a UTF-8 text, or -1 when it is not UTF-8.
int characters(const char* text, size_t bytes) {
  int count = 0;
  for (size_t i = 0; i < bytes; ++count) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > bytes) return -1;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return -1;
    }
    i += length;
  }
  return count;
}

int check_text(const char* source, int line, const char* what, const char* text, size_t bytes, int width) {
  const int count = characters(text, bytes);
  if (count < 0) {
    fprintf(stderr, "%s, line %d: the text is not UTF-8\n", source, line);
    return 1;
  }
  if (count > width) {
    fprintf(stderr, "%s, line %d: %s \"%.*s\" is %d characters long; the screen shows at most %d\n", source, line,
            what, static_cast<int>(bytes), text, count, width);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  FILE* in = fopen(argv[2], "rb");
  if (in == nullptr) return 1;
  static char line[4098];
  static char texts[2 * (max_items + 1)][84];
  int line_number = 0;
  int items = 0;
  int faults = 0;
  while (fgets(line, sizeof line, in) != nullptr) {
    ++line_number;
    size_t bytes = strcspn(line, "\r\n");
    line[bytes] = '\0';
    if (line_number > 1 && strspn(line, " \t") == bytes) continue;
    if (line_number > 1 && ++items > max_items) {
      fprintf(stderr, "%s, line %d: item %d: a quiz holds at most %d items\n", argv[2], line_number, items, max_items);
      ++faults;
      break;
    }
    const char* tab = strchr(line, '\t');
    if (tab == nullptr) {
      fprintf(stderr, "%s, line %d: 1 column\n", argv[2], line_number);
      ++faults;
      continue;
    }
    const size_t first = static_cast<size_t>(tab - line);
    const int heading = line_number == 1;
    faults += check_text(argv[2], line_number, "item", line, first, 20);
    faults += check_text(argv[2], line_number, "answer", tab + 1, bytes - first - 1, heading ? 20 : 19);
    if (first < 84 && bytes - first - 1 < 84) {
      memcpy(texts[2 * items], line, first);
      texts[2 * items][first] = '\0';
      memcpy(texts[2 * items + 1], tab + 1, bytes - first - 1);
      texts[2 * items + 1][bytes - first - 1] = '\0';
    }
  }
  fclose(in);
  if (faults > 0 || items == 0) return 1;
  FILE* out = fopen(argv[1], "wb");
  if (out == nullptr) return 1;
  fprintf(out, "%s\r\n%s\r\n%d\r\n", texts[0], texts[1], items);
  for (int k = 1; k <= items; ++k) fprintf(out, "%s\r\n%s\r\n", texts[2 * k], texts[2 * k + 1]);
  return fclose(out) == 0 ? 0 : 1;
}
