// The system's simple beep. There is no sound here: each beep is recorded so
// that what a plug-in signals can be checked.
#pragma once

#include "win/WinApi.h"

namespace win {

// Records one beep of the given sound type (-1 is the simple beep).
WIN_API bool MessageBeep(unsigned type);
// The number of beeps recorded since the process started.
WIN_API int RecordedBeepCount();

} // namespace win
