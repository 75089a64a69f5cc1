// Number texts and the conversions the programs rely on, in single precision.
#pragma once

#include "platform/base/types.h"

namespace orrery {

// A blank, or "-" when negative; at most 7 significant digits; no zero before
// the point (" .5"); exponent form for large and tiny values (" 1E+07").
Text number_text(float value);

// The text's leading number, 0 if none. "&H" and up to four hexadecimal
// digits are a 16-bit two's-complement pattern ("&HFFFF" is -1).
float text_number(const Text& text);

// Nearest whole number, a half to the even one. A value outside the range of
// a 16-bit-or-wider integer position is a Failure ("overflow").
int round_int(float value);

// The largest whole number not above the value.
float floor_int(float value);

}  // namespace orrery
