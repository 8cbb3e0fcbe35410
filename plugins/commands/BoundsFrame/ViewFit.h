// The fit of the view to the objects of interest: the selected objects when
// there are any, otherwise every object, found in the edited container or on
// the layers searched.
#pragma once

#include "Rect2D.h"

// The state of one fit: the bounds collected so far and how they are chosen.
struct FitBounds {
    BoundingRect bounds;
    bool selectedOnly = false;
    bool activeLayerOnly = false;
};

// Centres the view on the objects and zooms so that they fill 90 % of the
// drawing window; leaves the view alone when there is nothing to fit.
void FitViewToObjects();
