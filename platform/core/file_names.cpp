// Case-insensitive file names and the disk folder.
#include "platform/core/file_names.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>
#include <algorithm>

#include "platform/base/ascii_case.h"

namespace orrery {

namespace {

// A folder passes this test as well as a file, and a file that may not be read passes too; a link
// whose target is gone does not.
bool exists(const std::string& path) { return !path.empty() && ::access(path.c_str(), F_OK) == 0; }

struct SplitName {
  std::string folder;  // as given, without the final slash; empty for none
  std::string leaf;
  bool has_folder = false;
};

// "/A.DAT" gives folder "/" and leaf "A.DAT"; "data/" gives folder "data" and an empty leaf, which
// the callers take as naming no file.
SplitName split(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {"", name, false};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1), true};
}

std::string join(const std::string& folder, const std::string& leaf) {
  if (folder.empty()) return leaf;
  if (folder.back() == '/') return folder + leaf;
  return folder + "/" + leaf;
}

// The name with each of its parts matched in the folder before it: an entry
// of that exact name, else one equal but for case. Parts from the first
// that matches nothing on are kept as given; whole says whether all matched.
struct MatchedName {
  std::string path;
  bool whole = false;
};

// With data/x.dat on disk, "Data/X.DAT" first turns "Data" into "data", then looks for "X.DAT" in
// "data/" and returns "data/x.dat". Each part is looked up under the spelling already found for
// those before it.
MatchedName match_each_part(const std::string& name) {
  if (exists(name)) return {name, true};
  std::string path;
  bool matching = true;
  std::size_t begin = 0;
  for (bool first = true;; first = false) {
    const std::size_t slash = name.find('/', begin);
    std::string part = name.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    if (!first) path += '/';
    // Empty parts, "." and ".." are copied, since a folder's listing never yields them. After the
    // first failure the rest is copied unexamined.
    if (matching && !part.empty() && part != "." && part != ".." && !exists(path + part)) {
      const auto match = match_in_folder(path.empty() ? "." : path, part);
      matching = match.has_value();
      if (match) part = *match;
    }
    path += part;
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  return {path, matching};
}

std::optional<std::string> existing_or_match(const std::string& name) {
  if (exists(name)) return name;
  // An empty last part is never tested above, so "DATA/" would count as wholly matched by a folder
  // data.
  if (split(name).leaf.empty()) return std::nullopt;
  MatchedName matched = match_each_part(name);
  if (!matched.whole) return std::nullopt;
  return std::move(matched.path);
}

}  // namespace

std::optional<std::string> match_in_folder(const std::string& folder, const std::string& leaf) {
  std::error_code error;
  // With the error argument, a folder that is missing or cannot be read gives no match instead of
  // an exception.
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
  if (error) return std::nullopt;
  std::vector<std::string> matches;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    std::string entry = it->path().filename().string();
    if (entry == leaf) return entry;
    // Kept rather than returned at once, because the exact name may still come later in the
    // listing.
    if (same_but_case(entry, leaf)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return std::nullopt;
  // Listing order is unspecified, so the smallest name makes the choice repeatable: "A.txt" wins
  // over "a.TXT".
  return *std::min_element(matches.begin(), matches.end());
}

std::optional<std::string> resolve_input_name(const std::string& name, const std::string& disk_folder) {
  if (auto found = existing_or_match(name)) return found;
  // An empty name must stop here: joined to the disk folder it would give the folder itself, which
  // exists.
  if (split(name).has_folder || disk_folder.empty() || name.empty()) return std::nullopt;
  const std::string on_disk = join(disk_folder, name);
  if (exists(on_disk)) return on_disk;
  if (auto match = match_in_folder(disk_folder, name)) return join(disk_folder, *match);
  return std::nullopt;
}

std::string resolve_output_name(const std::string& name) {
  if (split(name).leaf.empty()) return name;
  return match_each_part(name).path;
}

RecordFilePath resolve_record_name(const std::string& name, const std::string& disk_folder) {
  if (auto found = existing_or_match(name)) return {*found, false};
  // The current folder has just failed, so whatever is found here lies in the disk folder and is
  // marked read-only.
  if (auto on_disk = resolve_input_name(name, disk_folder)) return {*on_disk, true};
  return {resolve_output_name(name), false};
}

std::string missing_input_text(const std::string& name, const std::string& disk_folder) {
  if (split(name).has_folder || disk_folder.empty() || name.empty()) return "cannot open " + name + ": no such file";
  // A disk folder that does not exist falls through to the message below, which names the setting
  // to change.
  if (::access(disk_folder.c_str(), R_OK | X_OK) != 0 && errno != ENOENT) {
    return "cannot open " + name + ": not in the current folder, and the disk folder " + disk_folder +
           " cannot be read: " + cause_text(errno);
  }
  return "cannot open " + name + ": not in the current folder nor in the disk folder " + disk_folder +
         "; ORRERY_DISK names another";
}

std::string cause_text(int error_number) {
  if (error_number == ENOENT) return "no such file";
  std::string text = std::strerror(error_number);
  if (!text.empty()) text[0] = ascii_lower(text[0]);
  return text;
}

}  // namespace orrery
