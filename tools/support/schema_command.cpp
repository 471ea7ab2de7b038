/*
 * Prints the configuration's JSON Schema, indented by two spaces, through PrintOutput, so that a
 * failed write shows in the exit code.
 */
#include "tools/support/schema_command.h"

#include "interchange/json_schema.h"
#include "tools/support/command_help.h"
#include "tools/support/standard_output.h"

namespace radiocps {

int RunSchemaCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << FormatCommandUsage("schema");
        return 64;
    }
    return PrintOutput(out, err, "schema", ConfigurationSchema().dump(2) + "\n", 0);
}

}  // namespace radiocps
