#pragma once

// IwEllipse: centre + xRadius cos(a) xAxis + yRadius sin(a) yAxis over an interval of angles a
// in radians (the constructor's interval is the natural interval). Start and end angles are
// reported in degrees, as seen along the curve's direction of travel.
//
// It is a B-spline curve: its record holds the same arc exactly as a rational curve of degree 2
// (pieces of at most a quarter turn, their joins at the same parameters as on the ellipse), so
// that the B-spline operations and callers that work on B-splines take it as it is. While the
// record is the one the ellipse made, the curve is evaluated as the ellipse, by angle; once the
// record is edited as a B-spline (its canonical data set, an end moved, knots inserted, or the
// record handed out for change), the curve is that B-spline and no longer an exact ellipse.

#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"
#include "IwMappedCurve.h"

class IwEllipse : public IwBSplineCurve {
public:
    IwEllipse(const IwVector3d& centre, const IwVector3d& xAxis, const IwVector3d& yAxis,
              const IwExtent1d& angles, double xRadius, double yRadius, unsigned dim);
    IwEllipse(const IwEllipse& other);
    IwEllipse& operator=(const IwEllipse&) = delete;

    IwType GetType() const override { return IW_ELLIPSE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_ELLIPSE_TYPE || IwBSplineCurve::IsKindOf(type);
    }
    void Dump() const override;

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override;
    IwExtent1d GetNaturalInterval() const override;
    long GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const override;
    unsigned long GetDegree() const override { return 2; }
    bool IsRational() const override { return true; }
    long Copy(const IwContext& context, IwCurve*& copy) const override;

    long Trim(const IwExtent1d& interval) override;
    long ReverseParameterization(const IwExtent1d& interval, IwExtent1d& output) override;
    long EditParameterization(const IwExtent1d& interval) override;
    long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override;
    long ConvertTo2D() override;

    // Whether the curve is still the exact ellipse (its record not edited as a B-spline).
    bool IsExact() const;
    // An exact ellipse with equal radii (within 1e-12 relative) on orthonormal axes.
    bool IsCircle() const;
    // The frame (origin the centre) in which the curve runs with increasing angle, and the two
    // radii; 1001 when the axes are not orthonormal (after a shear or a 2D conversion) or the
    // curve is no longer an exact ellipse.
    long GetCanonical(IwAxis2Placement& placement, double& xRadius, double& yRadius) const;
    // Angles in degrees, in the frame of GetCanonical, at the start and the end of the natural
    // interval; the start is below the end.
    double GetStartAngle() const;
    double GetEndAngle() const;

private:
    // The ellipse by angle, on a parameter mapped onto the natural interval.
    class Form : public IwMappedCurve {
    public:
        Form(const IwVector3d& centre, const IwVector3d& xAxis, const IwVector3d& yAxis,
             const IwExtent1d& angles, double xRadius, double yRadius, unsigned dim);

        unsigned long GetDegree() const override { return 2; }
        long Copy(const IwContext& context, IwCurve*& copy) const override;
        long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override;
        long ConvertTo2D() override;

        bool IsCircle() const;
        long GetCanonical(IwAxis2Placement& placement, double& xRadius, double& yRadius) const;
        double GetStartAngle() const;
        double GetEndAngle() const;
        const IwVector3d& GetCentre() const { return m_centre; }
        // The angle swept over the natural interval, in radians.
        double Sweep() const { return OwnInterval().GetLength(); }
        // The point at t of the natural interval.
        IwVector3d PointAt(double t) const;
        void Dump() const override;

    protected:
        long EvaluateOwn(double s, unsigned long derivatives, int fromBelow,
                         IwVector3d* out) const override;

    private:
        IwVector3d m_centre;
        IwVector3d m_xAxis;
        IwVector3d m_yAxis;
        double m_xRadius;
        double m_yRadius;
    };

    // Makes the record the rational form of form; the record's status.
    long StoreArc(const Form& form);
    // Runs edit on the ellipse and remakes the record when the curve is exact, else edits the
    // B-spline with bspline.
    template <class EditForm, class EditBSpline>
    long Edit(const EditForm& editForm, const EditBSpline& bspline);

    Form m_form;
    // The record's change count when the ellipse made it; the curve is exact while it holds.
    unsigned long m_storedAt = 0;
    bool m_exact = true;
};
