/*
 * Builds the text of numbered records that refer to one another by integer tags. A builder takes a
 * block of consecutive tags, stores the one that stands for its entity as the entity's ordinal,
 * and later builders find it again through tag(). The order of calls therefore matters: the header
 * first, then nodes, then the primitives on them, then constraints and dimensions. Coordinates are
 * not kept here but read from the model's nodes when a record is built. Without a names manager
 * the builders fall back on tag 0 and the origin, or return no text for a dimension.
 */
#include "journal/QslCaptureXMT.h"

#include "QslNumberText.h"
#include "geo/distance.h"
#include "geo/g_point.h"
#include "geo/tolerance.h"
#include "qsl/QslAngular.h"
#include "qsl/QslDimension.h"
#include "qsl/QslNNDistance.h"
#include "qsl/QslNNOrthoDistance.h"
#include "qsl/QslNamesManager.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslRadial.h"
#include "qsl/QslSSDistance.h"

namespace {

// The transmit format's spacing is uneven from record to record; every text below is the file's
// own, blanks included.

const char* const kHeader =
    "# DCM interface transmit file.\n"
    "# DCM version 370 res_linear   1.0000000000000000e-008 res_size   1.0000000000000000e+003 "
    "sub_version 370 \n"
    "#\n"
    "CLASS DISPLAY_LIST 0 \n"
    "DCM_VERSION 370 \n"
    "RES_LINEAR 1e-008 \n"
    "RES_SIZE 999.9999999999999 \n"
    "SUB_VERSION 370 \n"
    "# \n"
    "CLASS LINE 1 \n"
    "FBASE_POINT 0.0 0.0 \n"
    "FDIRECTION 0 1 \n"
    "# \n"
    "CLASS BOUNDED_LINE 2 \n"
    "POSITION 1 \n"
    "VISIBLE 0 \n"
    "PICKING_TAG 2 \n"
    "FIXED 1 \n"
    "FDEBUG_INT 2 \n"
    "FMY_LINE TAG 1 \n"
    "# \n"
    "CLASS LINE 3 \n"
    "FBASE_POINT 0.0 0.0\n"
    "FDIRECTION 1 0 \n"
    "# \n"
    "CLASS BOUNDED_LINE 4 \n"
    "POSITION 2 \n"
    "VISIBLE 0 \n"
    "PICKING_TAG 1 \n"
    "FIXED 1 \n"
    "FDEBUG_INT 1 \n"
    "FMY_LINE TAG 3 \n";

// The header's bounded lines through the origin: tag 2 runs along (0, 1), tag 4 along (1, 0).
const int kVerticalLineTag = 2;
// These two tags are written out inside kHeader, and the writer's tag counter starts right after
// them, so the header text, both constants and the counter's initial value have to change
// together.
const int kHorizontalLineTag = 4;

// The last lines of the dimension records of each kind.
const char* const kDistanceTail = "DISTANCE 8.401703305779785  \n"
                                  "RATIO 0.4897868165194895  \n"
                                  "FSECTOR 100  \n"
                                  "FANTICLOCKWISE 0  \n";
const char* const kRadialTail = "DISTANCE 50  \n"
                                "RATIO 0.4897868165194895  \n"
                                "FSECTOR 0  \n"
                                "FANTICLOCKWISE 1  \n"
                                "FDIRECTION 0 0  \n";
const char* const kAngularTail = "DISTANCE -50  \n"
                                 "RATIO 0.4897868165194895  \n"
                                 "FSECTOR 115  \n"
                                 "FANTICLOCKWISE 1  \n"
                                 "FDIRECTION 0 0  \n";
// Pi divided by 180: an angle of 90 degrees becomes 1.570796.
const double kRadiansPerDegree = 0.017453292519943295;

const char* const kArcAngleTail = "DISTANCE 50  \n"
                                  "RATIO 0.4897868165194895  \n"
                                  "FSECTOR 100  \n"
                                  "FANTICLOCKWISE 1  \n"
                                  "FDIRECTION 0 0  \n";

// "%d" and " %d".
std::string D(int value) {
    return std::to_string(value);
}
std::string SD(int value) {
    // The blank belongs to the format. After text that already ends in one, such as "CLASS POINT
    // ", the number stands behind two blanks.
    return ' ' + std::to_string(value);
}

// "%8f" and "%f".
std::string F8(double value) {
    return QslFixed(value, 6, 8);
}
std::string F(double value) {
    // No minimum width is asked for, as the result is passed on as the value text of a dimension:
    // 12.5 gives "12.500000".
    return QslFixed(value, 6);
}

// A point and its vertex; the vertex is fixed or free.
std::string PointRecords(int point, int vertex, double x, double y, bool fixed) {
    // The vertex refers back to its point in POSITION, PICKING_TAG and FMY_POINT. Other records
    // attach to the vertex, so callers keep the vertex's tag, not the point's.
    return "#\n"
           "CLASS POINT " +
           D(point) + "\nFVALUE " + F8(x) + " " + F8(y) + "\n#\nCLASS VERTEX " + D(vertex) +
           "\nPOSITION " + D(point) + "\nVISIBLE 2\nPICKING_TAG " + D(point) + "\nFIXED " +
           (fixed ? "1" : "0") + "\nFDEBUG_INT 1\nFMY_POINT TAG " + D(point) + "\n";
}

// A coincidence of two geometries: its dimension, its information and its constraint. The
// coincident constraint writes its own tags with a blank in front (pad " "), the ties of
// segments and fixed nodes without.
std::string CoincidenceRecords(const char* pad, int idim, int info, int constraint, int end1,
                               int end2) {
    const std::string p = pad;
    // The three records form a chain: the information names the dimension, and the constraint
    // names both of them and the two geometries it joins. The text has no separator line in front,
    // so callers put the "#" line there themselves.
    return "CLASS DCM_IDIMENSION " + p + D(idim) +
           "\n"
           "TYPE 6  \n"
           "VALUE 0  \n"
           "# \n"
           "CLASS DIMENSION_INFO " +
           p + D(info) + "\nFDCM_IDIM TAG " + p + D(idim) + "\n# \nCLASS CONSTRAINT " + p +
           D(constraint) + "\nPOSITION " + p + D(idim) + "\nVISIBLE 0 \nPICKING_TAG  " + p +
           D(idim) + "\nFEND_1 TAG " + D(end1) + "\nFEND_2 TAG " + D(end2) + "\nFDIMENSION TAG " +
           p + D(idim) + "\nFDIMENSION_INFO TAG " + p + D(info) +
           "\n"
           "FDEBUG_INT 1 \n"
           "FDEBUG_H_INT1 1 \n"
           "FDEBUG_H_INT2 1 \n";
}

// The tie of a circle's arc record to its centre (kind 2) or to a node on it (kind 6).
std::string CircleTieRecords(int kind, int idim, int info, int constraint, int arc, int node) {
    // The arc record is the first end and the node the second. As with the coincidences, the "#"
    // line before the group comes from the caller.
    return "CLASS DCM_IDIMENSION " + D(idim) + " \nTYPE " + D(kind) +
           "\n"
           "VALUE 0\n"
           "# \n"
           "CLASS DIMENSION_INFO " +
           D(info) + " \nFDCM_IDIM TAG " + D(idim) + " \n# \nCLASS CONSTRAINT " + D(constraint) +
           " \nPOSITION " + D(idim) + " \nVISIBLE 0\nPICKING_TAG " + D(idim) + " \nFEND_1 TAG " +
           D(arc) + " \nFEND_2 TAG " + D(node) + " \nFDIMENSION TAG " + D(idim) +
           " \nFDIMENSION_INFO TAG " + D(info) +
           " \n"
           "FDEBUG_INT 1 \n"
           "FDEBUG_H_INT1 1 \n"
           "FDEBUG_H_INT2 1 \n";
}

// The tie of an arc's arc record to its centre (kind 2) or to one of its ends (kind 6).
std::string ArcTieRecords(int kind, int idim, int info, int constraint, int arc, int node) {
    return "CLASS DCM_IDIMENSION " + D(idim) + "  \nTYPE " + D(kind) +
           "  \n"
           "VALUE 0  \n"
           "#  \n"
           "CLASS DIMENSION_INFO " +
           D(info) + "  \nFDCM_IDIM TAG " + D(idim) + "  \n#  \nCLASS CONSTRAINT " + D(constraint) +
           "  \nPOSITION " + D(constraint) + "  \nVISIBLE 0  \nPICKING_TAG " + D(constraint) +
           "\nFEND_1 TAG " + D(arc) + "\nFEND_2 TAG " + D(node) + "\nFDIMENSION TAG " + D(idim) +
           "  \nFDIMENSION_INFO TAG " + D(info) +
           "  \n"
           "FDEBUG_INT 1  \n"
           "FDEBUG_H_INT1 1  \n"
           "FDEBUG_H_INT2 1  \n";
}

// A dimension with its information and text point, between two tags (one for a radius); the
// kind's own last lines follow.
std::string DimensionRecords(const std::array<int, 4>& tags, int kind, int visibility, int end1,
                             const int* end2, const std::string& value, const std::string& tail) {
    // The order of the array fixes which record gets which number: with tags 21 to 24, the
    // dimension value is 21, its information 22, the text point 23 and the visible dimension 24.
    // The text point is put at the origin and is referred to by FCENTRE near the end.
    const auto [idim, info, point, dimension] = tags;
    std::string text = "#  \nCLASS DCM_IDIMENSION " + SD(idim) + "\nTYPE " + D(kind) + "  \nVALUE" +
                       value + " \n#  \nCLASS DIMENSION_INFO " + SD(info) + "\nFDCM_IDIM TAG" +
                       SD(idim) + " \n#  \nCLASS POINT " + SD(point) + " \nFVALUE " + F8(0) + " " +
                       F8(0) + " \n#  \nCLASS DIMENSION " + SD(dimension) + "  \nPOSITION " +
                       SD(idim) + " \nVISIBLE " + D(visibility) + " \nPICKING_TAG" + SD(idim) +
                       "  \nFEND_1 TAG " + D(end1) + "  \n";
    // The second end is a pointer because 0 is a tag that can really be passed: tag() returns it
    // for an entity without an ordinal. Such an end is still written as tag 0, while null leaves
    // the line out.
    if (end2 != nullptr)
        text += "FEND_2 TAG " + D(*end2) + "  \n";
    return text + "FDIMENSION TAG  " + SD(idim) + "  \nFDIMENSION_INFO TAG  " + SD(info) +
           "  \n"
           "FDEBUG_INT 1  \n"
           "FDEBUG_H_INT1 1  \n"
           "FDEBUG_H_INT2 1  \n"
           "FCENTRE TAG " +
           SD(point) + "  \nN_ROOT 3  \n" + tail;
}

} // namespace

