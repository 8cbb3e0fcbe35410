// Dialog 129, which edits the tapered extrude object's default angle and
// height.
#pragma once

#include <cstdint>

struct TaperDialogData {
    int32_t dialog = 0;
    double angle = 0;
    double height = 0;
};

// True when the dialog could be verified and closed with OK.
bool RunTaperDialog(TaperDialogData& data);

// Event 4: edits fields 1 and 2 of the default record of the parameter
// format (the message value) when no object is given; 0 on OK, -5 otherwise.
int32_t EditTaperDefaults(intptr_t object, intptr_t format);
