#pragma once
// The image as the program shows it, as one JSON document: every value is the text a window
// shows for it, taken from that window's model.

#include <nlohmann/json.hpp>

#include "core/app_context.h"

namespace radiocps {

using Json = nlohmann::ordered_json;

// The whole document, in this key order: "bands", "vfos", "channels", "unlistedChannels",
// "identity", then one key per editor that has an export below. Loads the channel table, so channels outside the
// bands are erased in the context's image as the program does.
Json ExportImageJson(AppContext& context);

// The same for an image alone, in a fresh context of that language and radio model (the image
// is not touched).
Json ExportImageJson(const MemoryImage& image, int lang, bool extendedModel = false);

// One export per editor; each adds its keys to the document. An editor without one is simply
// absent from the document.
void ExportBands(AppContext& context, Json& document);
void ExportChannels(AppContext& context, Json& document);  // "vfos", "channels" and more
void ExportIdentity(AppContext& context, Json& document);

// The JSON keys of the channel table's columns 1-14, in column order.
const char* ChannelColumnKey(int column);

}  // namespace radiocps
