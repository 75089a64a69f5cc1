// The quizlib commands run as a user runs them, in a folder of their own:
// what each prints, its exit status, and the files it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "matcher/quizlib/tests/quiz_folder.h"
#include "tests/support/command_run.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::CommandResult;
using orrery::testing::run_command;

// Runs quizlib as a child process in a fresh folder for each test and compares its output, its
// exit status and the bytes it leaves on disk. The fixture below supplies the folder, a default
// environment and a sorted listing, so a test writes its inputs, runs a command and checks the
// result. Status 0 means done, 1 refused and 2 wrong usage. After a refused or interrupted command
// the old file must still hold its old bytes. The source here is UTF-8 with LF line ends, while a
// quiz file holds code page 437 with CR LF.
const std::string rivers_source = "CITY\tRIVER\nParis\tSeine\nRome\tTiber\nZ\xC3\xBCrich\tLimmat\n";

class QuizlibCommand : public quizlib_test::QuizFolder {
 protected:
  // An ASSERT that fails in the base SetUp returns from that function only. Without the check,
  // folder would still be empty and "disk" would be created in whatever directory the tests run
  // from.
  void SetUp() override {
    QuizFolder::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directory(folder / "disk");
  }
  CommandResult quizlib(std::vector<std::string> args, const std::map<std::string, std::string>& env = {}) {
    // args is a copy, so putting the program's path in front leaves the caller's list as it was.
    args.insert(args.begin(), QUIZLIB_PATH);
    // A disk folder of the test's own, empty, unless the test names one.
    std::map<std::string, std::string> all = {{"ORRERY_DISPLAY", "headless"}, {"ORRERY_DISK", (folder / "disk").string()}};
    // Values from the test replace the defaults, which is how the check test points ORRERY_DISK at
    // the real disk.
    for (const auto& [name, value] : env) all[name] = value;
    return run_command(args, folder.string(), all);
  }
  // Leaves out the fixture's own disk folder and sorts the rest, because a directory is iterated
  // in no fixed order. The sort is by byte, so capitals come first: Q.QZ stands before bad.txt.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != "disk") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // A good quiz file of that name, made by quizlib.
  void made_quiz(const std::string& name) {
    // source.txt stays in the folder afterwards, so a test that compares entries() must count it
    // in.
    write("source.txt", rivers_source);
    ASSERT_EQ(quizlib({"make", name, "source.txt"}).status, 0);
  }
};

