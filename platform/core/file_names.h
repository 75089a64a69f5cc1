// DOS file names on a case-sensitive system: each part of a name (every
// folder of its path and the file) is matched without regard to ASCII case
// in the folder before it, and input files the current folder
// lacks are looked for in the disk folder.
#pragma once

#include <optional>
#include <string>

namespace orrery {

// The entry of folder whose name equals leaf but for ASCII case: an exact
// match first, else the first of several in sorted order.
std::optional<std::string> match_in_folder(const std::string& folder, const std::string& leaf);

// The path to open for reading, or nothing when the name is found nowhere.
std::optional<std::string> resolve_input_name(const std::string& name, const std::string& disk_folder);

// The path to open for writing: an existing match, else the name as given
// but for the folders of its path, which are matched as for reading.
// Never the disk folder, which may be read-only: what a program writes goes
// to the current folder (or the folder the name gives).
std::string resolve_output_name(const std::string& name);

// A file of records: one of the current folder, else one of the disk folder,
// which is then only read, else the name as for writing, to be created.
struct RecordFilePath {
  std::string path;
  bool read_only = false;
};
RecordFilePath resolve_record_name(const std::string& name, const std::string& disk_folder);

// The failure's message for an input file found nowhere: where it was looked for.
std::string missing_input_text(const std::string& name, const std::string& disk_folder);

// A cause as a message shows it: "no such file", "permission denied".
std::string cause_text(int error_number);

}  // namespace orrery