QslCaptureXMT::QslCaptureXMT() = default;

template <std::size_t count> std::array<int, count> QslCaptureXMT::TakeTags() {
    // The counter holds the last tag given out, so it is raised before each use: in a new writer
    // the first call for two tags returns 5 and 6 and leaves the counter at 6. Tags are used up
    // even if the caller ignores some, and the count lasts as long as the writer.
    std::array<int, count> tags{};
    for (int& t : tags)
        t = ++mTag;
    return tags;
}

int QslCaptureXMT::tag(unsigned long handle) const {
    // The lookup takes no new tag, so it can be made at any point while a record is put together.
    // A result of 0 means that no record was written for the entity since the ordinals were last
    // cleared.
    return mpNamesManager != nullptr ? mpNamesManager->GetOrdinal(handle) : 0;
}

g_point QslCaptureXMT::position(unsigned long handle) const {
    // The position is the one the node has in the model now, which need not be the one that was
    // passed to getNodeLine if the node has moved in between.
    auto* node = mpNamesManager != nullptr
                     ? dynamic_cast<QslNode*>(mpNamesManager->GetObjectAddress(handle))
                     : nullptr;
    return node != nullptr ? g_point(node->x(), node->y()) : g_point();
}

unsigned long QslCaptureXMT::handleOf(QslObject* object) const {
    // A null object is answered here and never reaches the names manager. The resulting 0 flows on
    // into tag() and position() like any other handle.
    return object != nullptr && mpNamesManager != nullptr ? mpNamesManager->GetObjectHandle(object)
                                                          : 0;
}