TEST_F(QuizlibCommand, MakeWritesTheQuizFormat) {
  write("rivers.txt", rivers_source);
  const CommandResult made = quizlib({"make", "RIVERS.QZ", "rivers.txt"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "RIVERS.QZ: 3 items\n");
  // The layout is two headings, the number of items, then an item and its answer on alternate
  // lines, each line ended by CR LF. The two UTF-8 bytes C3 BC of the ü become the single byte 81.
  EXPECT_EQ(read("RIVERS.QZ"), "CITY\r\nRIVER\r\n3\r\nParis\r\nSeine\r\nRome\r\nTiber\r\nZ\x81rich\r\nLimmat\r\n");
  // show gives the source back, which make turns into the same file.
  const CommandResult shown = quizlib({"show", "RIVERS.QZ"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, rivers_source);
}

TEST_F(QuizlibCommand, ARefusedMakeSaysWhyAndLeavesTheOldFile) {
  write("Q.QZ", "the old quiz");
  write("bad.txt", "CITY\tRIVER\nParis\n" + std::string(21, 'r') + "\tx\n");
  const CommandResult refused = quizlib({"make", "Q.QZ", "bad.txt"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "quizlib: bad.txt, line 2: 1 column, where a line holds two: an item and its answer, separated by a tab\n"
            "quizlib: bad.txt, line 3: item 2 \"rrrrrrrrrrrrrrrrrrrrr\" is 21 characters long; the screen shows at "
            "most 20: \"rrrrrrrrrrrrrrrrrrrr\"\n"
            "quizlib: Q.QZ was not made\n");
  EXPECT_EQ(read("Q.QZ"), "the old quiz");
  // The source itself, under any case of its name, is never the output.
  write("src.txt", rivers_source);
  // The same file is named exactly, in another case and through a path, so comparing the two
  // arguments as plain strings would miss two of the three.
  for (const char* output : {"src.txt", "SRC.TXT", "./src.txt"}) {
    const CommandResult same = quizlib({"make", output, "src.txt"});
    EXPECT_EQ(same.status, 1) << output;
    EXPECT_EQ(same.err, "quizlib: the quiz file " + std::string(output) + " is the source itself\n");
  }
  EXPECT_EQ(read("src.txt"), rivers_source);
  // SRC.TXT must not have appeared as a second file on a file system that tells case apart.
  EXPECT_EQ(entries(), (std::vector<std::string>{"Q.QZ", "bad.txt", "src.txt"}));
}

// A source far longer than a quiz is read only up to its first item too
// many; its faults are told as found, up to a cap, and the rest counted.
TEST_F(QuizlibCommand, AHugeSourceIsToldAsFoundAndReadOnlyAsFarAsAQuiz) {
  std::string source = "CITY\tRIVER\n";
  for (int k = 1; k <= 100000; ++k) source += std::string(21, 'c') + "\t" + std::string(20, 'r') + "\n";
  write("huge.txt", source);
  const CommandResult refused = quizlib({"make", "Q.QZ", "huge.txt"});
  EXPECT_EQ(refused.status, 1);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = refused.err.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(refused.err.substr(at, end - at));
  }
  // Two faults on each of the 21 item lines: 40 told, 2 counted; then the
  // item too many, and the summary.
  ASSERT_EQ(lines.size(), 43u) << refused.err;
  const std::string c21(21, 'c');
  const std::string r20(20, 'r');
  EXPECT_EQ(lines[0], "quizlib: huge.txt, line 2: item 1 \"" + c21 + "\" is 21 characters long; the screen shows at most 20: \"" +
                          c21.substr(1) + "\"");
  EXPECT_EQ(lines[39], "quizlib: huge.txt, line 21: the answer of item 20 \"" + r20 +
                           "\" is 20 characters long; the screen shows at most 19: \"" + r20.substr(1) + "\"");
  EXPECT_EQ(lines[40], "quizlib: huge.txt: 2 more faults, not shown");
  EXPECT_EQ(lines[41], "quizlib: huge.txt, line 22: item 21: a quiz holds at most 20 items; the source was read no further");
  EXPECT_EQ(lines[42], "quizlib: Q.QZ was not made");
  EXPECT_FALSE(fs::exists(folder / "Q.QZ"));
}

// A write cut short by a file size limit of 300 bytes, below the quiz's:
// killed by the signal, or failing where the signal is ignored. Either way
// the old quiz is still there whole.
TEST_F(QuizlibCommand, AnInterruptedMakeLeavesTheOldFile) {
  std::string source = std::string(20, 'H') + "\t" + std::string(20, 'h') + "\n";
  // Counting from 10 to 29 gives 20 items whose numbers all have two digits, so every item is 20
  // characters long and every answer 19. The quiz would take 44 bytes of headings, 4 for the count
  // and 20 times 43 for the pairs, 908 in all, well over the limit of 300.
  for (int k = 10; k < 30; ++k) source += std::string(18, 'i') + std::to_string(k) + "\t" + std::string(17, 'a') + std::to_string(k) + "\n";
  write("big.txt", source);
  write("Q.QZ", "the old quiz");
  // The limit has to be set around the program, so this goes through a shell and not through
  // quizlib(). The single quotes keep a path with blanks in one piece.
  const std::string make = std::string("prlimit --fsize=300 -- '") + QUIZLIB_PATH + "' make Q.QZ big.txt";
  const CommandResult killed = run_command({"bash", "-c", make}, folder.string());
  // A status of -1 stands for death by a signal, here SIGXFSZ, whose default action ends the
  // process.
  EXPECT_EQ(killed.status, -1) << "killed by the signal: " << killed.err;
  EXPECT_EQ(read("Q.QZ"), "the old quiz");
  // A killed process cannot tidy up after itself, so whatever it left is removed here. The listing
  // at the end then judges the second run alone.
  for (const auto& name : entries()) {
    if (name != "Q.QZ" && name != "big.txt") fs::remove(folder / name);
  }
  // An ignored signal stays ignored in the programs the shell starts. The write then fails with an
  // error, which quizlib can report before it removes its unfinished file.
  const CommandResult failed = run_command({"bash", "-c", "trap '' XFSZ; " + make}, folder.string());
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "quizlib: cannot write Q.QZ: file too large\n");
  EXPECT_EQ(read("Q.QZ"), "the old quiz");
  EXPECT_EQ(entries(), (std::vector<std::string>{"Q.QZ", "big.txt"})) << "no new file left behind";
}

TEST_F(QuizlibCommand, AnInterruptedAddLeavesTheOldCatalogue) {
  // The quiz is made before the limit applies, so only the writing of the catalogue can be cut
  // short.
  made_quiz("RIVERS.QZ");
  const std::string catalogue =
      "Quizzes of the rivers of the world, for the pupils of class four.\r\n"
      "The number of quizzes, then each quiz's name and file, then 0.\r\n1\r\nRivers,RIVERS.QZ\r\n0\r\n";
  write("UTILITY.DAT", catalogue);
  // The catalogue's two opening lines take 67 and 64 bytes, 131 together, so a new catalogue that
  // keeps them passes the limit of 100 before it reaches the first quiz.
  const std::string add = std::string("prlimit --fsize=100 -- '") + QUIZLIB_PATH + "' add . 'More rivers' RIVERS.QZ";
  const CommandResult killed = run_command({"bash", "-c", add}, folder.string());
  EXPECT_EQ(killed.status, -1) << "killed by the signal: " << killed.err;
  EXPECT_EQ(read("UTILITY.DAT"), catalogue);
  // Only leftovers whose names begin with .UTILITY.DAT are cleared. Anything else the killed run
  // left would show up in the last comparison.
  for (const auto& name : entries()) {
    if (name.starts_with(".UTILITY.DAT")) fs::remove(folder / name);
  }
  const CommandResult failed = run_command({"bash", "-c", "trap '' XFSZ; " + add}, folder.string());
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "quizlib: cannot write UTILITY.DAT: file too large\n");
  EXPECT_EQ(read("UTILITY.DAT"), catalogue);
  EXPECT_EQ(entries(), (std::vector<std::string>{"RIVERS.QZ", "UTILITY.DAT", "source.txt"}));
}

