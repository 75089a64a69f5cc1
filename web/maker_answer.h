// The page's makers answer the page in JSON, held until the next call:
// the page reads it at the pointer returned, maker_result_size bytes long.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace maker {

// Holds text as the answer; its bytes.
const char* answer(std::string text);

std::string json_string(std::string_view text);
std::string json_list(const std::vector<std::string>& texts);

// {"ok": false, "messages": [...]}
std::string refused_json(const std::vector<std::string>& messages);

}  // namespace maker
