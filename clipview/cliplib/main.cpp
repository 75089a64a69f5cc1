// cliplib: makes and inspects the picture libraries that clipview shows.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clipview/cliplib/library_files.h"
#include "clipview/cliplib/one_bit.h"
#include "clipview/cliplib/picture_add.h"
#include "clipview/cliplib/png_file.h"
#include "clipview/library_format.h"
#include "platform/core/run_files.h"
#include "platform/core/tool_main.h"
#include "platform/base/visible_text.h"

namespace {

using namespace cliplib;
using clipview::name_record_bytes;
using clipview::picture_record_bytes;

// The limits quoted here are plain text: 1-255 is enforced by parse_threshold, the word counts by
// each command's need_words call, and the name's length when its record is made. Change them
// together.
constexpr const char* usage_text =
    "usage: cliplib add LIB IMAGE.png [NAME] [--threshold=N] [--dither] [--invert]\n"
    "       cliplib list LIB\n"
    "       cliplib extract LIB N OUT.png\n"
    "       cliplib check LIB [--repair]\n"
    "\n"
    "LIB is the library's base name: its names are in LIB.nam, its pictures in\n"
    "LIB.dat (either case). add fits the picture into 88 x 52 pixels, keeping its\n"
    "proportions, and makes its dark parts ink; the threshold between dark and\n"
    "light is chosen from the picture unless --threshold (1-255) gives it.\n"
    "--dither spreads grey levels into dot patterns; --invert makes the light\n"
    "parts ink. NAME (at most 16 bytes, of which 11 show) defaults to the\n"
    "picture file's name, cut to 16 bytes. extract writes picture N with ink\n"
    "black on white. check --repair cuts both files back to the whole records\n"
    "they share.\n";

using orrery::UsageError;

// A command line sorted into operands and settings. words[0] is the command itself, so LIB is
// words[1]. A conversion whose threshold stays empty has its level chosen from the picture.
struct Arguments {
  std::vector<std::string> words;  // from the command on, without the options
  Conversion conversion;
  bool repair = false;
};

// std::stoi stops at the first character that is not part of a number and reports how far it got,
// so comparing that with the text's length rejects trailing characters: "12x" gives used 2 against
// a size of 3.
int parse_threshold(const std::string& text) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    // A text with no number, or one too large for int, ends here with value still 0, so the range
    // test below refuses it, even an empty text, whose size equals used.
    used = 0;
  }
  // Levels below the threshold become ink, so 0 could never give any; 255 still leaves pure white
  // as paper.
  if (used != text.size() || value < 1 || value > 255) {
    throw UsageError("--threshold takes a whole number from 1 to 255, not '" + text + "'");
  }
  return value;
}

// The form the option table calls: it only needs the exception for a bad value, and parse works
// out the number again later.
void check_threshold(const std::string& text) { parse_threshold(text); }

constexpr std::string_view threshold_option = "--threshold=";

// The words, whose options the tool's table has judged already.
Arguments parse(const std::vector<std::string>& words) {
  Arguments args;
  args.words = orrery::plain_words(words);
  for (const std::string& word : words) {
    if (orrery::is_option(word, threshold_option)) {
      // The option's name includes its equals sign, so cutting off its length leaves the digits
      // alone: "--threshold=128" gives "128". When the option is repeated, the last one wins.
      args.conversion.threshold = parse_threshold(word.substr(threshold_option.size()));
    }
    // Each flag is joined with its former value, so that a later word does not clear what an
    // earlier one set.
    args.conversion.dither = args.conversion.dither || word == "--dither";
    args.conversion.invert = args.conversion.invert || word == "--invert";
    args.repair = args.repair || word == "--repair";
  }
  return args;
}

void need_words(const Arguments& args, std::size_t least, std::size_t most) {
  orrery::need_words(args.words, least, most);
}

// A library's name as the user gave it, fit for the terminal.
std::string base_shown(const LibraryFiles& library) { return orrery::visible_text(library.base); }



int add(const std::vector<std::string>& words) {
  const Arguments args = parse(words);
  // The counts include the command: add, LIB and IMAGE make 3, and an optional NAME makes 4.
  need_words(args, 3, 4);
  const LibraryFiles library = find_library(args.words[1]);
  const std::string& image_path = args.words[2];
  // The name and the picture are both finished before add_picture opens the library, so a name
  // that does not fit or an unreadable PNG ends the command without touching or making library
  // files.
  const PictureName name = picture_name(image_path, args.words.size() > 3 ? std::optional(args.words[3]) : std::nullopt);
  const std::string picture = picture_record(fit_to_picture(read_png(image_path)), args.conversion);
  for (const auto& line : add_picture(library, name.record, picture)) std::printf("%s\n", line.c_str());
  for (const auto& note : name.notes) std::printf("%s\n", note.c_str());
  return 0;
}

