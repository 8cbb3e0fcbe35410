/*
 * Handles edges that are written as two pieces, cut at a split's parameter. Splits extend the
 * store's numbering: indices past its own vertices and edges select entries of the split list.
 * Sampling and writing a piece both start from the NURBS form that CvEdgeForm makes, so a split's
 * parameter must be one of that form.
 */
#include "CvNlibCurve.h"
#include "CvNlibIgesEdgeSplits.h"
#include "CvNlibStack.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

// k is the first split of the edge, or splits.size() when there is none, which is no valid index.
bool CvFindEdgeSplit(const CvStdVector<CvIgesEdgeSplit>& splits, unsigned edge, unsigned& k) {
    for (k = 0; k < splits.size(); ++k)
        if (splits[k].edge == edge)
            return true;
    return false;
}

point CvWrittenVertex(const CvNlibSolidComponents& store,
                      const CvStdVector<CvIgesEdgeSplit>& splits, unsigned vertex) {
    const unsigned count = store.GetNumberVertices();
    // With 8 stored vertices, vertex 9 is the point of splits[1]. The number must stay below the
    // two counts together.
    return vertex < count ? store.GetVertex(vertex) : splits[vertex - count].at;
}

unsigned CvStoreEdge(const CvNlibSolidComponents& store, const CvStdVector<CvIgesEdgeSplit>& splits,
                     unsigned edge) {
    const unsigned count = store.GetNumberEdges();
    return edge < count ? edge : splits[edge - count].edge;
}

long CvEdgeForm(const CvNlibSolidEdge& edge, double tolerance, stacks* ws, curve*& form,
                double& start, double& end) {
    // An edge without a curve gives 1001. The form is made in ws and must not be used after it is
    // gone.
    const long status =
        edge.curve ? edge.curve->MakeSingleNurbs(ws, CvNlibCurveNurbsExact, tolerance, form) : 1001;
    if (status != 1000)
        return status;
    return U_curpar(form, &start, &end) == 0 ? 1000 : 1001;
}

long CvSampleEdgePiece(const CvNlibSolidEdge& edge, const CvIgesEdgeSplit& split, bool first,
                       double tolerance, int spans, CvStdVector<point>& samples) {
    CvNlibStack ws;
    curve* form = nullptr;
    double start = 0.0;
    double end = 0.0;
    long status = CvEdgeForm(edge, tolerance, ws(), form, start, end);
    const double from = first ? start : split.parameter;
    const double to = first ? split.parameter : end;
    for (int k = 0; status == 1000 && k <= spans; ++k) {
        // The last sample takes the limit itself, free of rounding, so the first piece ends at
        // exactly the parameter where the second starts. Four spans from 0 to 1 give five points.
        const double t = k < spans ? from + k * (to - from) / spans : to;
        point p{};
        if (N_curevn(form, t, k < spans ? 2 : 1, &p) != 0)
            return 1001;
        samples.push_back(p);
        status = samples.IsOkay();
    }
    return status;
}

long CvNlibIgesCreator::WriteEdgePiece(const CvNlibSolidEdge& edge, const CvIgesEdgeSplit& split,
                                       bool first, unsigned& de) {
    CvNlibStack ws;
    curve* form = nullptr;
    double start = 0.0;
    double end = 0.0;
    const long status = CvEdgeForm(edge, WritingTolerance(), ws(), form, start, end);
    if (status != 1000)
        return status;
    // The cut replaces form with the wanted piece, which then goes out as a single NURBS entity
    // with the edge's attributes.
    if (N_toocsg(form, first ? start : split.parameter, first ? split.parameter : end, form, ws(),
                 ws()) != 0)
        return 1001;
    return WriteCurve(form, 1, 0, edge.curve->GetFirstAttribute(), de);
}
