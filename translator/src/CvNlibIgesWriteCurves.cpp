/*
 * Writes points, lines, circular arcs, transforms and NURBS curves as IGES entities, each through
 * WriteEntity, with 1000 as success and the new entity's directory number handed back in de. A
 * model curve enters at WriteCurve, which sets up a gap record through WriteBoundedCurve and then
 * gathers the DEs of its segments in curve order. WriteCurveSegments descends through composites
 * and chooses a line, an arc or NURBS pieces for what it finds. One segment stands alone; several
 * are joined by a composite entity, written last because it points at their DEs.
 */
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"

#include "nlib/nlib.h"

#include <cmath>
#include <typeinfo>

namespace {

// A composite's members farther apart than this many tolerances get a line between them.
constexpr double kGapFactor = 20.0;

// The straights that GapFillers makes, deleted with the holder.
class CvGapFillers {
public:
    CvGapFillers() = default;
    // A copy would delete the same curves a second time.
    CvGapFillers(const CvGapFillers&) = delete;
    CvGapFillers& operator=(const CvGapFillers&) = delete;
    ~CvGapFillers() {
        for (auto* pair = map.begin(); pair != map.end(); ++pair)
            delete pair->second;
    }

    // Keyed by the index of the composite member that the line is written in front of.
    CvStdMap<unsigned, CvNlibCurve*> map;
};

// The record of c when c is a plain NURBS curve with a sound record and no kink, which its exact
// pieces would only copy whole; else null (a class derived from the NURBS curve may make its
// pieces its own way).
const curve* WholeNurbsRecord(const CvNlibCurve& c, stacks* ws) {
    if (typeid(c) != typeid(CvNlibCURVE))
        return nullptr;
    const curve* own = static_cast<const CvNlibCURVE&>(c).GetCurve();
    double* breaks = nullptr;
    long last = 0;
    // U_curpar gets null outputs because it serves only as a check of the record here. The breaks
    // go into ws, but the record handed back is the one GetCurve gave, not a copy in ws.
    if (U_curpar(own, nullptr, nullptr) != 0 || N_curg1s(own, 1, &breaks, &last, ws) != 0)
        return nullptr;
    return last == 0 ? own : nullptr;
}

} // namespace

long CvNlibIgesCreator::WritePoint(const point* p, unsigned subordinate, unsigned use,
                                   const CvNlibAttribute* attributes, unsigned& de) {
    // The box grows before the entity is written, so it counts the point even when the writing
    // fails.
    AddToBox(*p);
    return WriteEntity(
        116, 0, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) { return CvAddPoint(aid, *p); }, de);
}

long CvNlibIgesCreator::WritePoints(const CvStdVector<point>& points, unsigned subordinate,
                                    unsigned use, const CvNlibAttribute* attributes, unsigned& de) {
    for (unsigned i = 0; i < points.size(); ++i)
        AddToBox(points[i]);
    return WriteEntity(
        106, 2, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) {
            // The leading 2 marks the data as x, y, z triples, in step with form 2, and the count
            // follows. Two points give 2, 2 and then six reals.
            long status = aid.AddInteger(2);
            if (status == 1000)
                status = aid.AddInteger(static_cast<int>(points.size()));
            for (unsigned i = 0; status == 1000 && i < points.size(); ++i)
                status = CvAddPoint(aid, points[i]);
            return status;
        },
        de);
}

long CvNlibIgesCreator::WriteStraight(const point& start, const point& end, unsigned subordinate,
                                      unsigned use, const CvNlibAttribute* attributes,
                                      unsigned& de) {
    AddToBox(start);
    AddToBox(end);
    return WriteEntity(
        110, 0, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) {
            const long status = CvAddPoint(aid, start);
            return status == 1000 ? CvAddPoint(aid, end) : status;
        },
        de);
}

long CvNlibIgesCreator::WriteTransform(const rmatrix* m, const CvNlibAttribute* attributes,
                                       unsigned& de) {
    // maxRow and maxCol are highest indices, so 3 and 3 mean a 4 by 4 matrix. Its first three rows
    // are written, each three rotation terms and a translation; the entity has no place for the
    // bottom row.
    if (!m || !m->row || m->maxRow != 3 || m->maxCol != 3)
        return 1001;
    return WriteEntity(
        124, 0, 0, 0, attributes,
        [&](CvIgesWritingAid& aid) {
            long status = 1000;
            for (unsigned row = 0; status == 1000 && row < 3; ++row)
                status =
                    CvAddReals(aid, m->row[row][0], m->row[row][1], m->row[row][2], m->row[row][3]);
            return status;
        },
        de);
}

