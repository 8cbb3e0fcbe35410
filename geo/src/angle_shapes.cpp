#include "geo/angle.h"
#include "geo/geolist.h"
#include "geo/poly_member.h"
#include "geo/segment.h"
#include "list_body.h"
#include "polygon_kernel.h"

// The members of an angle that need other shapes: the interior angle at a polygon's vertex, and
// the shape operations, which an angle answers with a zero frame and empty lists.

namespace {

// The interior angle at the member's vertex; 0 for a member of no polygon.
double InteriorAngle(const poly_member& m) {
    if (m.owner != GEO_POLYGON || m.poly == nullptr)
        return 0.0;
    return PolyVertexAngle(*m.poly, m.index, false);
}

// A result list on a body of its own without cells.
geolist_ref EmptyResult() {
    return ResultOfCells(nullptr, 0);
}

} // namespace

angle::angle(poly_member& m) : geobject(GEO_ANGLE), value(InteriorAngle(m)) {}

angle& angle::operator=(poly_member& m) {
    value = InteriorAngle(m);
    return *this;
}

segment angle::frame() {
    return segment();
}

geolist_ref angle::operator%(const geobject&) const {
    return EmptyResult();
}

geolist_ref angle::operator<<(geobject&) {
    return EmptyResult();
}

geolist_ref angle::operator>>(geobject&) {
    return EmptyResult();
}