std::string QslCaptureXMT::getInitLine() {
    // This has to happen before the first entity is written. Called later, it would wipe the tags
    // of records already in the text, and the lines that refer to them would carry tag 0.
    if (mpNamesManager != nullptr)
        mpNamesManager->CleanOrdinals();
    return kHeader;
}

std::string QslCaptureXMT::getNodeLine(unsigned long handle, float x, float y) {
    // For the first node of a new writer the point is 5 and the vertex 6, and 6 becomes the node's
    // ordinal, because segments, arcs and constraints attach to the vertex.
    const auto [point, vertex] = TakeTags<2>();
    if (mpNamesManager != nullptr)
        mpNamesManager->CreateOrdinal(handle, vertex);
    return PointRecords(point, vertex, x, y, false);
}

std::string QslCaptureXMT::getSegmentLine(unsigned long segment, unsigned long start,
                                          unsigned long end) {
    int boundedLine = 0;
    // Segments of the model are written with visibility 2; the construction lines of an arc's
    // angle call the longer overload with 0. The returned tag is not needed here, since it is also
    // the segment's ordinal.
    return getSegmentLine(segment, start, end, 2, boundedLine);
}

// The line runs from the start node along the unit direction to the end node; a segment whose
// nodes coincide has no direction of its own and is written along (1, 0).
std::string QslCaptureXMT::getSegmentLine(unsigned long segment, unsigned long start,
                                          unsigned long end, int visibility, int& boundedLine) {
    // Tag 0 of the block is the infinite line, 1 the bounded line, 2 to 4 the tie to the start
    // node and 5 to 7 the tie to the end node. In a new writer, two nodes take 5 to 8, so the
    // first segment takes 9 to 16, is known as 10, and is tied to the vertices 6 and 8.
    const auto t = TakeTags<8>();
    boundedLine = t[1];
    // Handle 0 marks a construction line that is no entity of the model; it gets no ordinal, and
    // its caller learns the tag through boundedLine alone.
    if (segment != 0 && mpNamesManager != nullptr)
        mpNamesManager->CreateOrdinal(segment, t[1]);
    g_point from = position(start);
    g_point to = position(end);
    double dx = 1;
    double dy = 0;
    // From (0, 0) to (3, 4) the length is 5 and the direction (0.6, 0.8). The test also keeps the
    // divisions below away from a zero length.
    if (const double length = GeoDistance(from, to); length != 0) {
        // When both x coordinates are equal within the geometric tolerance, the component is set
        // to exactly 0, so that a segment meant to be vertical does not get a slight slant from
        // rounding.
        dx = GeoEQ(from.x(), to.x()) ? 0 : (to.x() - from.x()) / length;
        dy = (to.y() - from.y()) / length;
    }
    return "#\nCLASS LINE " + D(t[0]) + "\nFBASE_POINT " + F8(from.x()) + " " + F8(from.y()) +
           "\nFDIRECTION " + F8(dx) + " " + F8(dy) + "\n#\nCLASS BOUNDED_LINE " + D(t[1]) +
           "\nPOSITION " + D(t[0]) + "\nVISIBLE " + SD(visibility) + "  \nPICKING_TAG " + D(t[0]) +
           "\nFIXED 0 \nFDEBUG_INT " + D(t[0]) + "\nFSTART TAG" + D(tag(start)) + "\nFEND TAG " +
           D(tag(end)) + "\nFMY_LINE TAG " + D(t[0]) + "\n# \n" +
           CoincidenceRecords("", t[2], t[3], t[4], t[1], tag(start)) + "# \n" +
           CoincidenceRecords("", t[5], t[6], t[7], t[1], tag(end)) + "#\n";
}

