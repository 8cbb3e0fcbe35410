/*
 * Turns model operations into script commands of the form name=Keyword(arguments) and returns them
 * as text for the caller to write. An object being defined is named together with its type, which
 * makes a name when it has none, while the objects it refers to are only looked up. So a model
 * with a names manager must be attached first, and an object's own line has to be built before the
 * lines that mention it.
 */
#include "journal/QslCaptureVCR.h"

#include "QslNumberText.h"
#include "qsl/QslDimaint.h"
#include "qsl/QslNamesManager.h"

namespace {

// Every line but the resolve line closes its parenthesis and ends with a carriage return and a
// line feed.
const char* const kClose = ")\r\n";

// Coordinates are written "%8f".
std::string Coordinate(float value) {
    // Six decimals already fill the width of 8, so no padding appears: 1.5 gives "1.500000".
    return QslFixed(value, 6, 8);
}

} // namespace

QslCaptureVCR::QslCaptureVCR() = default;

QslCaptureVCR::~QslCaptureVCR() = default;

std::string QslCaptureVCR::nameOf(unsigned long handle, QSLEntityType type) {
    return mpNamesManager->GetName(handle, type);
}

std::string QslCaptureVCR::nameOf(unsigned long handle) {
    return mpNamesManager->GetName(handle);
}

std::string QslCaptureVCR::getInitLine() {
    return {};
}

std::string QslCaptureVCR::getNodeLine(unsigned long node, float x, float y) {
    return nameOf(node, QSL_NODE) + "=Node(" + Coordinate(x) + "," + Coordinate(y) + kClose;
}

std::string QslCaptureVCR::getSegmentLine(unsigned long segment, unsigned long start,
                                          unsigned long end) {
    // Only the segment can receive a new name here; an end node that has no name yet is written as
    // "Unknown".
    return nameOf(segment, QSL_SEGMENT) + "=Segment(" + nameOf(start) + "," + nameOf(end) + kClose;
}

std::string QslCaptureVCR::getArcLine(unsigned long arc, unsigned long centre, unsigned long start,
                                      unsigned long end) {
    return nameOf(arc, QSL_ARC) + "=Arc(" + nameOf(centre) + "," + nameOf(start) + "," +
           nameOf(end) + kClose;
}

std::string QslCaptureVCR::getCircleLine(unsigned long circle, unsigned long centre,
                                         unsigned long point) {
    return nameOf(circle, QSL_CIRCLE) + "=Circle(" + nameOf(centre) + "," + nameOf(point) + kClose;
}

// The number of entities each kind names: distances and angles name one entity when they
// measure a single segment or arc.
std::string QslCaptureVCR::getConstraintLine(QSLEntityType type, unsigned long handle,
                                             unsigned long e1, unsigned long e2, unsigned long e3) {
    int count = 0;
    switch (type) {
    case QSL_VERTICAL:
    case QSL_HORIZONTAL:
    case QSL_RADIUS:
    case QSL_UNMOVABLE:
        count = 1;
        break;
    case QSL_DISTANCE:
    case QSL_ANGLE:
        // A zero second handle marks the single-entity form, so an angle on one arc is written
        // with one name and no comma.
        count = e2 == 0 ? 1 : 2;
        break;
    case QSL_COINCIDENT:
    case QSL_COLINEAR:
    case QSL_PARALLEL:
    case QSL_TANGENT:
    case QSL_NS_DISTANCE:
    case QSL_SS_DISTANCE:
    case QSL_VERTICAL_DISTANCE:
    case QSL_HORIZONATL_DISTANCE:
        count = 2;
        break;
    case QSL_SYMMETRY:
        count = 3;
        break;
    default:
        // Returned before any name is asked for, so an unsupported type leaves the names manager
        // untouched; the text carries no line end.
        return "ERROR: Unknown type";
    }
    std::string line =
        nameOf(handle, type) + "=" + mpNamesManager->GetName(type) + "(" + nameOf(e1);
    if (count > 1)
        line += ',' + nameOf(e2);
    if (count > 2)
        line += ',' + nameOf(e3);
    return line + kClose;
}

std::string QslCaptureVCR::getResolveLine() {
    return "Resolve()\n";
}

std::string QslCaptureVCR::getDeleteLine(unsigned long handle) {
    // The name is looked up, not made, so this line must be built while the handle still has its
    // name.
    return "Delete(" + nameOf(handle) + kClose;
}

std::string QslCaptureVCR::getDimValueLine(unsigned long dimension, std::string value) {
    // The distance type matters only for a dimension that has no name yet; one named by its
    // constraint line keeps that name.
    return nameOf(dimension, QSL_DISTANCE) + "=Value(" + value + kClose;
}

// Numbers are written "%9.2f"; the relation is not written.
std::string QslCaptureVCR::getDimValueLine(unsigned long dimension, float value) {
    // 12.5 becomes "12.50" with four blanks in front, and anything finer than hundredths is
    // rounded away.
    return getDimValueLine(dimension, QslFixed(value, 2, 9));
}

// The dump leaves unweighted dimaints out.
std::string QslCaptureVCR::getDimaintWeightLine(unsigned long dimaint) {
    const auto* rule = dynamic_cast<QslDimaint*>(mpNamesManager->GetObjectAddress(dimaint));
    // The cast also gives null for a handle that belongs to another kind of object, so such a
    // handle yields no line.
    if (rule == nullptr || rule->GetWeight() == 0)
        return {};
    return getWeightLine(dimaint, rule->GetWeight());
}

std::string QslCaptureVCR::getWeightLine(unsigned long dimaint, int weight) {
    return nameOf(dimaint, QSL_DISTANCE) + "=Weight(" + std::to_string(weight) + kClose;
}
