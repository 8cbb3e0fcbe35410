#include "geo/geobject.h"

geobject::geobject(short type) : type(type) {}

geobject::geobject(const geobject& other) : type(other.type) {}

geobject& geobject::operator=(const geobject& other) {
    type = other.type;
    return *this;
}

// No class replaces this slot: through the virtual table the answer is always the origin.
G_POINT geobject::GetClosestPoint(G_POINT) {
    return G_POINT{0.0, 0.0};
}

geobject::~geobject() = default;