std::string QslCaptureXMT::getCircleLine(unsigned long circle, unsigned long centre,
                                         unsigned long point) {
    // The circle geometry takes the first tag and the arc record that lies on it the second. The
    // second becomes the ordinal, as ties, tangents and radii refer to the arc record; the other
    // six number the ties to the centre and to the point.
    const auto t = TakeTags<8>();
    if (mpNamesManager != nullptr)
        mpNamesManager->CreateOrdinal(circle, t[1]);
    g_point c = position(centre);
    g_point p = position(point);
    // The radius is not handed in but measured: a centre at (0, 0) and a point at (3, 4) give
    // 5.000000.
    return "#\nCLASS CIRCLE " + D(t[0]) + " \nFCENTRE " + F8(c.x()) + " " + F8(c.y()) +
           " \nDIRECTION 1 0 \nFRADIUS " + F8(GeoDistance(c, p)) + " \n# \nCLASS ARC " + D(t[1]) +
           " \nPOSITION " + D(t[0]) + " \nVISIBLE 2 \nPICKING_TAG " + D(t[0]) +
           " \nFIXED 0 \nFDEBUG_INT 2 \nFCIRCLE TAG " + D(t[0]) + " \n# \n" +
           CircleTieRecords(2, t[2], t[3], t[4], t[1], tag(centre)) + "# \n" +
           CircleTieRecords(6, t[5], t[6], t[7], t[1], tag(point)) + "# \n";
}

