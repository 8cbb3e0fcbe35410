#pragma once

// The code of a construction keyword: the first word of the table that equals the text without
// regard to ASCII letter case, 0 for a word the table does not hold. The text is not null.
char ParseKeyword(const char* text);
