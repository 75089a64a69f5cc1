// Turns the bytes a terminal sends for key presses into the keyboard's key
// presses: UTF-8 characters, control keys and the escape sequences of the
// common terminals. Pure: it knows nothing of time; the caller says when the
// escape delay has passed with nothing more coming.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace orrery {

class KeyDecoder {
 public:
  // Decodes as much as the bytes so far allow; the start of a sequence that
  // is not complete yet is held for the next bytes.
  void feed(std::string_view bytes);

  // The escape delay passed and nothing followed: a lone ESC is the Esc key,
  // and any other unfinished sequence is dropped.
  void expire();

  // Whether bytes are held, waiting for the rest of a sequence.
  bool holding() const { return !pending_.empty() || skipping_string_; }

  // The key presses decoded so far, oldest first; they are handed over once.
  std::vector<KeyPress> take_keys();

 private:
  void decode();

  std::string pending_;
  // Within a control string too long to hold: bytes are dropped up to its end.
  bool skipping_string_ = false;
  std::vector<KeyPress> keys_;
};

}  // namespace orrery
