// The files a run reads and writes by its settings (the key script, the
// dump, the log, the sound file and the printer file), which must be files
// of their own: an output that is another of them replaces or corrupts it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/settings.h"

namespace orrery {

// Whether two paths name one file: the same regular file on disk, or the
// same name for one that does not exist yet. Devices are never the same
// file (/dev/null may well take every output).
bool same_file(const std::string& a, const std::string& b);

struct RunFile {
  Setting setting;
  std::string path;
};

// The files of a run: in script mode the key script, the dump and the log,
// then in every mode the WAV file and the printer file (not a command).
// Settings that name none are left out.
std::vector<RunFile> files_of_run(const Settings& settings, bool script_mode);

// A Failure naming the first two settings that name one file, or an output
// in the disk of the installation, before any output is made.
void refuse_shared_files(const Settings& settings, bool script_mode);

// Whether the path is one of the run's files other than those of the
// settings given as exceptions, or lies in the disk of the installation.
bool names_another_run_file(const Settings& settings, const std::string& path, const std::vector<Setting>& except);

}  // namespace orrery