// The arc's FSTART names its end node and FEND its start node.
std::string QslCaptureXMT::getArcLine(unsigned long arc, unsigned long centre, unsigned long start,
                                      unsigned long end) {
    // Two tags for the circle and the arc record, then three for each tie: centre, start and end.
    // As for a circle, the arc record's tag becomes the ordinal.
    const auto t = TakeTags<11>();
    if (mpNamesManager != nullptr)
        mpNamesManager->CreateOrdinal(arc, t[1]);
    g_point c = position(centre);
    g_point s = position(start);
    // The radius is the distance from the centre to the start node alone. The end node does not
    // enter into it and is only tied to the arc.
    return "# \nCLASS CIRCLE " + D(t[0]) + " \nFCENTRE " + F8(c.x()) + " " + F8(c.y()) +
           " \nDIRECTION 0 1 \nFRADIUS " + F8(GeoDistance(c, s)) + " \n# \nCLASS ARC " + D(t[1]) +
           " \nPOSITION " + D(t[0]) + " \nVISIBLE 2  \nPICKING_TAG " + D(t[0]) +
           " \nFIXED 0 \nFDEBUG_INT 2 \nFSTART TAG " + D(tag(end)) + " \nFEND TAG " +
           D(tag(start)) + " \nFCIRCLE TAG " + D(t[0]) + " \n# \n" +
           ArcTieRecords(2, t[2], t[3], t[4], t[1], tag(centre)) + "#  \n" +
           ArcTieRecords(6, t[5], t[6], t[7], t[1], tag(start)) + "#  \n" +
           ArcTieRecords(6, t[8], t[9], t[10], t[1], tag(end)) + "#  \n";
}

std::string QslCaptureXMT::getConstraintLine(QSLEntityType type, unsigned long, unsigned long e1,
                                             unsigned long e2, unsigned long) {
    // The constraint's own handle is unused, so a constraint gets no ordinal and no later record
    // can refer to it. Distances, radii and angles land in the default branch, because their
    // records come from getDimValueLine; the default text is a comment line of the file and takes
    // no tags.
    switch (type) {
    case QSL_COINCIDENT:
        return getCoincidentLine(e1, e2);
    case QSL_COLINEAR:
        return getColinearLine(e1, e2);
    case QSL_PARALLEL:
        return getParallelLine(e1, e2);
    case QSL_VERTICAL:
        return getVerticalLine(e1);
    case QSL_HORIZONTAL:
        return getHorizontalLine(e1);
    case QSL_TANGENT:
        return getTangentLine(e1, e2);
    case QSL_UNMOVABLE:
        return getUnmovableLine(e1);
    default:
        return "# constraint is not implemented yet \n";
    }
}

std::string QslCaptureXMT::getCoincidentLine(unsigned long e1, unsigned long e2) {
    const auto [idim, info, constraint] = TakeTags<3>();
    return "#  \n" + CoincidenceRecords(" ", idim, info, constraint, tag(e1), tag(e2));
}

// The distance records come first in the tags, the parallel records first in the text.
std::string QslCaptureXMT::getColinearLine(unsigned long e1, unsigned long e2) {
    // Colinear is written as parallel plus a distance of 0 that is not shown. The distance is
    // built in a statement of its own because the operands of one sum may be evaluated in either
    // order. After tag 20 the distance takes 21 to 24 and the parallel 25 to 27.
    const std::string distance = getDimensionLine(e1, e2, 0, "0");
    return getParallelLine(e1, e2) + distance;
}

