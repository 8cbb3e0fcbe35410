#pragma once

// Curves built from other curves: the chain of member curves (IGES composite curves, SAT curve
// chains, trim loops), which can be oriented, gap-filled and joined into one NURBS curve; and the
// planar offset of a base curve, whose NURBS form is approximated point by point.

#include "CvNlibCurve.h"
#include "CvStdMap.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

class CvNlibSurface;

// A chain of owned member curves, each keeping its own parameterization. The chain's parameter
// runs from 0 through the members in order, each taking the length of its own range.
class CvNlibCompositeCurve : public CvNlibCurve {
public:
    CvNlibCompositeCurve() = default;
    // Deletes every member.
    ~CvNlibCompositeCurve() override;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    CvNlibCurve* const* Begin() const { return m_members.begin(); }
    CvNlibCurve* const* End() const { return m_members.end(); }

    // Takes ownership of c and appends it: 1000; 1001 for a null curve; 1002 when the member list
    // has run out of memory (c is then deleted).
    long AddCurve(CvNlibCurve* c);
    // Appends a copy (a reversed copy) of c.
    long AddCopyOfCurve(const CvNlibCurve* c);
    long AddReversedCopyOfCurve(const CvNlibCurve* c);

    // Set when FixupOrientations had to reverse a member.
    bool IsOrientationSuspect() const { return m_orientationSuspect; }
    // Whether a curve from start to end continues the chain as given (asGiven) or should be
    // reversed first. With a single member, that member may be reversed to suit the new curve.
    long ShouldReverseBeforeAdding(const point& start, const point& end, bool& asGiven);
    // Reverses members in place, never reordering them, so that each starts where the one before
    // it ends, working inwards from both ends of the chain. A chain of parameter-space curves on
    // surface (null for any other chain) has ends that agree but for whole periods of a surface
    // that closes meet across its seam.
    long FixupOrientations(const CvNlibSurface* surface = nullptr);
    // A new straight (owned by the caller) under key i for every member i whose start lies more
    // than tolerance from the end of the member before it (the last one before the first when
    // closed).
    long GapFillers(double tolerance, bool closed, CvStdMap<unsigned, CvNlibCurve*>& fillers) const;
    // Inserts those straights into the chain, each before the member it leads to.
    long FillInGaps(double tolerance, bool closed);

    long Transform(const rmatrix* m) override;
    // The box of every member; 1005 when empty.
    long GetMinMaxBox(minmaxbox& box) const override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorComposite; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    // The members reversed, in reverse order.
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool NurbsParameterizationCorrect() const override;
    bool CanCorrectForNurbsParameterization() const override;
    long CorrectForNurbsParameterization(double t, double& nurbsT) const override;
    // 1001: the chain has no NURBS form of a part.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    // The members' pieces joined into one curve.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;
    // Every member's pieces, in order.
    long MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                   CvStdVector<curve*>& out) const override;
    // The start of the first member and the end of the last; 1005 when empty.
    long GetEndPoints(point& start, point& end) const override;
    bool IsIsoParameterCurveLoop() const override;

private:
    // Replaces member i by its reversed copy.
    long ReverseMember(unsigned i);

    CvStdVector<CvNlibCurve*> m_members;
    bool m_orientationSuspect = false;
};

// How the distance of an offset curve is given.
enum CvNlibOffsetCurveDistanceType : std::int32_t {
    CvNlibOffsetConstant = 0,
    // Linear in the parameter: D1 at TD1, D2 at TD2.
    CvNlibOffsetLinear = 1,
    // A coordinate of the points of a function curve.
    CvNlibOffsetFunction = 2,
    CvNlibOffsetNotCreated = 3,
};

// The offset of the part [T1, T2] of a base curve, in the plane with normal (VX, VY, VZ): the
// point C(t) + d(t) (V x C'(t)) made unit. Transformations collect in a matrix that only the
// NURBS form applies.
class CvNlibOffsetCurve : public CvNlibCurve {
public:
    // Not yet created (type 3) until Create.
    CvNlibOffsetCurve();
    // Releases the workspace and deletes the base and function curves.
    ~CvNlibOffsetCurve() override;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    // Keeps copies of base and (for type 2 only, where it is required) function. 1001 for a
    // function curve given to another type or missing for type 2, after base and type are kept.
    long Create(const CvNlibCurve* base, CvNlibOffsetCurveDistanceType type,
                const CvNlibCurve* function, unsigned coordinate, bool arcLengthLaw, double D1,
                double TD1, double D2, double TD2, double VX, double VY, double VZ, double T1,
                double T2);
    void ToggleReverseFlag() { m_reversed = !m_reversed; }

    long Transform(const rmatrix* m) override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorOffset; }
    // "offset " before the base's name; 1001 before Create.
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    // 1001: no NURBS form of a part.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    // An approximation within tolerance, in the exact modes (0 and 1) only. Not re-entrant: the
    // varying distances reach NLib's callback through process-wide state.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;

private:
    long ApproximateVaryingOffset(stacks* scratch, stacks* ws, double tolerance, curve*& out) const;

    CvNlibCurve* m_base = nullptr;
    CvNlibOffsetCurveDistanceType m_type = CvNlibOffsetNotCreated;
    CvNlibCurve* m_function = nullptr;
    std::uint32_t m_coordinate = 0;
    bool m_arcLengthLaw = false;
    double m_D1 = 0.0;
    double m_TD1 = 0.0;
    double m_D2 = 0.0;
    double m_TD2 = 0.0;
    double m_VX = 0.0;
    double m_VY = 0.0;
    double m_VZ = 0.0;
    double m_T1 = 0.0;
    double m_T2 = 0.0;
    bool m_reversed = false;
    stacks m_workspace{};
    rmatrix m_transformation{};
};
