// Loading a module: only from the program's own folder (or the installed
// programs' folder, for the orrery command in bin/), never from a path that
// the environment or the working folder could change.
#include "platform/base/loadable_module.h"

#include <dlfcn.h>

#include <filesystem>

#include "orrery_module_build.h"
#include "platform/base/executable_folder.h"
#include "platform/base/module_file_check.h"

namespace orrery {

const char* module_version() { return ORRERY_VERSION; }
const char* module_build() { return ORRERY_MODULE_BUILD; }

namespace {

// Why the table a module holds cannot serve this program, in words that
// follow the module's name; "" when it can.
std::string table_fault(const ModuleHeader* table) {
  if (table == nullptr) return "is not the module it should be";
  if (std::string(table->version) != module_version()) {
    return "is of Orrery " + std::string(table->version) + " and the program of " + module_version() +
           "; install them together";
  }
  if (std::string(table->build) != module_build()) {
    return "is of another build of Orrery " + std::string(table->version) + " than the program; install them together";
  }
  return "";
}

}  // namespace

const ModuleHeader* load_module(const char* file_name, const char* symbol, std::string& why) {
  namespace fs = std::filesystem;
  const fs::path own = executable_folder();
  if (own.empty()) {
    why = "the program's own folder, where " + std::string(file_name) + " is, cannot be found";
    return nullptr;
  }
  for (const fs::path& place : {own / file_name, (own / ORRERY_INSTALLED_PROGRAMS / file_name).lexically_normal()}) {
    std::error_code error;
    if (!fs::is_regular_file(place, error)) continue;
    if (const std::string fault = module_file_fault(place); !fault.empty()) {
      why = place.string() + " " + fault;
      return nullptr;
    }
    // Every symbol is bound now, so that a library the module needs and
    // the machine lacks is told here rather than met in the middle of a run.
    void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* text = ::dlerror();
      why = text != nullptr ? text : "it cannot be loaded";
      return nullptr;
    }
    const auto* table = static_cast<const ModuleHeader*>(::dlsym(handle, symbol));
    if (const std::string fault = table_fault(table); !fault.empty()) {
      why = place.string() + " " + fault;
      return nullptr;
    }
    return table;
  }
  why = "no " + std::string(file_name) + " beside the program";
  return nullptr;
}

}  // namespace orrery