TEST_F(QuizlibCommand, ListAndShowTellWhatCannotBeShown) {
  made_quiz("RIVERS.QZ");
  using namespace std::string_literals;
  // The s suffix builds the string with its full length. As a plain literal it would end at the
  // zero byte, after "Pa".
  write("NUL.QZ", "I\r\nA\r\n1\r\nPa\0ris\r\nSeine\r\n"s);
  write("UTILITY.DAT", "free\r\nfree\r\n3\r\nRivers,RIVERS.QZ\r\nLakes,LAKES.QZ\r\nBlank,NUL.QZ\r\n0\r\n");
  // A listed quiz that cannot be taken does not make list fail: the status stays 0 and the row
  // says so. NUL.QZ counts as a quiz of 1 item here, although show refuses it below.
  const CommandResult listed = quizlib({"list", "."});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out,
            "UTILITY.DAT: 3 quizzes\n"
            "   1  Rivers                           RIVERS.QZ: 3 items\n"
            "   2  Lakes                            LAKES.QZ: cannot be taken (quizlib check tells why)\n"
            "   3  Blank                            NUL.QZ: 1 item\n");
  const CommandResult shown = quizlib({"show", "NUL.QZ"});
  EXPECT_EQ(shown.status, 1);
  // Nothing may reach standard output on a refusal, or a redirected show would leave part of a
  // source behind.
  EXPECT_EQ(shown.out, "");
  EXPECT_EQ(shown.err,
            "quizlib: NUL.QZ, line 4: item 1 \"Pa\\x00ris\" holds a character that cannot stand in a quiz: character 0 "
            "shows as a blank\n");
}

