/*
 * Presents an ordered list of curves as one curve and owns the curves in it. Queries and
 * conversions walk the members in order and stop at the first one that fails. The joint parameter
 * range lays the members' ranges end to end from 0, and CorrectForNurbsParameterization relies on
 * that same layout to find the member for a parameter. MakeNurbs gathers the pieces of the
 * members, and the whole-curve MakeSingleNurbs joins them.
 */
#include "CvNlibCurveComposite.h"

#include "CvBoxFunctions.h"
#include "CvNlibCurveShared.h"

CvNlibCompositeCurve::~CvNlibCompositeCurve() {
    // A vector that reports failure is not walked at all, so its entries are not deleted here.
    if (m_members.IsOkay() != 1000)
        return;
    for (CvNlibCurve* member : m_members)
        delete member;
}

// Takes ownership of a non-null c even on failure, when it is deleted here, so the caller must not
// touch c after an error.
long CvNlibCompositeCurve::AddCurve(CvNlibCurve* c) {
    if (!c)
        return 1001;
    m_members.push_back(c);
    const long status = m_members.IsOkay();
    if (status != 1000)
        delete c;
    return status;
}

// The caller keeps c, which must not be null; only the copy joins the list.
long CvNlibCompositeCurve::AddCopyOfCurve(const CvNlibCurve* c) {
    CvNlibCurve* copy = nullptr;
    const long status = c->MakeCopy(copy);
    return status == 1000 ? AddCurve(copy) : status;
}

long CvNlibCompositeCurve::AddReversedCopyOfCurve(const CvNlibCurve* c) {
    CvNlibCurve* copy = nullptr;
    const long status = c->MakeReversedCopy(copy);
    return status == 1000 ? AddCurve(copy) : status;
}

long CvNlibCompositeCurve::ReverseMember(unsigned i) {
    CvNlibCurve* reversed = nullptr;
    // The replacement is made before the old member is deleted, so a failure leaves the list as it
    // was. On success, pointers to the old member are dead. The index is not checked.
    const long status = m_members[i]->MakeReversedCopy(reversed);
    if (status != 1000)
        return status;
    delete m_members[i];
    m_members[i] = reversed;
    return 1000;
}