int list(const std::vector<std::string>& words) {
  const Arguments args = parse(words);
  need_words(args, 2, 2);
  const LibraryFiles library = find_library(args.words[1]);
  if (!std::filesystem::exists(library.names)) throw std::runtime_error(library.names + ": no such file");
  const LibraryLock lock(library, LibraryLock::Use::read);
  const int count = clipview::picture_count_for(file_bytes(library.names));
  std::printf("%s: %d pictures\n", base_shown(library).c_str(), count);
  const std::string names = read_records(library.names, count, name_record_bytes);
  for (int k = 1; k <= count; ++k) {
    // Records count from 1 but offsets from 0: with 16-byte records, name 3 starts at byte 32.
    const std::string name = names.substr(static_cast<std::size_t>(k - 1) * name_record_bytes, name_record_bytes);
    std::printf("%4d  %s\n", k, shown_name(name).c_str());
  }
  return 0;
}

int extract(const std::vector<std::string>& words) {
  const Arguments args = parse(words);
  need_words(args, 4, 4);
  const LibraryFiles library = find_library(args.words[1]);
  if (!std::filesystem::exists(library.pictures)) throw std::runtime_error(library.pictures + ": no such file");
  const std::string& out = args.words[3];
  // write_png empties a file that already exists, so this must come before it. Comparing files
  // rather than spellings also catches ./LIB.NAM or a link to the picture file.
  for (const std::string& own : {library.names, library.pictures}) {
    if (orrery::same_file(out, own)) {
      throw std::runtime_error("cannot write " + out + ": it is the library's own file " + own);
    }
  }
  const LibraryLock lock(library, LibraryLock::Use::read);
  std::size_t used = 0;
  long long k = 0;
  try {
    k = std::stoll(args.words[2], &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Counted from the picture file, not the names, so a picture beyond the last name can be
  // extracted too. The division drops a broken record at the end: 600 bytes hold 1 picture of 572.
  const long long count = file_bytes(library.pictures) / picture_record_bytes;
  if (used != args.words[2].size() || k < 1 || k > count) {
    throw std::runtime_error(library.pictures + " has no picture '" + args.words[2] + "' (it holds " +
                             std::to_string(count) + ")");
  }
  write_png(out, record_picture(read_record(library.pictures, k, picture_record_bytes)));
  return 0;
}

int check(const std::vector<std::string>& words) {
  const Arguments args = parse(words);
  need_words(args, 2, 2);
  const LibraryFiles library = find_library(args.words[1]);
  // With one file missing there are no shared records to cut back to, so repair is passed over and
  // library_problems reports the missing file below.
  if (args.repair && std::filesystem::exists(library.names) && std::filesystem::exists(library.pictures)) {
    // Repair holds the library alone. This lock must end with the block, before the shared one
    // below is taken.
    LibraryLock lock(library, LibraryLock::Use::repair);
    const auto [names_cut, pictures_cut] = lock.cut_to_shared_records();
    if (names_cut != 0 || pictures_cut != 0) {
      std::printf("%s: cut %lld bytes from %s and %lld bytes from %s\n", base_shown(library).c_str(), names_cut,
                  orrery::visible_text(library.names).c_str(), pictures_cut,
                  orrery::visible_text(library.pictures).c_str());
    }
  }
  const LibraryLock lock(library, LibraryLock::Use::read);
  const auto problems = library_problems(library);
  for (const auto& problem : problems) orrery::tell_error("cliplib", problem);
  // Problems give exit status 1, after all of them have been told.
  if (!problems.empty()) return 1;
  std::printf("%s: %lld pictures; the name and picture files agree\n", base_shown(library).c_str(),
              file_bytes(library.names) / name_record_bytes);
  // Reached only when the files agree: extra whole pictures are a remark on standard output, and
  // the status stays 0.
  if (const long long beyond = pictures_beyond_names(library); beyond != 0) {
    std::printf("%s: %lld picture record%s beyond the last name, left by an add that was stopped; the next add "
                "writes over %s, check --repair cuts %s\n",
                orrery::visible_text(library.pictures).c_str(), beyond, beyond == 1 ? "" : "s",
                beyond == 1 ? "it" : "the first", beyond == 1 ? "it" : "them");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view picture_options = "the picture options belong to add";
  // Each option carries the message for its use with a command that does not list it, and the
  // threshold also a check of its value. A new option therefore needs a row here, a place in its
  // command's list and a line in parse.
  const orrery::Tool tool{
      "cliplib",
      "makes and inspects the picture libraries that clipview shows.",
      usage_text,
      {
          {threshold_option, picture_options, check_threshold},
          {"--dither", picture_options},
          {"--invert", picture_options},
          {"--repair", "--repair belongs to check"},
      },
      {
          {"add", {threshold_option, "--dither", "--invert"}, add},
          {"list", {}, list},
          {"extract", {}, extract},
          {"check", {"--repair"}, check},
      }};
  return orrery::tool_main(tool, argc, argv);
}
