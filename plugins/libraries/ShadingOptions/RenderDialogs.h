// The settings dialogs of the 'rdgl' record (14000) and of the 'rdqx' record
// (14001).
#pragma once

#include <cstdint>
#include <string_view>

namespace ShadingOptions {

// True when the dialog was closed with OK (the record then holds the
// dialog's values); false when it was cancelled, cannot run or has no record.
bool RunGeneralDialog();
bool RunQualityDialog();

// The count of the quality dialog's text item: optional blanks, a decimal
// integer, then only blanks; false for any other text or a number that is
// not from 1 to 31.
bool ParseCount(std::string_view text, int16_t& count);

} // namespace ShadingOptions