long CvNlibIgesCreator::WriteCircle(const CvNlibCircle* c, unsigned subordinate, unsigned use,
                                    unsigned& de) {
    minmaxbox box{};
    long status = c->GetMinMaxBox(box);
    if (status != 1000)
        return status;
    AddToBox(box);

    point normal{};
    // The frame needs a unit third axis, taken from the cross product of the other two. A failure
    // here comes before any entity is written.
    if (G_veccro(&c->GetXAxis(), &c->GetYAxis(), &normal) != 0 || G_vecnip(&normal) != 0)
        return 1001;
    CvNlibStack ws;
    rmatrix* frame = nullptr;
    if ((status = MakeRawTransform(ws(), frame)) != 1000)
        return status;
    const point origin{0.0, 0.0, 0.0};
    const point x{1.0, 0.0, 0.0};
    const point y{0.0, 1.0, 0.0};
    const point z{0.0, 0.0, 1.0};
    if (G_traort(&origin, &x, &y, &z, &c->GetCenter(), &c->GetXAxis(), &c->GetYAxis(), &normal,
                 frame, ws()) != 0)
        return 1001;
    unsigned frameDE = 0;
    // The frame goes first because the arc's directory entry has to name its DE.
    if ((status = WriteTransform(frame, nullptr, frameDE)) != 1000)
        return status;

    double start = 0.0;
    double end = 0.0;
    if ((status = c->GetParameterRange(start, end)) != 1000)
        return status;
    const double r = c->GetRadius();
    return WriteEntity(
        100, 0, subordinate, use, c->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            // A transform attribute places the frame, which places the arc.
            CvIgesDirectoryEntry& entry = aid.GetDirectory();
            // WriteEntity applies the attributes before it runs this step, so a matrix that
            // differs from the template's came from them. It moves to the frame's entry, since the
            // assignment below would otherwise overwrite it.
            if (entry.transformationMatrix != m_templateEntry.transformationMatrix)
                m_file.GetDirectory(frameDE).transformationMatrix = entry.transformationMatrix;
            entry.transformationMatrix = static_cast<int>(frameDE);
            // In the frame's plane the centre is the origin, so the values are the height, the
            // centre, the start point and the end point. Radius 2 from angle 0 to pi/2 gives 0, 0,
            // 0, then 2, 0 and 0, 2, up to rounding.
            return CvAddReals(aid, 0.0, 0.0, 0.0, r * std::cos(start), r * std::sin(start),
                              r * std::cos(end), r * std::sin(end));
        },
        de);
}

long CvNlibIgesCreator::WriteCurve(const curve* c, unsigned subordinate, unsigned use,
                                   const CvNlibAttribute* attributes, unsigned& de) {
    minmaxbox box{};
    if (N_curbox(c, &box) != 0)
        return 1001;
    AddToBox(box);
    // NLib reads a record's data only through a non-constant record; nothing is changed.
    curve* data = const_cast<curve*>(c);
    // n and m are the highest indices of the control points and knots, not their counts, so the
    // loops below include them. A quadratic with three control points has n = 2 and m = 5: three
    // weights, three points and six knots.
    long n = 0;
    long m = 0;
    hpoint* points = nullptr;
    double* knots = nullptr;
    short degree = 0;
    if (U_curbre(data, &n, &points, &degree, &m, &knots) != 0)
        return 1001;
    const bool rational = U_iscurr(c) == 1;
    const bool closed = U_iscurc(c) == 1;
    return WriteEntity(
        126, 0, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) {
            long status = aid.AddInteger(static_cast<int>(n));
            // After n come the degree and the flags for planar, closed, polynomial and periodic.
            // Planar and periodic are written as 0 for every curve, and polynomial is the opposite
            // of rational: a closed rational quadratic gives 2, 0, 1, 0, 0.
            for (int flag : {static_cast<int>(degree), 0, closed ? 1 : 0, rational ? 0 : 1, 0})
                if (status == 1000)
                    status = aid.AddInteger(flag);
            for (long i = 0; status == 1000 && i <= m; ++i)
                status = aid.AddReal(knots[i]);
            // The entity wants all the weights before the first point, so the control points are
            // walked twice. A curve that is not rational still needs a weight for each point and
            // gets 1.
            for (long i = 0; status == 1000 && i <= n; ++i) {
                double w = 1.0;
                // The failure code is a long because all returns of the lambda must deduce the
                // same type, and status is a long.
                if (rational && A_extwei(&points[i], &w) != 0)
                    return 1001L;
                status = aid.AddReal(w);
            }
            for (long i = 0; status == 1000 && i <= n; ++i) {
                point p{};
                if (A_exteco(&points[i], &p.x, &p.y, &p.z) != 0)
                    return 1001L;
                status = CvAddPoint(aid, p);
            }
            // The parameter range closes the data, followed by the plane normal, which is zero
            // because the curve is not declared planar.
            return status == 1000 ? CvAddReals(aid, knots[0], knots[m], 0.0, 0.0, 0.0) : status;
        },
        de);
}

