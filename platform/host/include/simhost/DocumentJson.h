// A drawing as a JSON file: the host version and units it was made with, its
// classes and defaults, and the header's object tree (layers with their
// objects, the resource list with formats, records and other resources, data
// nodes). Only values that differ from a new object's are written, so a
// saved drawing loads and saves again to the same text. An object read
// without bounds gets those of its geometry (a text: of its box, with its top
// left corner at its start).
#pragma once

#include "simhost/SimHost.h"

#include <string>

namespace simhost {

// Replaces the host's drawing (and its version and units settings) with the
// one in the text; on an error the host keeps its drawing and error says why.
bool LoadDrawingJson(SimHost& host, const std::string& text, std::string& error);
// The host's drawing as JSON text, indented by two blanks.
std::string SaveDrawingJson(SimHost& host);

bool LoadDrawingFile(SimHost& host, const std::string& path, std::string& error);
bool SaveDrawingFile(SimHost& host, const std::string& path, std::string& error);

} // namespace simhost
