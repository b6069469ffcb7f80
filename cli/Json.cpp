#include "Json.h"

#include <ostream>

void PrintJson(std::ostream& out, const Json& value) {
  // Text from files (tileset names, paths) may hold bytes that are not UTF-8; they are replaced
  // rather than ending the output.
  out << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}
