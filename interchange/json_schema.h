#pragma once
// A JSON Schema (draft 2020-12) of the configuration document that the export prints and the
// import reads: every key, its type, the texts each list takes in the document's language, what
// may be typed into each text, which keys are optional, and for VFOs and memory channels their
// own fields. It is made from the same field tables and key rules as the import, so every
// export validates, and a document it takes the import takes too, but for what a schema cannot
// say (a frequency inside the radio's bands, rows that depend on each other, values a radio
// holds that are kept only unchanged): its description lists those.

#include <nlohmann/json.hpp>

namespace radiocps {

nlohmann::ordered_json ConfigurationSchema();

}  // namespace radiocps
