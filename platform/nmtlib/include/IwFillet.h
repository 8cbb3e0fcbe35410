#pragma once

// Constant-radius rolling-ball fillets between two surfaces. A surface-surface fillet solver
// traces the spine (where the two surfaces offset by the ball's radii meet) from seed
// parameters, a cross-section generator spans each spine point's section between the ball's
// feet on both supports, and the fillet executive runs the loaded solvers and puts one face
// per traced spine into its fillet B-rep. The supports are only read.

#include "IwObject.h"
#include "IwTA.h"
#include "IwVector.h"
#include "nlib/records.h"

class IwBrep;
class IwBSplineSurface;
class IwFace;
class IwSurface;

// The circular arc of the ball between its feet, as a rational quadratic.
class IwCircularCrossSectionFSG : public IwObject {
public:
    // The homogeneous control points of the arc about centre from footA to footB (less than
    // half a circle). 1001 when the feet coincide with the centre or lie on one line through
    // it.
    long CreateSection(const IwVector3d& centre, const IwVector3d& footA, const IwVector3d& footB,
                       hpoint section[3]) const;
};

class IwSurfaceSurfaceFS : public IwObject {
public:
    // The ball of radius radiusA against surfaceA (on the side of its normal Su x Sv when
    // sideA, else the other) and radiusB against surfaceB; the spine is traced through the
    // point nearest the seeds (parameters on the supports) within tolerance, its steps turning
    // by at most turnAngle and its ends where the offset surfaces' normals come within
    // tangentAngle (radians). The supports must outlive the solver.
    IwSurfaceSurfaceFS(double tolerance, double turnAngle, double tangentAngle, double radiusA,
                       double radiusB, const IwSurface* surfaceA, const IwSurface* surfaceB,
                       bool sideA, bool sideB, const IwVector2d& seedA, const IwVector2d& seedB);

    void SetCrossSectionGenerator(const IwCircularCrossSectionFSG* generator) {
        m_pGenerator = generator;
    }
    double GetTolerance() const { return m_tolerance; }

    // The fillet surface along the traced spine: u along the spine (degree 1 between its
    // sections), v across the section from the foot on surfaceA to the one on surfaceB. Null
    // when the offset surfaces do not meet near the seeds. 1001 without supports, generator or
    // positive radii and tolerance.
    long CreateFilletSurface(const IwContext& context, IwBSplineSurface*& surface) const;

private:
    double m_tolerance;
    double m_turnAngle;
    double m_tangentAngle;
    double m_radiusA;
    double m_radiusB;
    const IwSurface* m_pSurfaceA;
    const IwSurface* m_pSurfaceB;
    bool m_sideA;
    bool m_sideB;
    IwVector2d m_seedA;
    IwVector2d m_seedB;
    const IwCircularCrossSectionFSG* m_pGenerator = nullptr;
};

class IwFilletExecutive : public IwObject {
public:
    // Fillet faces go into brep, or into a B-rep of the executive's own when brep is null.
    IwFilletExecutive(const IwContext& context, IwBrep* brep);
    IwFilletExecutive(const IwFilletExecutive&) = delete;
    IwFilletExecutive& operator=(const IwFilletExecutive&) = delete;
    // Deletes the loaded solvers and the own B-rep unless it was taken.
    ~IwFilletExecutive() override;

    // The executive takes the solver over; 1001 for none, 1002 when it cannot be kept (the
    // caller keeps it).
    long LoadFilletSolver(IwSurfaceSurfaceFS* solver);
    // Runs every loaded solver in order and makes a face of each fillet surface (appended to
    // faces when given). The first failure is returned; faces made before it stay.
    long DoSurfaceFilleting(IwTA<IwFace*>* faces);
    // The B-rep the faces went into; an own B-rep is handed over to the caller (null when
    // none was made or it was taken already).
    IwBrep* TakeFilletBrep();

private:
    const IwContext& m_context;
    IwBrep* m_pBrep;
    bool m_ownsBrep;
    IwTA<IwSurfaceSurfaceFS*> m_solvers;
};
