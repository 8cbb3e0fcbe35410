#pragma once

#include "geo/geolist.h"
#include "geo/tolerance.h"

// Runs the construction form that a list's cells pick (form(out, cells, count) answers the
// GeoError code) on a copy of value, and keeps the copy only when the form succeeds.
template <class Value, class Form>
bool AssignFromList(Value& value, const geolist& list, Form form) {
    GeoError() = 0;
    const geolist_pr* body = list.body;
    int count = body == nullptr ? 0 : body->count;
    Value out = value;
    GeoError() = form(out, count == 0 ? nullptr : body->items, count);
    if (GeoError() == 0)
        value = out;
    return GeoError() == 0;
}
