/*
 * Reads and writes a B-spline curve block, in full or as a summary of knot values only. A full
 * block holds the form, degree, closure, knots with multiplicities and control values; the number
 * of control values is not stored but worked out from knots and degree. Read and Write must
 * therefore keep the same order and the same count. The reader and writer members at the end pass
 * their calls on to these static methods.
 */
#include "CvSatBSplineCurve.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatBSplineTokens.h"
#include "CvStdString.h"

#include "iwos_ErrorMessage.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

// A new empty curve of dimension handed to curve; 1002 after the report when there is no memory.
long NewCurve(unsigned dimension, CvSatBSplineCurve*& curve) {
    curve = new CvSatBSplineCurve;
    if (!curve) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    curve->dimension = dimension;
    return 1000;
}

// The number of control values the curve's knots and degree call for.
bool ControlValues(const CvSatBSplineCurve& curve, unsigned& values) {
    // Knots 0 and 1, both of multiplicity 3, with degree 3 give 6 + 1 - 3 = 4 points. In dimension
    // 3 that is 12 values, or 16 when rational, since a weight is added to each point.
    long long points = 0;
    return CvSatControlPointCount(curve.knots, curve.degree, points) &&
           CvSatControlValueCount(points, curve.dimension + (curve.rational ? 1 : 0), values);
}

} // namespace

// "nullbs" gives a null curve and 1000. After NewCurve has succeeded, curve stays set even when a
// later step fails, so the caller has a partly filled object to deal with.
long CvSatBSplineCurve::Read(CvSatAbstractInput& input, unsigned dimension,
                             CvSatBSplineCurve*& curve) {
    CvStdString form;
    long status = input.ReadEnum(form);
    if (status != 1000)
        return status;
    if (form == "nullbs") {
        curve = nullptr;
        return 1000;
    }
    status = NewCurve(dimension, curve);
    if (status == 1000)
        status = CvSatParseForm(form, curve->rational);
    unsigned degree = 0;
    if (status == 1000)
        status = input.ReadInt(degree);
    if (status != 1000)
        return status;
    // Degree was read as unsigned, so a negative one in the input has already been refused.
    curve->degree = static_cast<int>(degree);
    status = CvSatReadClosure(input, curve->closed, curve->periodic);
    unsigned knotCount = 0;
    if (status == 1000)
        status = input.ReadInt(knotCount);
    if (status == 1000)
        status = CvSatReadKnots(input, knotCount, curve->knots);
    if (status != 1000)
        return status;
    unsigned values = 0;
    // Needs the knots and degree read above. A count that is negative or too large for a list ends
    // in 1001 before a control value is read.
    if (!ControlValues(*curve, values))
        return 1001;
    return CvSatReadReals(input, values, curve->controlValues);
}

// A summary is a count followed by bare knot values. Degree, closure and control values are not
// part of it, and the members for them are not set here.
long CvSatBSplineCurve::ReadSummary(CvSatAbstractInput& input, unsigned dimension,
                                    CvSatBSplineCurve*& curve) {
    long status = NewCurve(dimension, curve);
    unsigned count = 0;
    if (status == 1000)
        status = input.ReadInt(count);
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        // The summary gives no multiplicities, so 1 is stored for each knot.
        CvSatKnot knot(0.0, 1);
        status = input.ReadReal(knot.first);
        if (status == 1000) {
            curve->knots.push_back(knot);
            // push_back returns no status; a list that could not grow shows it through IsOkay.
            status = curve->knots.IsOkay();
        }
    }
    return status;
}

// The unnamed dimension is not used: the one stored in the curve decides the count and the line
// length.
long CvSatBSplineCurve::Write(CvSatAbstractOutput& output, unsigned,
                              const CvSatBSplineCurve* curve) {
    if (!curve)
        return output.WriteEnum("nullbs");
    unsigned values = 0;
    if (curve->IsOkay() != 1000)
        return 1002;
    // Checked before the first word goes out, so a curve with too few control values leaves no
    // half-written block. Surplus values are allowed and are not written.
    if (!ControlValues(*curve, values) || curve->controlValues.size() < values)
        return 1001;
    long status = output.WriteEnum(curve->rational ? "nurbs" : "nubs");
    if (status == 1000)
        status = output.WriteInt(static_cast<unsigned>(curve->degree));
    if (status == 1000)
        status = CvSatWriteClosure(output, curve->closed, curve->periodic);
    if (status == 1000)
        status = output.WriteInt(curve->knots.size());
    if (status == 1000)
        status = output.WriteNewLine();
    if (status == 1000)
        status = CvSatWriteKnots(output, curve->knots, true);
    if (status == 1000)
        status = output.WriteNewLine();
    // One control point goes on each line: 3 numbers for a plain curve in space, 4 with its
    // weight.
    if (status == 1000)
        status = CvSatWriteReals(output, curve->controlValues, values,
                                 curve->dimension + (curve->rational ? 1 : 0));
    return status;
}

long CvSatBSplineCurve::WriteSummary(CvSatAbstractOutput& output, unsigned,
                                     const CvSatBSplineCurve* curve) {
    // Null is an error here, since a summary has no "nullbs" form to stand for it.
    long status = cv_assert2(curve != nullptr, kSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = curve->IsOkay();
    if (status == 1000)
        status = output.WriteInt(curve->knots.size());
    // Only the values are written; multiplicities are dropped, and ReadSummary fills in 1 for
    // them.
    for (unsigned i = 0; status == 1000 && i < curve->knots.size(); ++i)
        status = output.WriteReal(curve->knots[i].first);
    return status;
}

long CvSatBSplineCurve::MakeCopy(CvSatBSplineCurve*& copy) const {
    return CvSatCopyBlock(*this, copy);
}

// Gives the first bad status of the two lists, so callers can check the whole curve in one call.
long CvSatBSplineCurve::IsOkay() const {
    const long status = knots.IsOkay();
    return status == 1000 ? controlValues.IsOkay() : status;
}

long CvSatAbstractInput::ReadBSplineCurve(unsigned dimension, CvSatBSplineCurve*& curve) {
    return CvSatBSplineCurve::Read(*this, dimension, curve);
}

long CvSatAbstractInput::ReadBSplineCurveSummary(unsigned dimension, CvSatBSplineCurve*& curve) {
    return CvSatBSplineCurve::ReadSummary(*this, dimension, curve);
}

long CvSatAbstractOutput::WriteBSplineCurve(unsigned dimension, const CvSatBSplineCurve* curve) {
    return CvSatBSplineCurve::Write(*this, dimension, curve);
}

long CvSatAbstractOutput::WriteBSplineCurveSummary(unsigned dimension,
                                                   const CvSatBSplineCurve* curve) {
    return CvSatBSplineCurve::WriteSummary(*this, dimension, curve);
}
