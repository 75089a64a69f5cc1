// Where a program finds the sample disk when ORRERY_DISK names none: the
// disk of its installation, or in the build tree the source tree's disk.
#pragma once

#include <string>

namespace orrery {

// executable_folder is the folder of the running program. An installed
// program's disk lies at a fixed place relative to it (share/orrery/disk of
// the same prefix); a program of the build tree finds the source tree's disk
// through the link that the build puts at the top of the build folder, in
// this folder or one or two above it. When neither exists the installed
// place is named all the same, so that a missing file's message says where
// the disk was looked for.
std::string disk_folder_for(const std::string& executable_folder);

// The disk of the installation the running program belongs to, as a
// canonical path; empty for a program of the build tree. A program never
// writes into it, whatever folder it runs in.
std::string installed_disk();

// Whether the file (existing or not) lies in the folder or below it, both
// taken with their links followed.
bool inside_folder(const std::string& path, const std::string& folder);

}  // namespace orrery
