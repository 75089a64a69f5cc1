// DOS file names on a case-sensitive system: a name is matched without
// regard to ASCII case within its folder, and input files the current folder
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

// The path to open for writing: an existing match, else the name as given.
std::string resolve_output_name(const std::string& name);

// A cause as a message shows it: "no such file", "permission denied".
std::string cause_text(int error_number);

}  // namespace orrery