std::string QslCaptureXMT::getParallelLine(unsigned long e1, unsigned long e2) {
    // Kind 4 is the parallel relation; the vertical and horizontal constraints use it too, against
    // the fixed lines of the header. Tangency differs only in the kind, 7.
    return getAlignedLine(4, tag(e1), tag(e2));
}

std::string QslCaptureXMT::getTangentLine(unsigned long e1, unsigned long e2) {
    return getAlignedLine(7, tag(e1), tag(e2));
}

std::string QslCaptureXMT::getVerticalLine(unsigned long segment) {
    // A vertical segment is one parallel to the header's line along (0, 1), so the header has to
    // be part of the same file.
    return getAlignedLine(4, tag(segment), kVerticalLineTag);
}

std::string QslCaptureXMT::getHorizontalLine(unsigned long segment) {
    return getAlignedLine(4, tag(segment), kHorizontalLineTag);
}

std::string QslCaptureXMT::getAlignedLine(int kind, int end1, int end2) {
    // Unlike the coincidence records, this text brings its separators along, a "#" line in front
    // and another at the end, so callers can join it to other records as it is.
    const auto [idim, info, constraint] = TakeTags<3>();
    return "#  \nCLASS DCM_IDIMENSION " + SD(idim) + " \nTYPE " + D(kind) +
           " \n"
           "VALUE 0 \n"
           "# \n"
           "CLASS DIMENSION_INFO " +
           SD(info) + " \nFDCM_IDIM TAG " + SD(idim) + " \n# \nCLASS CONSTRAINT " + SD(constraint) +
           " \nPOSITION " + SD(idim) + " \nVISIBLE 0 \nPICKING_TAG " + SD(idim) + " \nFEND_1 TAG " +
           D(end1) + " \nFEND_2 TAG " + D(end2) + " \nFDIMENSION TAG " + SD(idim) +
           " \nFDIMENSION_INFO TAG " + SD(info) +
           " \n"
           "FDEBUG_INT 1 \n"
           "FDEBUG_H_INT1 1 \n"
           "FDEBUG_H_INT2 1 \n"
           "# \n";
}

// A fixed vertex at the node's current position, made coincident with the node's own vertex.
std::string QslCaptureXMT::getUnmovableLine(unsigned long handle) {
    // The first two tags go to the fixed point and vertex, the other three to the coincidence. No
    // ordinal is created: the node keeps the tag of its own free vertex, and later constraints go
    // on referring to that one.
    const auto t = TakeTags<5>();
    g_point at = position(handle);
    return PointRecords(t[0], t[1], at.x(), at.y(), true) + "#\n" +
           CoincidenceRecords("", t[2], t[3], t[4], t[1], tag(handle));
}

std::string QslCaptureXMT::getDimensionLine(unsigned long e1, unsigned long e2, int visibility,
                                            const std::string& value) {
    // Kept in a local because DimensionRecords takes the second end by address. Neither lookup
    // uses up a tag, so the order in which the arguments are evaluated does not change the
    // numbering.
    const int end2 = tag(e2);
    return DimensionRecords(TakeTags<4>(), 0, visibility, tag(e1), &end2, value,
                            std::string(kDistanceTail) + "FDIRECTION 0 0  \n");
}

std::string QslCaptureXMT::getOrthDimensionLine(unsigned long e1, unsigned long e2,
                                                QSLEntityType type, const std::string& value) {
    const int end2 = tag(e2);
    const char* direction = type == QSL_VERTICAL_DISTANCE ? " 1 0 " : " 0 1 ";
    // In contrast to the plain distance, this record has a direction that is not zero and is
    // marked with FDIRECTED 1. It is always written with visibility 2.
    return DimensionRecords(TakeTags<4>(), 0, 2, tag(e1), &end2, value,
                            std::string(kDistanceTail) + "FDIRECTION " + direction +
                                "\nFDIRECTED 1  \n");
}

std::string QslCaptureXMT::getRadialLine(unsigned long circle, int visibility,
                                         const std::string& value) {
    // A radius has one end, the arc record of the circle or arc, so null is passed and no FEND_2
    // line appears.
    return DimensionRecords(TakeTags<4>(), 3, visibility, tag(circle), nullptr, value, kRadialTail);
}

