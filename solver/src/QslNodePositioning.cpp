#include "QslLiesOn.h"
#include "geo/distance.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"

namespace {

// The node at the other end of the primitive from the node: the end for its start, else the
// start.
QslNode* FarEnd(QslPrimitive* primitive, QslNode* node) {
    return primitive->GetStart() == node ? primitive->GetEnd() : primitive->GetStart();
}

} // namespace

// Decided by the far end of the node's primitive on the other tracker: the crossing nearer to the
// reference point is the near one, and the node keeps whichever of the two that end is nearer
// to. A line that misses the circle is measured by its parallel through the circle's point
// nearest the node; a line that touches it keeps the near crossing.
QslIntersectionAttribute QslNode::CalculateIntersectionAttribute(QslCirTracker* circle,
                                                                 short index) {
    QslTracker* other = GetTracker(index);
    if (other == circle)
        return QSL_NEAREST;
    geobject& ring = circle->GetGeometry();
    geolist_ref crossings = ring % other->GetGeometry();
    g_point reference;
    if (crossings.count() == 2)
        reference = mPosition;
    if (other->GetType() == QSL_LINEAR_TRACKER && crossings.count() != 2) {
        if (crossings.count() > 0)
            return QSL_NEAR_FAR_END;
        reference = g_point(ring & mPosition);
        line parallel(other->GetGeometry() & reference);
        crossings = ring % parallel;
    }
    if (crossings.count() != 2)
        return QSL_NEAREST;
    QslNode* farEnd = nullptr;
    for (QslPrimitive* primitive : mPrimitives) {
        if (primitive->GetTracker() != other)
            continue;
        farEnd = FarEnd(primitive, this);
        if (farEnd == nullptr || !QslLiesOn(farEnd->GetPoint(), ring))
            break;
        farEnd = nullptr;
    }
    if (farEnd == nullptr)
        return QSL_NEAREST;
    g_point first(crossings[0]);
    g_point second(crossings[1]);
    const bool firstIsNear = GeoDistance(second, reference) > GeoDistance(first, reference);
    g_point& nearCrossing = firstIsNear ? first : second;
    g_point& farCrossing = firstIsNear ? second : first;
    return GeoDistance(farEnd->GetPoint(), nearCrossing) <
                   GeoDistance(farEnd->GetPoint(), farCrossing)
               ? QSL_NEAR_FAR_END
               : QSL_AWAY_FROM_FAR_END;
}
