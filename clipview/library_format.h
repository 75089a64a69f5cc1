// The record layout of a picture library, shared by the viewer and the
// cliplib tool: a name file of 16-byte records and a picture file of
// 572-byte records, record k of one belonging to record k of the other.
#pragma once

#include <cstdint>

namespace clipview {

inline constexpr int name_record_bytes = 16;
inline constexpr int label_bytes = 11;  // the part of a name shown as its label
inline constexpr int picture_width_px = 88;
inline constexpr int picture_height_px = 52;
inline constexpr int picture_row_bytes = picture_width_px / 8;
inline constexpr int picture_record_bytes = picture_row_bytes * picture_height_px;  // 572

// The number of pictures that a name file of this many bytes holds, as the
// viewer counts them: the length divided by 16 and rounded to the nearest
// whole number, an exact half to the even one. A count that a 16-bit
// number cannot hold is a Failure.
std::int16_t picture_count_for(long long name_file_bytes);

}  // namespace clipview
