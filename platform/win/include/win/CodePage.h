// The multibyte code page of the process (the system's text code page) and
// the byte classes of its double-byte characters: a lead byte starts a
// two-byte character whose second byte is a trail byte.
#pragma once

#include "win/WinApi.h"

namespace win {

// 1252 (western, single-byte) until a code page is chosen.
WIN_API unsigned GetProcessCodePage();
// Makes a known code page (1252, 932, 936, 949, 950) the process's; false,
// and nothing changes, for any other number.
WIN_API bool SetProcessCodePage(unsigned codePage);

// In the process's code page.
WIN_API bool IsLeadByte(unsigned char byte);
WIN_API bool IsTrailByte(unsigned char byte);

} // namespace win
