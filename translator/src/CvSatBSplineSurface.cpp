/*
 * Reads and writes a B-spline surface block, the two-direction counterpart of the curve block. The
 * two degrees come first, then the u and v closures, the u and v singularity words, both knot
 * counts and only then both knot lists. The number of control values is not stored; it follows
 * from knots and degrees, so those must be in place before the values are read. The reader and
 * writer members at the end pass their calls on to the static methods.
 */
#include "CvSatBSplineSurface.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatBSplineTokens.h"

#include "iwos_ErrorMessage.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

// The number of control values the surface's knots and degrees call for.
bool ControlValues(const CvSatBSplineSurface& surface, unsigned& values) {
    // With 4 points along u and 5 along v there are 20 points, so 60 values, or 80 when rational.
    // Each product is checked before the next one uses it, so the arithmetic stays within long
    // long.
    long long uPoints = 0;
    long long vPoints = 0;
    unsigned points = 0;
    return CvSatControlPointCount(surface.uKnots, surface.uDegree, uPoints) &&
           CvSatControlPointCount(surface.vKnots, surface.vDegree, vPoints) &&
           CvSatControlValueCount(uPoints, vPoints, points) &&
           CvSatControlValueCount(points, surface.rational ? 4 : 3, values);
}

} // namespace

// As with curves, "nullbs" gives a null surface and 1000. Once the surface is made it stays in
// surface even when a later read fails, so the caller must deal with it then as well.
long CvSatBSplineSurface::Read(CvSatAbstractInput& input, CvSatBSplineSurface*& surface) {
    CvStdString form;
    long status = input.ReadEnum(form);
    if (status != 1000)
        return status;
    if (form == "nullbs") {
        surface = nullptr;
        return 1000;
    }
    surface = new CvSatBSplineSurface;
    if (!surface) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    status = CvSatParseForm(form, surface->rational);
    unsigned uDegree = 0;
    unsigned vDegree = 0;
    if (status == 1000)
        status = input.ReadInt(uDegree);
    if (status == 1000)
        status = input.ReadInt(vDegree);
    if (status != 1000)
        return status;
    // Set only after both reads succeeded. They were read as unsigned, so neither came from a
    // negative number.
    surface->uDegree = static_cast<int>(uDegree);
    surface->vDegree = static_cast<int>(vDegree);
    // Rational blocks carry one more word here, which nothing uses.
    CvStdString ignored;
    // Must be read although its value is dropped; otherwise the closure below would take this word
    // as its own.
    if (surface->rational)
        status = input.ReadEnum(ignored);
    if (status == 1000)
        status = CvSatReadClosure(input, surface->uClosed, surface->uPeriodic);
    if (status == 1000)
        status = CvSatReadClosure(input, surface->vClosed, surface->vPeriodic);
    // The singularity words are kept as text and not checked against a list, so Write gives back
    // what was read.
    if (status == 1000)
        status = CvSatReadVersionedWord(input, surface->uSingularity);
    if (status == 1000)
        status = CvSatReadVersionedWord(input, surface->vSingularity);
    // Both counts come before either knot list, so they are held here until the lists are read.
    unsigned uCount = 0;
    unsigned vCount = 0;
    if (status == 1000)
        status = input.ReadInt(uCount);
    if (status == 1000)
        status = input.ReadInt(vCount);
    if (status == 1000)
        status = CvSatReadKnots(input, uCount, surface->uKnots);
    if (status == 1000)
        status = CvSatReadKnots(input, vCount, surface->vKnots);
    if (status != 1000)
        return status;
    unsigned values = 0;
    // Knots and degrees that give a negative or too large count are refused before any control
    // value is read.
    if (!ControlValues(*surface, values))
        return 1001;
    return CvSatReadReals(input, values, surface->controlValues);
}

long CvSatBSplineSurface::Write(CvSatAbstractOutput& output, const CvSatBSplineSurface* surface) {
    if (!surface)
        return output.WriteEnum("nullbs");
    if (surface->IsOkay() != 1000)
        return 1002;
    unsigned values = 0;
    // Like the status check above, this comes before any output, so a surface with too few values
    // writes nothing.
    if (!ControlValues(*surface, values) || surface->controlValues.size() < values)
        return 1001;
    long status = output.WriteEnum(surface->rational ? "nurbs" : "nubs");
    if (status == 1000)
        status = output.WriteInt(static_cast<unsigned>(surface->uDegree));
    if (status == 1000)
        status = output.WriteInt(static_cast<unsigned>(surface->vDegree));
    // Fills the extra word that Read expects in a rational block. It is the same for each rational
    // surface, because the word read was not kept.
    if (status == 1000 && surface->rational)
        status = output.WriteEnum("both");
    if (status == 1000)
        status = CvSatWriteClosure(output, surface->uClosed, surface->uPeriodic);
    if (status == 1000)
        status = CvSatWriteClosure(output, surface->vClosed, surface->vPeriodic);
    if (status == 1000)
        status = CvSatWriteVersionedWord(output, surface->uSingularity);
    if (status == 1000)
        status = CvSatWriteVersionedWord(output, surface->vSingularity);
    if (status == 1000)
        status = output.WriteInt(surface->uKnots.size());
    if (status == 1000)
        status = output.WriteInt(surface->vKnots.size());
    // The u knots must come before the v knots, as Read takes them in that order. Each list starts
    // on a new line and, unlike in a curve block, is not broken after five knots.
    for (const CvStdVector<CvSatKnot>* knots : {&surface->uKnots, &surface->vKnots}) {
        if (status == 1000)
            status = output.WriteNewLine();
        if (status == 1000)
            status = CvSatWriteKnots(output, *knots, false);
    }
    if (status == 1000)
        status = output.WriteNewLine();
    // One control point goes on each line, 3 numbers or 4 with the weight.
    if (status == 1000)
        status = CvSatWriteReals(output, surface->controlValues, values, surface->rational ? 4 : 3);
    return status;
}

long CvSatBSplineSurface::MakeCopy(CvSatBSplineSurface*& copy) const {
    return CvSatCopyBlock(*this, copy);
}

// A bad word or knot list is reported as 1002 whatever its own status; only the control values
// pass theirs on.
long CvSatBSplineSurface::IsOkay() const {
    for (const CvStdString* word : {&uSingularity, &vSingularity}) {
        if (word->IsOkay() != 1000)
            return 1002;
    }
    for (const CvStdVector<CvSatKnot>* knots : {&uKnots, &vKnots}) {
        if (knots->IsOkay() != 1000)
            return 1002;
    }
    return controlValues.IsOkay();
}

long CvSatAbstractInput::ReadBSplineSurface(CvSatBSplineSurface*& surface) {
    return CvSatBSplineSurface::Read(*this, surface);
}

long CvSatAbstractOutput::WriteBSplineSurface(const CvSatBSplineSurface* surface) {
    return CvSatBSplineSurface::Write(*this, surface);
}
