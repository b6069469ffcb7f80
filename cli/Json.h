// The JSON of the commands' --json output: one serialiser for every command, keys in the order
// they are set, one object a line.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// value on one line of out.
void PrintJson(std::ostream& out, const Json& value);
