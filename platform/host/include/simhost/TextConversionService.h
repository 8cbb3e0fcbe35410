// The host's text conversion service, code 5678 of HostCallByCode: converts
// one piece of text between the host's text (the process's code page) and
// the system's text (UTF-8), as the request block asks (layout in
// TextConversionRequest.h).
#pragma once

#include <cstdint>

namespace simhost {

// Writes the converted piece to the request's destination and its byte count
// to the reply. False, with nothing written, for a missing block, an unknown
// kind, a null address or a result longer than the reply's 16-bit count can
// report.
bool ConvertTextPiece(intptr_t request, intptr_t reply);

} // namespace simhost