long CvNlibCompositeCurve::Transform(const rmatrix* m) {
    for (CvNlibCurve* member : m_members) {
        const long status = member->Transform(m);
        // Members ahead of the failing one stay transformed; nothing is rolled back.
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibCompositeCurve::GetMinMaxBox(minmaxbox& box) const {
    long status = cv_assert2(m_members.size() > 0, kCurveSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    // The first member's box seeds the result, so no zeroed box gets merged in.
    status = m_members[0]->GetMinMaxBox(box);
    for (unsigned i = 1; i < m_members.size() && status == 1000; ++i) {
        minmaxbox other{};
        status = m_members[i]->GetMinMaxBox(other);
        if (status == 1000)
            AccumlateBoxes(box, other);
    }
    return status;
}

long CvNlibCompositeCurve::GetTypeString(CvStdString& text) const {
    // A circle and a conic give "composite curve (circle, conic)"; an empty list gives "composite
    // curve ()".
    text = "composite curve (";
    for (unsigned i = 0; i < m_members.size(); ++i) {
        CvStdString member;
        const long status = m_members[i]->GetTypeString(member);
        if (status != 1000)
            return status;
        if (i > 0)
            text += ", ";
        text += member;
    }
    text += ")";
    return text.IsOkay();
}

long CvNlibCompositeCurve::MakeCopy(CvNlibCurve*& copy) const {
    CvNlibCompositeCurve* made = new CvNlibCompositeCurve;
    for (unsigned i = 0; made && i < m_members.size(); ++i) {
        const long status = made->AddCopyOfCurve(m_members[i]);
        if (status != 1000) {
            // Deleting the partial composite also deletes the copies it has already taken over.
            delete made;
            return status;
        }
    }
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibCompositeCurve::MakeReversedCopy(CvNlibCurve*& copy) const {
    CvNlibCompositeCurve* made = new CvNlibCompositeCurve;
    // Reversal needs both the opposite order and each member turned round: A, B, C become reversed
    // C, B, A. The unsigned index stops at 1 and is used as i - 1, since it could never drop below
    // 0.
    for (unsigned i = m_members.size(); made && i > 0; --i) {
        const long status = made->AddReversedCopyOfCurve(m_members[i - 1]);
        if (status != 1000) {
            delete made;
            return status;
        }
    }
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibCompositeCurve::GetParameterRange(double& start, double& end) const {
    start = 0.0;
    end = 0.0;
    for (CvNlibCurve* member : m_members) {
        double a = 0.0;
        double b = 0.0;
        const long status = member->GetParameterRange(a, b);
        if (status != 1000)
            return status;
        // Only the lengths count: members ranging over 2..5 and 0..1 give 0..4. An empty composite
        // gives 0..0.
        end += b - a;
    }
    return 1000;
}

// One member that says no decides the answer, and an empty composite answers true; the two tests
// below follow the same pattern.
bool CvNlibCompositeCurve::NurbsParameterizationCorrect() const {
    for (CvNlibCurve* member : m_members) {
        if (!member->NurbsParameterizationCorrect())
            return false;
    }
    return true;
}

bool CvNlibCompositeCurve::CanCorrectForNurbsParameterization() const {
    for (CvNlibCurve* member : m_members) {
        if (!member->CanCorrectForNurbsParameterization())
            return false;
    }
    return true;
}

bool CvNlibCompositeCurve::IsIsoParameterCurveLoop() const {
    for (CvNlibCurve* member : m_members) {
        if (!member->IsIsoParameterCurveLoop())
            return false;
    }
    return true;
}

long CvNlibCompositeCurve::CorrectForNurbsParameterization(double t, double& nurbsT) const {
    nurbsT = t;
    if (t < 0.0)
        return 1000;
    double offset = 0.0;
    for (CvNlibCurve* member : m_members) {
        double a = 0.0;
        double b = 0.0;
        long status = member->GetParameterRange(a, b);
        if (status != 1000)
            return status;
        // The strict comparison gives a joint to the member that follows it. With ranges 2..5 and
        // 0..1, t = 3.5 skips the first member and lands at 0.5 in the second; if that corrects to
        // 0.6, nurbsT is 3.6.
        if (t - offset < b - a) {
            if (member->NurbsParameterizationCorrect())
                return 1000;
            // The member's own parameter is a + (t - offset); its piece of the joined curve
            // starts at offset.
            double memberT = 0.0;
            status = member->CorrectForNurbsParameterization(a + (t - offset), memberT);
            if (status == 1000)
                nurbsT = memberT - a + offset;
            return status;
        }
        offset += b - a;
    }
    // A t at or beyond the end of the last member comes back unchanged, as a negative one does.
    return 1000;
}

long CvNlibCompositeCurve::MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                     CvStdVector<curve*>& out) const {
    for (CvNlibCurve* member : m_members) {
        const long status = member->MakeNurbs(ws, mode, tolerance, out);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Conversion of a sub-range is refused for composites, and the output is left untouched.
long CvNlibCompositeCurve::MakeSingleNurbs(stacks*, CvNlibCurveNurbsMode, double, double, double,
                                           curve*&) const {
    return 1001;
}

long CvNlibCompositeCurve::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                           curve*& out) const {
    CvStdVector<curve*> pieces;
    const long status = MakeNurbs(ws, mode, tolerance, pieces);
    return status == 1000 ? JoinNurbsPieces(ws, tolerance, pieces, out) : status;
}

long CvNlibCompositeCurve::GetEndPoints(point& start, point& end) const {
    long status = cv_assert2(m_members.size() > 0, kCurveSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    // Only the outer ends are read; whether the members meet in between is not checked.
    point unused{};
    status = m_members[0]->GetEndPoints(start, unused);
    if (status != 1000)
        return status;
    return m_members.back()->GetEndPoints(unused, end);
}