// Without a gap record this hands over to WriteBoundedCurve, which sets one and calls back here;
// the second pass does the writing. If m_curveGaps is already set, the curve shares that record.
long CvNlibIgesCreator::WriteCurve(const CvNlibCurve* c, bool closed, unsigned subordinate,
                                   unsigned use, unsigned& de) {
    if (!m_curveGaps)
        return WriteBoundedCurve(c, closed, subordinate, use, de);
    CvStdVector<unsigned> des;
    const long status = WriteCurveSegments(c, closed, subordinate, use, des);
    if (status != 1000)
        return status;
    if (des.size() == 0)
        return 1001;
    // A lone segment was written with the caller's own subordinate value, so it can stand for the
    // whole curve without a composite around it.
    if (des.size() == 1) {
        de = des[0];
        return 1000;
    }
    return WriteCompositeCurve(des, subordinate, use, c->GetFirstAttribute(), de);
}

long CvNlibIgesCreator::WriteBoundedCurve(const CvNlibCurve* c, bool closed, unsigned subordinate,
                                          unsigned use, unsigned& de) {
    const double tolerance = use == 5 ? kIgesParameterSpaceTolerance : WritingTolerance();
    CvBridgedGaps gaps;
    m_loopGapBound = CvBridgeableGap(*c, tolerance);
    m_loopSurface = nullptr;
    // While this is set, WriteCurve writes instead of coming back here. It points to a local, so
    // it must be cleared before this method returns.
    m_curveGaps = &gaps;
    const long status = WriteCurve(c, closed, subordinate, use, de);
    m_curveGaps = nullptr;
    char text[256];
    // A refused gap is reported whatever the status. Bridged gaps count only after success: they
    // are gathered in m_objectGaps when there is one, else the curve gives its own warning, whose
    // status becomes the result.
    if (gaps.refused > 0.0) {
        gaps.RefusalText(text, "the pieces of a curve", "curve");
        NoteFailure(text);
    } else if (status == 1000 && gaps.count > 0 && m_objectGaps) {
        m_objectGaps->AddCurve(gaps);
    } else if (status == 1000 && gaps.count > 0) {
        gaps.WarningText(tolerance, text, "A curve is written", "its pieces");
        return NoteWarning(text);
    }
    return status;
}

// Appends to des the DEs of the entities that make up c, in order along it. After a failure des
// may already hold some of them; WriteCurve then returns the status without using the list.
long CvNlibIgesCreator::WriteCurveSegments(const CvNlibCurve* c, bool closed, unsigned subordinate,
                                           unsigned use, CvStdVector<unsigned>& des) {
    const double tolerance = use == 5 ? kIgesParameterSpaceTolerance : WritingTolerance();
    unsigned de = 0;
    long status = 1000;
    switch (c->GetMinorType()) {
    case CvNlibCurveMinorStraight: {
        if (!m_straightWriting)
            return WriteCurvePieces(c, tolerance, subordinate, use, des);
        point start{};
        point end{};
        if ((status = c->GetEndPoints(start, end)) != 1000 ||
            (status = WriteStraight(start, end, subordinate, use, c->GetFirstAttribute(), de)) !=
                1000)
            return status;
        break;
    }
    case CvNlibCurveMinorCircle:
        if (!m_circleWriting)
            return WriteCurvePieces(c, tolerance, subordinate, use, des);
        if ((status = WriteCircle(static_cast<const CvNlibCircle*>(c), subordinate, use, de)) !=
            1000)
            return status;
        break;
    case CvNlibCurveMinorComposite: {
        const auto* composite = static_cast<const CvNlibCompositeCurve*>(c);
        const unsigned count = static_cast<unsigned>(composite->End() - composite->Begin());
        if (count == 0)
            return 1001;
        CvGapFillers fillers;
        // Gaps are found and bounded before any member is written. In parameter space the
        // threshold is 20 * 0.0001 = 0.002.
        if ((status = composite->GapFillers(kGapFactor * tolerance, closed, fillers.map)) != 1000 ||
            (status = BoundBridges(fillers.map, use == 5)) != 1000)
            return status;
        // A single member with no line beside it is converted through the composite itself, so a
        // single resulting entity gets the composite's attributes and the caller's subordinate
        // value; the loop below would give it the member's attributes and 1.
        if (count == 1 && fillers.map.size() == 0)
            return WriteCurvePieces(c, tolerance, subordinate, use, des);
        // The line under i leads up to member i, so it is written first. Nested composites append
        // to the same list, which therefore comes out flat, and 1 marks the parts as dependent on
        // the composite entity to come.
        for (unsigned i = 0; i < count; ++i) {
            const auto* filler = fillers.map.find(i);
            if (filler != fillers.map.end() &&
                (status = WriteCurveSegments(filler->second, closed, 1, use, des)) != 1000)
                return status;
            if ((status = WriteCurveSegments(composite->Begin()[i], closed, 1, use, des)) != 1000)
                return status;
        }
        return 1000;
    }
    default:
        return WriteCurvePieces(c, tolerance, subordinate, use, des);
    }
    return CvAppendDE(des, de);
}

