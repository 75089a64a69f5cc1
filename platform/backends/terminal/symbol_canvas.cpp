// Finding the symbols module: linked in, or loaded beside the program.
#include "platform/backends/terminal/symbol_canvas.h"

#include "platform/base/failure.h"

namespace orrery {

std::unique_ptr<SymbolCanvas> make_symbol_canvas(SymbolSet symbols, int columns) {
  std::string why;
  const SymbolsModule* module = module_table(&orrery_symbols_module, symbols_module_file, "orrery_symbols_module", why);
  if (module == nullptr) {
    throw Failure("the graphics screen cannot be shown as symbols in this terminal, for its module cannot be loaded: " +
                  why);
  }
  return module->make_canvas(symbols, columns);
}

}  // namespace orrery
