#pragma once

// The surface interface of the object model, through which every consumer asks any surface for
// its parameter rectangle, points, derivatives, box, closure, collapsed edges and above all its
// NURBS form; and the general NURBS surface, a wrapper of an NLib surface in an NLib workspace.

#include "CvNlibObject.h"
#include "CvStdString.h"

#include "nlib/records.h"

#include <cstdint>

// The kind of a surface.
enum CvNlibSurfaceMinorType : std::int32_t {
    CvNlibSurfaceMinorNurbs = 0,
    CvNlibSurfaceMinorPlane = 1,
    CvNlibSurfaceMinorCylinder = 2,
    CvNlibSurfaceMinorCone = 3,
    CvNlibSurfaceMinorSphere = 4,
    CvNlibSurfaceMinorTorus = 5,
    CvNlibSurfaceMinorRuled = 6,
    CvNlibSurfaceMinorRevolution = 7,
    CvNlibSurfaceMinorTabulatedCylinder = 8,
    CvNlibSurfaceMinorPipe = 9,
    CvNlibSurfaceMinorSwept = 10,
    CvNlibSurfaceMinorBlend = 11,
    CvNlibSurfaceMinorNSided = 12,
    CvNlibSurfaceMinorOffset = 13,
    CvNlibSurfaceMinorInverted = 14,
    CvNlibSurfaceMinorSwapped = 15,
    CvNlibSurfaceMinorReparameterized = 16,
    CvNlibSurfaceMinorIgnoreParameterization = 17,
    CvNlibSurfaceMinorRectangularTrimmed = 18,
};

// Every surface kind. Parameter rectangles go umin, umax, vmin, vmax. NURBS forms are made in
// the workspace the caller passes and go with it.
class CvNlibSurface : public CvNlibObject {
public:
    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorSurface; }
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // The box of the NURBS form (made within 0.001), widened by 0.001 on every side.
    long GetMinMaxBox(minmaxbox& box) const override;

    virtual CvNlibSurfaceMinorType GetMinorType() const = 0;
    // Replaces text by the kind's name; 1000, or 1002 when text is in its error state.
    virtual long GetTypeString(CvStdString& text) const = 0;
    virtual long MakeCopy(CvNlibSurface*& copy) const = 0;
    // Every kind gives its own; the shared body is never to be reached and ends the process.
    virtual long GetParameterRange(double& umin, double& umax, double& vmin,
                                   double& vmax) const = 0;
    virtual bool CanEvaluate() const { return false; }
    virtual long Evaluate(double u, double v, point& p) const;
    virtual bool CanEvaluateDeriv() const { return false; }
    // dS/du, dS/dv and the mixed second derivative.
    virtual long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const;
    virtual bool CanDropPoint() const { return false; }
    // The parameters of the point of the surface nearest to p.
    virtual long DropPoint(const point& p, double& u, double& v) const;
    // Whether a parameter pair of the surface is the same pair on its NURBS form.
    virtual bool NurbsParameterizationCorrect() const = 0;
    virtual bool CanCorrectForNurbsParameterization() const { return false; }
    // The pair on the NURBS form of the point at (u, v); a kind that cannot must never be asked.
    virtual long CorrectForNurbsParameterization(double u, double v, double& nu, double& nv) const;
    // Unbounded surfaces need bounds (BoundInfinite) before they have a NURBS form.
    virtual bool IsInfinite() const { return false; }
    virtual long BoundInfinite(double umin, double umax, double vmin, double vmax);
    // Bounds that cover the part of the surface inside box.
    virtual long BoundInfinite(const minmaxbox* box);
    // The NURBS form cut down to a rectangle of the surface's own parameters.
    virtual long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                           double vHigh, surface*& out) const;
    // The NURBS form, within tolerance where the kind approximates.
    virtual long MakeNurbs(stacks* ws, double tolerance, surface*& out) const = 0;
    // Whether the NURBS form's boundary curves at both ends of u (of v) coincide.
    virtual long IsClosed(bool& closedU, bool& closedV) const;
    // How far along u (v) a point of the surface is the same point again: the width of the
    // parameter range in a direction the surface closes in, else 0.
    long GetPeriods(double& periodU, double& periodV) const;
    // Which edges of the parameter rectangle collapse to a point within tolerance.
    virtual long FindSingularities(double tolerance, bool& uMinCollapsed, bool& uMaxCollapsed,
                                   bool& vMinCollapsed, bool& vMaxCollapsed) const;
    // Whether every side of the parameter rectangle either meets the opposite side or collapses
    // to a point, as on a sphere or a torus: the whole surface then bounds a region with no edge.
    long ClosesAllRound(bool& closes) const;
    // Non-zero when FindDistanceToSurface is available.
    virtual unsigned CanFindDistanceToSurface() const { return 0; }
    virtual long FindDistanceToSurface(point p, double& distance) const;

protected:
    // The accuracy of the NURBS forms that boxes and closure are taken from, and the widening
    // of the box.
    static constexpr double kFormTolerance = 0.001;

    // The box of a NURBS form as GetMinMaxBox gives it: widened by 0.001 on every side.
    static long WidenedBox(const surface* nurbs, minmaxbox& box);

    // Hands made (null when its allocation failed) to copy as FinishCopy does, once setting it
    // up answered status; any other status deletes made and is returned.
    long FinishSurfaceCopy(CvNlibSurface* made, long status, CvNlibSurface*& copy) const {
        if (made && status != 1000) {
            delete made;
            copy = nullptr;
            return status;
        }
        return FinishCopy(made, copy);
    }
};

// A NURBS surface kept in a workspace that this object does not own: whoever opened the
// workspace keeps it open while any object built on it exists. Copies live in the same
// workspace.
class CvNlibSURFACE : public CvNlibSurface {
public:
    CvNlibSURFACE(surface* s, stacks* ws) : m_surface(s), m_workspace(ws) {}

    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    const surface* GetSurface() const { return m_surface; }

    // Always 1000.
    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorNurbs; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override { return true; }
    // Parameters less than 0.001 outside the rectangle are pulled onto it.
    long Evaluate(double u, double v, point& p) const override;
    bool CanEvaluateDeriv() const override { return true; }
    long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const override;
    bool CanDropPoint() const override { return true; }
    long DropPoint(const point& p, double& u, double& v) const override;
    bool NurbsParameterizationCorrect() const override { return true; }
    // An exact copy in ws.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    // The box of the record itself, which is its own NURBS form: no copy is made.
    long GetMinMaxBox(minmaxbox& box) const override;

private:
    // Snaps (u, v) into the rectangle and gives the side flags of the evaluation.
    void PrepareParameters(double& u, double& v, short& uSide, short& vSide) const;

    surface* m_surface;
    stacks* m_workspace;
};

// Reverses the u direction of s in place: the control rows in reverse order and the u knots
// mirrored to run from 0 to the length of the old range. 1000; 1001 for a record NLib refuses.
long CvReverseSurfaceNormal(surface*& s);

// The sides of a NURBS surface's parameter rectangle, counterclockwise from (umin, vmin) (v at
// its minimum, u at its maximum, v at its maximum, u at its minimum): seam[k] where the side and
// the one opposite run along one curve, and closesAllRound where every other side collapses to a
// pole within tolerance.
long CvFindSeamsAndPoles(const surface* nurbs, double tolerance, bool (&seam)[4],
                         bool& closesAllRound);