long CvNlibIgesCreator::WriteCurvePieces(const CvNlibCurve* c, double tolerance,
                                         unsigned subordinate, unsigned use,
                                         CvStdVector<unsigned>& des) {
    // The converted pieces are built in this workspace, so it has to outlast the loop that writes
    // them.
    CvNlibStack ws;
    unsigned de = 0;
    if (const curve* whole = WholeNurbsRecord(*c, ws())) {
        const long status = WriteCurve(whole, subordinate, use, c->GetFirstAttribute(), de);
        return status == 1000 ? CvAppendDE(des, de) : status;
    }
    CvStdVector<curve*> pieces;
    long status = c->MakeNurbs(ws(), CvNlibCurveNurbsExactSplit, tolerance, pieces);
    if (status != 1000) {
        NoteFailedCurve(*c);
        return status;
    }
    if (pieces.size() == 1) {
        if ((status = WriteCurve(pieces[0], subordinate, use, c->GetFirstAttribute(), de)) != 1000)
            return status;
        return CvAppendDE(des, de);
    }
    // Separate pieces carry no attributes of their own. Where they make up the whole curve,
    // WriteCurve puts its attributes on the composite entity.
    for (unsigned i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            double start = 0.0;
            double end = 0.0;
            point previousEnd{};
            point nextStart{};
            double gap = 0.0;
            if (U_curpar(pieces[i - 1], &start, &end) != 0 ||
                N_curevn(pieces[i - 1], end, 1, &previousEnd) != 0 ||
                U_curpar(pieces[i], &start, &end) != 0 ||
                N_curevn(pieces[i], start, 2, &nextStart) != 0 ||
                G_dispop(&previousEnd, &nextStart, &gap) != 0)
                return 1001;
            // With a writing tolerance of 0.01, a gap of 0.03 gets a line and one of 0.005 is left
            // as it is. The line must pass BoundBridge before it is written, and its DE is
            // appended ahead of the next piece's to keep the list in curve order.
            if (gap > WritingTolerance()) {
                if ((status = BoundBridge(previousEnd, nextStart, use == 5)) != 1000 ||
                    (status = WriteStraight(previousEnd, nextStart, 1, use, nullptr, de)) != 1000 ||
                    (status = CvAppendDE(des, de)) != 1000)
                    return status;
            }
        }
        if ((status = WriteCurve(pieces[i], 1, use, nullptr, de)) != 1000 ||
            (status = CvAppendDE(des, de)) != 1000)
            return status;
    }
    return 1000;
}

long CvNlibIgesCreator::WriteCompositeCurve(const CvStdVector<unsigned>& des, unsigned subordinate,
                                            unsigned use, const CvNlibAttribute* attributes,
                                            unsigned& de) {
    return WriteEntity(
        102, 0, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) {
            // The entities named in des must already be written, and their order is the order in
            // which the composite runs through them.
            long status = aid.AddInteger(static_cast<int>(des.size()));
            for (unsigned i = 0; status == 1000 && i < des.size(); ++i)
                status = aid.AddPointer(static_cast<int>(des[i]));
            return status;
        },
        de);
}
