#include "tools/support/schema_command.h"

#include "interchange/json_schema.h"
#include "tools/support/command_help.h"

namespace radiocps {

int RunSchemaCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << FormatCommandUsage("schema");
        return 64;
    }
    out << ConfigurationSchema().dump(2) << "\n";
    return 0;
}

}  // namespace radiocps