TEST_F(QuizlibCommand, AddMakesTheCatalogueAndRemoveTakesAQuizOut) {
  made_quiz("RIVERS.QZ");
  // Given a folder, add creates UTILITY.DAT in it with the two standard opening lines.
  const CommandResult first = quizlib({"add", ".", "Rivers, Seas", "RIVERS.QZ"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "UTILITY.DAT: quiz 1, \"Rivers, Seas\" (RIVERS.QZ)\n");
  EXPECT_EQ(quizlib({"add", "UTILITY.DAT", "Say \"when\"", "rivers.qz"}).status, 0);
  // The name with a comma is put in double quotes, since a comma separates name from file. The
  // other name holds quotes but no comma and is written as it is. The file given as rivers.qz is
  // listed as RIVERS.QZ.
  EXPECT_EQ(read("UTILITY.DAT"),
            "Quizzes for matcher, listed by quizlib.\r\nThe number of quizzes, then each quiz's name and file, then 0.\r\n"
            "2\r\n\"Rivers, Seas\",RIVERS.QZ\r\nSay \"when\",RIVERS.QZ\r\n0\r\n");
  const CommandResult listed = quizlib({"list"});
  EXPECT_EQ(listed.out,
            "UTILITY.DAT: 2 quizzes\n"
            "   1  Rivers, Seas                     RIVERS.QZ: 3 items\n"
            "   2  Say \"when\"                       RIVERS.QZ: 3 items\n");

  const CommandResult removed = quizlib({"remove", "UTILITY.DAT", "Rivers, Seas"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(removed.out, "UTILITY.DAT: \"Rivers, Seas\" removed, 1 quiz left\n");
  const CommandResult unknown = quizlib({"remove", "UTILITY.DAT", "Lakes"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "quizlib: UTILITY.DAT lists no quiz named \"Lakes\"\n");
  // With one quiz left, remove refuses, so the catalogue read below keeps a count of 1.
  const CommandResult last = quizlib({"remove", "UTILITY.DAT", "Say \"when\""});
  EXPECT_EQ(last.status, 1);
  EXPECT_EQ(last.err,
            "quizlib: \"Say \"when\"\" is the only quiz of UTILITY.DAT, and matcher needs at least one; delete the "
            "catalogue instead\n");
  EXPECT_EQ(read("UTILITY.DAT"),
            "Quizzes for matcher, listed by quizlib.\r\nThe number of quizzes, then each quiz's name and file, then 0.\r\n"
            "1\r\nSay \"when\",RIVERS.QZ\r\n0\r\n");
}

// Adds at once to one catalogue take turns: each that reports success is in
// the catalogue, none undone by another's rename.
TEST_F(QuizlibCommand, AddsAtOnceAreAllListed) {
  made_quiz("RIVERS.QZ");
  constexpr int adds = 12;  // as many as a catalogue lists
  std::string all;
  for (int i = 1; i <= adds; ++i) {
    const std::string n = std::to_string(i);
    all += "('" QUIZLIB_PATH "' add . Q" + n + " RIVERS.QZ > out" + n + " 2>&1; echo $? > status" + n + ") & ";
  }
  const CommandResult ran = run_command({"bash", "-c", all + "wait"}, folder.string(),
                                        {{"ORRERY_DISPLAY", "headless"}, {"ORRERY_DISK", (folder / "disk").string()}});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string catalogue = read("UTILITY.DAT");
  for (int i = 1; i <= adds; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(read("status" + n), "0\n") << "add " << n << ": " << read("out" + n);
    EXPECT_NE(catalogue.find("\nQ" + n + ",RIVERS.QZ\r"), std::string::npos) << "Q" << n << " missing:\n" << catalogue;
  }
  EXPECT_NE(catalogue.find("\r\n12\r\n"), std::string::npos) << catalogue;
}

TEST_F(QuizlibCommand, EachRefusedAddSaysWhyAndLeavesTheCatalogue) {
  made_quiz("RIVERS.QZ");
  write("LF.QZ", "CITY\nRIVER\n1\nParis\nSeine\n");
  write("BIG.QZ", "I\r\nA\r\n21\r\n");
  fs::create_directory(folder / "elsewhere");
  // A copy of a good quiz, so that its folder is the only reason left to refuse it.
  write("elsewhere/OTHER.QZ", read("RIVERS.QZ"));
  std::string catalogue = "free\r\nfree\r\n12\r\n";
  for (int i = 1; i <= 12; ++i) catalogue += "Quiz " + std::to_string(i) + ",RIVERS.QZ\r\n";
  catalogue += "0\r\n";
  write("FULL.DAT", catalogue);
  write("UTILITY.DAT", "free\r\nfree\r\n1\r\nRivers,RIVERS.QZ\r\n0\r\n");
  write("TWO\nLINES.QZ", read("RIVERS.QZ"));
  const std::string before = read("UTILITY.DAT");

  // Each case has one thing wrong with it, and the expected text is the whole of standard error.
  // The name with "hi" shows where two rules meet: its comma calls for quotes around it, and a
  // name so quoted cannot hold quotes itself. Say "when" in the test above has no comma and is
  // accepted.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"add", "UTILITY.DAT", "A name much longer than the screen", "RIVERS.QZ"},
       "quizlib: the name \"A name much longer than the screen\" is 34 characters long; the selection screen shows at "
       "most 31\n"},
      {{"add", "FULL.DAT", "Thirteen", "RIVERS.QZ"},
       "quizlib: FULL.DAT already lists 12 quizzes, as many as matcher takes\n"},
      {{"add", "UTILITY.DAT", "Lakes", "LAKES.QZ"}, "quizlib: LAKES.QZ: no such file\n"},
      {{"add", "UTILITY.DAT", "Lines", "LF.QZ"},
       "quizlib: LF.QZ, line 1: ends in LF alone, not in CR LF as the lines of the disk's files do (and so do 4 more "
       "lines)\nquizlib: LF.QZ was not added\n"},
      {{"add", "UTILITY.DAT", "Big", "BIG.QZ"},
       "quizlib: BIG.QZ, line 3: the number of items must be a whole number from 1 to 20, not \"21\"\n"
       "quizlib: BIG.QZ was not added\n"},
      {{"add", "UTILITY.DAT", "Say \"hi\", then go", "RIVERS.QZ"},
       "quizlib: the name \"Say \"hi\", then go\" needs double quotes around it in the catalogue (for its comma, or "
       "blanks at an end) and so cannot hold one itself\n"},
      {{"add", "UTILITY.DAT", "Rivers", "RIVERS.QZ"}, "quizlib: UTILITY.DAT already lists a quiz named \"Rivers\"\n"},
      {{"add", "UTILITY.DAT", "Other", "elsewhere/OTHER.QZ"},
       "quizlib: elsewhere/OTHER.QZ is not in the folder of UTILITY.DAT, where matcher looks for the quizzes it lists\n"},
      {{"add", "UTILITY.DAT", "Two lines", "TWO\nLINES.QZ"},
       "quizlib: the file name \"TWO\xE2\x97\x99LINES.QZ\" cannot be written in the catalogue\n"},
      {{"add", "UTILITY.DAT", "Itself", "UTILITY.DAT"},
       "quizlib: the quiz file UTILITY.DAT is the catalogue itself\n"},
      {{"add", "UTILITY.DAT", "K\xC5\x91r\xC3\xB6s", "RIVERS.QZ"},
       "quizlib: the name \"K\xC5\x91r\xC3\xB6s\": \"\xC5\x91\" (U+0151) is not in code page 437\n"},
  };
  for (const auto& c : cases) {
    const CommandResult refused = quizlib(c.args);
    // args[2] is the quiz name, which tells the failing case apart.
    EXPECT_EQ(refused.status, 1) << c.args[2];
    EXPECT_EQ(refused.err, c.err) << c.args[2];
  }
  // Compared once after the loop: a single case that rewrote either catalogue would show here.
  EXPECT_EQ(read("UTILITY.DAT"), before);
  EXPECT_EQ(read("FULL.DAT"), catalogue);
}

TEST_F(QuizlibCommand, CheckPassesOnTheDisksCatalogueAndFailsOnABrokenOne) {
  // The folder has no catalogue yet, so check falls back on the disk's and must say so in a note.
  const CommandResult disk = quizlib({"check"}, {{"ORRERY_DISK", ORRERY_SOURCE_DISK}});
  EXPECT_EQ(disk.status, 0) << disk.out << disk.err;
  EXPECT_NE(disk.out.find("note: UTILITY.DAT is not in this folder; matcher takes the disk's, and its quizzes\n"),
            std::string::npos)
      << disk.out;
  EXPECT_TRUE(disk.out.ends_with("UTILITY.DAT: no problems\n")) << disk.out;

  made_quiz("RIVERS.QZ");
  write("UTILITY.DAT", "free\r\nfree\r\n2\r\nRivers,RIVERS.QZ\r\nLakes,LAKES.QZ\r\n0\r\n");
  // The name is given in small letters, but the report uses the file's own spelling. The details
  // go to standard output and the count of problems to standard error.
  const CommandResult broken = quizlib({"check", "utility.dat"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.out,
            "UTILITY.DAT: 2 quizzes\n"
            "   1  Rivers (RIVERS.QZ): 3 items\n"
            "   2  Lakes (LAKES.QZ): cannot be taken\n"
            "        problem: cannot open LAKES.QZ: not in the current folder nor in the disk folder " +
                (folder / "disk").string() + "; ORRERY_DISK names another\n");
  EXPECT_EQ(broken.err, "quizlib: UTILITY.DAT: 1 problem\n");
}

TEST_F(QuizlibCommand, HelpAndVersionGoToStandardOutput) {
  for (const char* help : {"--help", "-h"}) {
    const CommandResult helped = quizlib({help});
    EXPECT_EQ(helped.status, 0) << help;
    EXPECT_TRUE(helped.out.starts_with(
        "quizlib: makes, checks and lists matcher's quizzes and their catalogue.\n\nusage: quizlib make QUIZFILE SOURCE\n"))
        << help << ": " << helped.out;
    EXPECT_EQ(helped.err, "") << help;
  }
  const CommandResult version = quizlib({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("quizlib (Orrery) ")) << version.out;
  // Among other words they are no options but unknown ones.
  const CommandResult mixed = quizlib({"list", "--help"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_TRUE(mixed.err.starts_with("quizlib: unknown option '--help'\nusage: ")) << mixed.err;
}

TEST_F(QuizlibCommand, UsageErrorsShowTheUsage) {
  // In turn: no command, a missing SOURCE, an unknown command and an unknown option.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"make", "Q.QZ"}, {"frobnicate"}, {"list", "--all"}}) {
    const CommandResult wrong = quizlib(args);
    // The empty list has no args[0] to print, hence the test before it.
    EXPECT_EQ(wrong.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(wrong.err.find("usage: quizlib make QUIZFILE SOURCE"), std::string::npos) << wrong.err;
  }
}

}  // namespace