std::string QslCaptureXMT::getAngularLine(unsigned long s1, unsigned long s2, int visibility,
                                          const std::string& value) {
    const int end2 = tag(s2);
    // The value is expected in radians already; getDimValueLine converts it before calling.
    return DimensionRecords(TakeTags<4>(), 1, visibility, tag(s1), &end2, value, kAngularTail);
}

// The sweep of an arc is the angle between two construction lines, from its centre to its
// start node and to its end node.
std::string QslCaptureXMT::getAngularLine(unsigned long arc, int visibility,
                                          const std::string& value) {
    // The handles stay 0 if the given one is not a primitive. Both lines are then written at the
    // origin along (1, 0) and refer to nodes with tag 0.
    unsigned long centre = 0;
    unsigned long start = 0;
    unsigned long end = 0;
    if (auto* primitive = mpNamesManager != nullptr
                              ? dynamic_cast<QslPrimitive*>(mpNamesManager->GetObjectAddress(arc))
                              : nullptr) {
        centre = handleOf(primitive->GetCenter());
        start = handleOf(primitive->GetStart());
        end = handleOf(primitive->GetEnd());
    }
    int toStart = 0;
    int toEnd = 0;
    std::string text = "#  \n" + getSegmentLine(0, centre, start, 0, toStart);
    text += getSegmentLine(0, centre, end, 0, toEnd);
    return text +
           DimensionRecords(TakeTags<4>(), 1, visibility, toStart, &toEnd, value, kArcAngleTail);
}

std::string QslCaptureXMT::getResolveLine() {
    // The file describes the state of a model and not the steps that led to it, so resolving and
    // deleting leave no record.
    return {};
}

std::string QslCaptureXMT::getDeleteLine(unsigned long) {
    return {};
}

namespace {

// Node-node, node-segment and segment-segment distances, the vertical and horizontal ones among
// them.
bool IsDistance(QslDimension* dimension) {
    return dynamic_cast<QslNNDistance*>(dimension) != nullptr ||
           dynamic_cast<QslSSDistance*>(dimension) != nullptr;
}

} // namespace

QslDimension* QslCaptureXMT::dimension(unsigned long handle) const {
    return mpNamesManager != nullptr
               ? dynamic_cast<QslDimension*>(mpNamesManager->GetObjectAddress(handle))
               : nullptr;
}

// The records of a dimension's value, by the dimension's class; angles go out in radians.
std::string QslCaptureXMT::getDimValueLine(unsigned long handle, std::string value) {
    QslDimension* d = dimension(handle);
    if (d == nullptr)
        return {};
    // For a radius, or an angle on a single arc, the start is the measured entity itself. A
    // missing end gives handle 0.
    const unsigned long start = handleOf(d->GetStart());
    const unsigned long end = handleOf(d->GetEnd());
    // This test must come before IsDistance, which accepts vertical and horizontal distances as
    // well; the other way round they would be written as plain distances and lose their direction.
    if (auto* orthogonal = dynamic_cast<QslNNOrthoDistance*>(d))
        return getOrthDimensionLine(start, end, orthogonal->GetType(), value);
    if (IsDistance(d))
        return getDimensionLine(start, end, 2, value);
    if (dynamic_cast<QslAngular*>(d) != nullptr) {
        // The number is read from the text in degrees and written again in radians, so "90" goes
        // out as 1.570796. The other kinds pass their text on unchanged.
        const std::string radians = F(QslLeadingNumber(value) * kRadiansPerDegree);
        // An angle without an end object measures the sweep of one arc, and start is then the
        // arc's handle.
        return d->GetEnd() != nullptr ? getAngularLine(start, end, 2, radians)
                                      : getAngularLine(start, 2, radians);
    }
    if (dynamic_cast<QslRadial*>(d) != nullptr)
        return getRadialLine(start, 2, value);
    return {};
}

std::string QslCaptureXMT::getDimValueLine(unsigned long handle, float value) {
    QslDimension* d = dimension(handle);
    // Only distances are written from a number; an angle, a radius or a handle that names no
    // dimension gives empty text and takes no tags.
    if (d == nullptr || !IsDistance(d))
        return {};
    return getDimensionLine(handleOf(d->GetStart()), handleOf(d->GetEnd()), 2, F(value));
}

std::string QslCaptureXMT::getDimaintWeightLine(unsigned long) {
    return {};
}
