// The keys of the terminal: standard input read without waiting and decoded,
// a lone Esc told from the start of an escape sequence by the time between
// the bytes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/backends/terminal/key_decoder.h"
#include "platform/base/types.h"

namespace orrery {

class TerminalInput {
 public:
  // Bytes that arrived by another way (read while waiting for the answer to
  // a query), at now_ms.
  void feed(std::string_view typed, double now_ms);

  // Reads what standard input has, without waiting; the keys decoded so
  // far. A terminal that has gone ends the run as a hang-up does.
  std::vector<KeyPress> read(double now_ms);

  // When the bytes held for the rest of an escape sequence are given up;
  // infinity when none are held.
  double escape_deadline_ms() const;

 private:
  KeyDecoder decoder_;
  double last_input_ms_ = 0;
};

}  // namespace orrery
