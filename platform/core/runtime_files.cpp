// Runtime: numbered files and the devices "scrn:" and "lpt1:". Writes to
// "scrn:" are direct screen output; the printer and disk files keep their
// own output column.
#include <filesystem>

#include "platform/base/ascii_case.h"
#include "platform/base/disk_folder.h"
#include "platform/base/visible_text.h"
#include "platform/core/file_names.h"
#include "platform/core/input_file.h"
#include "platform/core/printer.h"
#include "platform/core/runtime_state.h"

namespace orrery {

namespace {

constexpr int max_file_number = 255;

bool is_device(const Text& name, const char* device) { return same_but_case(name, device); }

void check_number(File file) {
  if (file.number < 1 || file.number > max_file_number) throw Failure("bad file number " + std::to_string(file.number));
}

std::string file_label(File file) { return "file " + std::to_string(file.number); }

// The installation's disk is never written, from whatever folder the name
// leads into it; anywhere else a name with a path is honoured.
bool in_installed_disk(const std::string& path) { return inside_folder(path, installed_disk()); }

std::string never_written_text(const char* what, const Text& name) {
  return std::string("cannot ") + what + " " + name + ": it would be in the disk of the installation " +
         installed_disk() + ", which is never written; give a name in another folder";
}

// A printer failure is recorded in the log before it goes on to the program,
// which may well catch it and carry on.
template <typename Action>
auto noting_printer_failure(Backend& backend, Action action) {
  try {
    return action();
  } catch (const PrinterFailure& failure) {
    backend.log_event("print_failed " + visible_text(failure.what()));
    throw;
  }
}

}  // namespace

void Runtime::open_file(const Text& name, FileMode mode, File file, int record_length) {
  check_number(file);
  State& s = *state_;
  if (s.files.count(file.number) != 0) throw Failure(file_label(file) + " is already open");
  if (name.empty()) throw Failure("cannot open a file with an empty name");

  OpenFile opened;
  opened.name = name;
  const bool screen = is_device(name, "scrn:");
  const bool printer = is_device(name, "lpt1:");
  if (screen || printer) {
    if (mode == FileMode::input || mode == FileMode::random) {
      throw Failure("cannot open " + name + ": the device takes output only");
    }
    if (screen) {
      opened.kind = OpenFile::Kind::screen;
    } else {
      opened.kind = OpenFile::Kind::printer;
      s.backend->log_event("print_open lpt1:");
      opened.output = noting_printer_failure(*s.backend, [&] {
        const std::string& setting = s.settings.printer;
        if (!setting.starts_with('|') && in_installed_disk(setting)) {
          throw PrinterFailure(never_written_text("print to", setting));
        }
        return std::make_unique<PrinterJob>(setting, s.printer_record, s.settings.printer_timeout_ms,
                                            s.backend->wait_interrupt());
      });
    }
  } else if (mode == FileMode::input) {
    const auto path = resolve_input_name(name, s.settings.disk);
    if (!path) throw Failure(missing_input_text(name, s.settings.disk));
    opened.kind = OpenFile::Kind::input;
    std::string contents = read_input_file(*path, "cannot open " + name);
    // The length counts everything, also what follows a Ctrl-Z.
    opened.input_length = static_cast<long long>(contents.size());
    opened.input = std::make_unique<InputText>(name, std::move(contents));
  } else if (mode == FileMode::random) {
    opened.kind = OpenFile::Kind::random;
    // An existing record file is found where input files are (here, then on
    // the disk, read only), so that a library on the disk is read from any
    // folder; only a file found nowhere is created, here.
    RecordFilePath path = resolve_record_name(name, s.settings.disk);
    if (!path.read_only && in_installed_disk(path.path)) {
      if (!std::filesystem::exists(path.path)) throw Failure(never_written_text("make", name));
      path.read_only = true;
    }
    std::error_code ignored;
    opened.created = !std::filesystem::exists(path.path, ignored);
    opened.random = std::make_unique<RandomFile>(name, path.path, record_length, path.read_only);
  } else {
    opened.kind = OpenFile::Kind::output;
    const std::string path = resolve_output_name(name);
    if (in_installed_disk(path)) throw Failure(never_written_text("write", name));
    opened.output = std::make_unique<DiskOutput>(name, path, mode == FileMode::append);
  }
  s.files.emplace(file.number, std::move(opened));
}

bool Runtime::created(File file) const {
  const auto it = state_->files.find(file.number);
  return it != state_->files.end() && it->second.created;
}

void Runtime::say_after_run(const Text& line) { state_->after_run.push_back(line); }

void Runtime::close_file(File file) {
  State& s = *state_;
  const auto it = s.files.find(file.number);
  if (it == s.files.end()) return;
  // The number is free again even when delivering what was written fails.
  OpenFile closing = std::move(it->second);
  s.files.erase(it);
  if (closing.kind != OpenFile::Kind::printer) {
    if (closing.output) closing.output->close();
    return;
  }
  s.backend->log_event("print_close lpt1:");
  // A command that takes the job may write to the terminal itself.
  struct RepaintAfterCommand {
    Backend& backend;
    bool command;
    ~RepaintAfterCommand() {
      if (command) backend.repaint();
    }
  } repaint{*s.backend, s.settings.printer.starts_with('|')};
  // A job that lost part of its text closes without being delivered.
  const int delivered_before = s.printer_record.delivered;
  noting_printer_failure(*s.backend, [&] { closing.output->close(); });
  if (s.printer_record.delivered > delivered_before) {
    s.backend->printout_delivered("printout " + s.printer_record.last_destination);
  }
}

namespace {

OpenFile& find_open(std::map<int, OpenFile>& files, File file) {
  check_number(file);
  const auto it = files.find(file.number);
  if (it == files.end()) throw Failure(file_label(file) + " is not open");
  return it->second;
}

InputText& input_of(std::map<int, OpenFile>& files, File file) {
  OpenFile& open = find_open(files, file);
  if (open.kind != OpenFile::Kind::input) throw Failure(file_label(file) + " is not open for input");
  return *open.input;
}

RandomFile& random_of(std::map<int, OpenFile>& files, File file) {
  OpenFile& open = find_open(files, file);
  if (open.kind != OpenFile::Kind::random) throw Failure(file_label(file) + " is not open in random mode");
  return *open.random;
}

}  // namespace

long long Runtime::file_length(File file) {
  OpenFile& open = find_open(state_->files, file);
  switch (open.kind) {
    case OpenFile::Kind::input:
      return open.input_length;
    case OpenFile::Kind::random:
      return open.random->length();
    case OpenFile::Kind::output:
    case OpenFile::Kind::printer:
      return open.output->length();
    case OpenFile::Kind::screen:
      break;
  }
  return 0;
}

Text Runtime::read_line(File file) { return input_of(state_->files, file).read_line(); }
Text Runtime::read_item(File file) { return input_of(state_->files, file).read_item(); }
float Runtime::read_number_item(File file) { return input_of(state_->files, file).read_number_item(); }

namespace {

// The output side of an open file; nullptr for the screen.
OutputChannel* output_of(std::map<int, OpenFile>& files, File file) {
  OpenFile& open = find_open(files, file);
  if (open.kind == OpenFile::Kind::screen) return nullptr;
  if (!open.output) throw Failure(file_label(file) + " is not open for output");
  return open.output.get();
}

}  // namespace

void Runtime::write_text(File file, const Text& text) {
  if (OutputChannel* out = output_of(state_->files, file)) {
    noting_printer_failure(*state_->backend, [&] { out->write_text(text); });
  } else {
    print_text(text);
  }
}

void Runtime::write_line(File file, const Text& text) {
  if (OutputChannel* out = output_of(state_->files, file)) {
    noting_printer_failure(*state_->backend, [&] { out->write_line(text); });
  } else {
    print_line(text);
  }
}

void Runtime::tab_to(File file, int column) {
  if (OutputChannel* out = output_of(state_->files, file)) {
    noting_printer_failure(*state_->backend, [&] { out->tab_to(column); });
  } else {
    tab_to(column);
  }
}

void Runtime::skip(File file, int count) {
  if (OutputChannel* out = output_of(state_->files, file)) {
    noting_printer_failure(*state_->backend, [&] { out->skip(count); });
  } else {
    skip(count);
  }
}

void Runtime::define_fields(File file, const std::vector<int>& widths) {
  random_of(state_->files, file).define_fields(widths);
}
void Runtime::get_record(File file) { random_of(state_->files, file).get_record(); }

Text Runtime::field(File file, int index) const { return random_of(state_->files, file).field(index); }


}  // namespace orrery
