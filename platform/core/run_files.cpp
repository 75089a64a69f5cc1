// The files of a run, compared by what they are on disk.
#include "platform/core/run_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/disk_folder.h"
#include "platform/base/failure.h"
#include "platform/base/visible_text.h"

namespace orrery {

bool same_file(const std::string& a, const std::string& b) {
  // An empty path names no file, so two settings left empty do not clash.
  if (a.empty() || b.empty()) return false;
  struct stat first {};
  struct stat second {};
  const bool a_exists = ::stat(a.c_str(), &first) == 0;
  const bool b_exists = ::stat(b.c_str(), &second) == 0;
  if (a_exists && b_exists) {
    // Device and inode together identify a file, so two hard links, or a symbolic link and its
    // target, are the same. Testing the type of one is enough, as both are then one inode.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino && S_ISREG(first.st_mode);
  }
  if (a_exists || b_exists) return false;
  // With neither file there to look up, only the names can be compared, made absolute and with
  // dots resolved as text: "out/../a.txt" and "a.txt" are equal.
  std::error_code ignored;
  return std::filesystem::absolute(a, ignored).lexically_normal() ==
         std::filesystem::absolute(b, ignored).lexically_normal();
}

// The order decides which setting a refusal names first, so it is part of the result.
std::vector<RunFile> files_of_run(const Settings& settings, bool script_mode) {
  std::vector<RunFile> files;
  if (script_mode) {
    files.push_back({Setting::keys, settings.keys_path});
    files.push_back({Setting::dump, settings.dump_path});
    files.push_back({Setting::log, settings.log_path});
  }
  if (settings.sound.way == SoundWay::wav) files.push_back({Setting::sound, settings.sound.wav_path});
  // A leading bar marks a command, which has no file to compare.
  if (!settings.printer.starts_with('|')) files.push_back({Setting::printer, settings.printer});
  // Empty paths are dropped last and in place, which keeps the order of the rest.
  std::erase_if(files, [](const RunFile& file) { return file.path.empty(); });
  return files;
}

// Each pair is compared once, the earlier file first, and the first clash ends the check. With
// keys, dump and log these are keys-dump, keys-log, then dump-log.
void refuse_shared_files(const Settings& settings, bool script_mode) {
  const std::vector<RunFile> files = files_of_run(settings, script_mode);
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (!same_file(files[i].path, files[j].path)) continue;
      throw Failure(std::string(setting_entry(files[i].setting).name) + " and " + setting_entry(files[j].setting).name +
                    " name one file, " +
                    visible_text(files[i].path) +
                    ": the key script, the dump, the log, the sound file and the printer file must be different files");
    }
  }
  // The printer's file is looked at when a job is printed: most runs print
  // nothing, and its default lies in whatever folder the run is in.
  const std::string disk = installed_disk();
  // The key script may lie in the installation's disk, since it is an input; the dump, the log and
  // the sound file may not.
  for (const RunFile& file : files) {
    if (file.setting == Setting::keys || file.setting == Setting::printer || !inside_folder(file.path, disk)) continue;
    throw Failure(std::string(setting_entry(file.setting).name) + " names " + visible_text(file.path) +
                  ", in the disk of the installation " + disk + ", which is never written");
  }
}

// The exceptions do not lift the ban on the installation's disk, which is tested before they are
// looked at. Script mode is assumed whatever the run's mode, so the key script, the dump and the
// log count even in a run that does not use them.
bool names_another_run_file(const Settings& settings, const std::string& path, const std::vector<Setting>& except) {
  if (inside_folder(path, installed_disk())) return true;  // nor is the installation's disk written
  const std::vector<RunFile> files = files_of_run(settings, true);
  return std::any_of(files.begin(), files.end(), [&](const RunFile& file) {
    // The exceptions are looked up first, so an excepted file is not compared at all.
    return std::find(except.begin(), except.end(), file.setting) == except.end() && same_file(file.path, path);
  });
}

}  // namespace orrery
