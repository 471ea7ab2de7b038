#pragma once
// A JSON Schema (draft 2020-12) of the configuration document that the export prints and the
// import reads: every key, its type, the texts each list offers in either language, what may
// be typed into each text, and which keys are optional. It is made from the same field
// tables and key rules as the import, so an editor that checks a document against it never
// refuses a document the import would take; the import still checks what a schema cannot
// (a frequency inside the radio's bands, a tone range, rows that depend on each other).

#include <nlohmann/json.hpp>

namespace radiocps {

nlohmann::ordered_json ConfigurationSchema();

}  // namespace radiocps
