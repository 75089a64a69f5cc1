// The parts of the run-time that stand on a large library of their own (the
// window and the sound device on SDL2, the terminal's symbols on chafa) are
// modules beside the programs, loaded when a run first chooses one: a
// program in a terminal maps none of those libraries, and starts as quickly
// as ncurses alone lets it.
//
// A module exports one table of entry points under a C name. An executable
// that links a module's code in (a test program, say) has the table already
// and loads nothing.
#pragma once

#include <string>

namespace orrery {

// What every module's table starts from: the version of the run-time it was
// built with and the build of its interface (a hash of the run-time's
// headers and of the compiler and options that shaped their code), which
// must both be the program's own, for the two share the run-time's classes.
// A table is a struct derived from it, made with ORRERY_MODULE_HEADER of
// the generated header "orrery_module_build.h".
struct ModuleHeader {
  const char* version;
  const char* build;
};

// The version and the build every table carries.
const char* module_version();
const char* module_build();

// The table `symbol` of the module `file_name` (as "orrery-window.so"),
// loaded from the program's own folder or, for the orrery command, from the
// folder of the installed programs. A file that is not whole is refused
// before it is loaded. Nullptr when it cannot be loaded; `why` then says
// why, in words for the reader.
const ModuleHeader* load_module(const char* file_name, const char* symbol, std::string& why);

// The table of type Table: `linked` when the executable holds the module's
// code, else the module loaded.
template <class Table>
const Table* module_table(const Table* linked, const char* file_name, const char* symbol, std::string& why) {
  if (linked != nullptr) return linked;
  return static_cast<const Table*>(load_module(file_name, symbol, why));
}

}  // namespace orrery
