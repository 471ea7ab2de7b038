#pragma once
// radiocps-cli schema: the JSON Schema of the configuration that export prints and import
// reads, for an editor to complete and check a document with.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

int RunSchemaCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
