#pragma once

#include "geo/geobject.h"

// One cell of a list body seen as a shape: operations act on the object the cell refers to or
// on the value the list owns. An item must not outlive the body of its cell.
class GEO_API geoitem : public geobject {
public:
    list_item* cell;

    geoitem();
    explicit geoitem(list_item* c);
    geoitem(const geoitem& other);
    geoitem& operator=(const geoitem& other);

    // The cell's type (an owned value reports its negated type code).
    int type();
    char closed();
    geolist_ref operator&&(geobject& o);
    geolist_ref operator||(geobject& o);
    geolist_ref operator-(geobject& o);

    GEO_OBJECT_SLOTS(geoitem);
};
