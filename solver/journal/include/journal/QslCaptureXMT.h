#pragma once

#include <array>
#include <string>

#include "geo/g_point.h"
#include "journal/QslCapture.h"

class QslDimension;
class QslObject;

// Writes a whole model as a transmit file of an outside constraint manager, in numbered records:
// points and vertices for the nodes, lines and arcs for the primitives, constraints and
// dimensions between them. Every record takes a new tag; the tag that stands for a model entity
// in later records is kept as the entity's ordinal in the names manager, which the header
// clears, so every dump numbers its records afresh.
class QslCaptureXMT : public QslCapture {
public:
    QslCaptureXMT();

    QSL_CAPTURE_LINE_BUILDERS;

protected:
    // The records of a line bounded by two nodes, tied to both; the tag of its bounded line goes
    // to boundedLine and, for a segment with a handle, becomes its ordinal.
    std::string getSegmentLine(unsigned long segment, unsigned long start, unsigned long end,
                               int visibility, int& boundedLine);

private:
    // The next count tags, in order.
    template <std::size_t count> std::array<int, count> TakeTags();
    // The entity's tag: its ordinal, 0 when it has none.
    int tag(unsigned long handle) const;
    // The position of the node the handle names; the origin for any other handle.
    g_point position(unsigned long handle) const;
    // The dimension the handle names; null for any other handle.
    QslDimension* dimension(unsigned long handle) const;
    // The object's handle, 0 for none.
    unsigned long handleOf(QslObject* object) const;

    std::string getCoincidentLine(unsigned long e1, unsigned long e2);
    std::string getColinearLine(unsigned long e1, unsigned long e2);
    std::string getParallelLine(unsigned long e1, unsigned long e2);
    std::string getTangentLine(unsigned long e1, unsigned long e2);
    std::string getVerticalLine(unsigned long segment);
    std::string getHorizontalLine(unsigned long segment);
    std::string getUnmovableLine(unsigned long node);
    // The parallel-like records: a constraint of the given kind between two tags.
    std::string getAlignedLine(int kind, int end1, int end2);

    std::string getDimensionLine(unsigned long e1, unsigned long e2, int visibility,
                                 const std::string& value);
    std::string getOrthDimensionLine(unsigned long e1, unsigned long e2, QSLEntityType type,
                                     const std::string& value);
    std::string getRadialLine(unsigned long circle, int visibility, const std::string& value);
    std::string getAngularLine(unsigned long s1, unsigned long s2, int visibility,
                               const std::string& value);
    std::string getAngularLine(unsigned long arc, int visibility, const std::string& value);

    // The last record tag handed out; the file header takes the tags 1 to 4.
    int mTag = 4;
};
