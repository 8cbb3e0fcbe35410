#pragma once

// Writing kit objects: the exporter interface for kit points, curves, surfaces, trimmed surfaces,
// B-reps and assembly instances, the drive of an exporter over the caller's kit arrays, and the
// exporter that converts each kit object into the object model for an object-model exporter
// (the IGES or SAT creator). No write takes ownership of the kit objects handed to it.

#include "CvStdAutoPtr.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include "IwTA.h"

class CvHeaderInfo;
class CvNlibExporterInterface;
class CvProgressTrackerInterface;
class IwAssemblyInstance;
class IwAttribute;
class IwBrep;
class IwCurve;
class IwSurface;
class IwVector3d;

class CvTSLibExporterInterface {
public:
    explicit CvTSLibExporterInterface(double tolerance) : m_tolerance(tolerance) {}
    CvTSLibExporterInterface(const CvTSLibExporterInterface&) = default;
    CvTSLibExporterInterface& operator=(const CvTSLibExporterInterface&) = default;
    virtual ~CvTSLibExporterInterface() = default;

    // 1000 by default.
    virtual long Prelude(const CvStdString& fileName);
    virtual long Postlude();
    // Nothing by default.
    virtual void SetHeader(const CvHeaderInfo& header);
    virtual void SetLevel(int level);
    virtual void SetColor(int color);
    virtual void SetStraightWriting(bool on);
    virtual void SetCircleWriting(bool on);

    // The write below with no attributes.
    virtual long WritePoint(const IwVector3d& point);
    // The writes answer 1001 by default: an exporter that cannot write a kind ends the export.
    virtual long WritePoint(const IwVector3d& point, const CvStdVector<IwAttribute*>& attributes);
    virtual long WriteCoordinateSystem(const IwVector3d& origin, const IwVector3d& xAxis,
                                       const IwVector3d& yAxis, const IwVector3d& zAxis,
                                       const CvStdVector<IwAttribute*>& attributes);
    virtual long WriteCurve(const IwCurve* curve);
    virtual long WriteSurface(const IwSurface* surface);
    // A single-face B-rep written as a trimmed surface.
    virtual long WriteTrimmedSurface(const IwBrep* brep);
    virtual long WriteBrep(const IwBrep* brep);
    virtual long WriteAssemblyInstance(const IwAssemblyInstance* instance);

    double GetTolerance() const { return m_tolerance; }

private:
    double m_tolerance;
};

// The kit exporter over an object-model exporter: each kit object is converted into the object
// model at the model tolerance (the wrapped exporter's) and handed to the wrapped exporter, which
// stays the caller's. Assembly instances share one long-lived conversion, so that an assembly
// placed by several instances is converted once.
class CvTSLibViaNlibExporter : public CvTSLibExporterInterface {
public:
    // With facesAsBreps, each face of a trimmed surface is written as a B-rep of its own.
    CvTSLibViaNlibExporter(CvNlibExporterInterface& exporter, bool facesAsBreps);
    ~CvTSLibViaNlibExporter() override;
    // A copy would share, and then free twice, the conversion of assembly instances.
    CvTSLibViaNlibExporter(const CvTSLibViaNlibExporter&) = delete;
    CvTSLibViaNlibExporter& operator=(const CvTSLibViaNlibExporter&) = delete;

    // Passed on to the wrapped exporter.
    long Prelude(const CvStdString& fileName) override;
    long Postlude() override;
    void SetHeader(const CvHeaderInfo& header) override;
    void SetLevel(int level) override;
    void SetColor(int color) override;
    void SetStraightWriting(bool on) override;
    void SetCircleWriting(bool on) override;

    using CvTSLibExporterInterface::WritePoint;
    // The point with its attributes; the status of the conversion or of the wrapped write.
    long WritePoint(const IwVector3d& point, const CvStdVector<IwAttribute*>& attributes) override;
    long WriteCoordinateSystem(const IwVector3d& origin, const IwVector3d& xAxis,
                               const IwVector3d& yAxis, const IwVector3d& zAxis,
                               const CvStdVector<IwAttribute*>& attributes) override;
    long WriteCurve(const IwCurve* curve) override;
    long WriteSurface(const IwSurface* surface) override;
    // The faces as trimmed surfaces, or as one-face open B-reps with facesAsBreps. Only a failed
    // conversion, or a B-rep that converts to no solid (1001), is passed on.
    long WriteTrimmedSurface(const IwBrep* brep) override;
    // A B-rep or non-manifold B-rep. Only a failed conversion, or a B-rep that converts to
    // neither (1001), is passed on.
    long WriteBrep(const IwBrep* brep) override;
    // Only a failed conversion (1002 when its converter cannot be made) is passed on.
    long WriteAssemblyInstance(const IwAssemblyInstance* instance) override;

    // The faces left out of the B-reps written so far, each for a parameter-space loop that
    // stays open (told in a warning to the wrapped exporter).
    unsigned FacesLeftOut() const { return m_facesLeftOut; }

private:
    class AssemblyConversion;

    CvNlibExporterInterface& m_exporter;
    bool m_facesAsBreps;
    unsigned m_facesLeftOut = 0;
    // Made on the first assembly instance, kept until destruction.
    CvStdAutoPtr<AssemblyConversion> m_assemblyConversion;
};

// Writes fileName with exporter: Prelude, the header, then every point, curve, surface, trimmed
// surface, B-rep and assembly instance in that order and each array in index order, then
// Postlude. A file name that cannot be copied gives 1002. A null array holds nothing. The tracker's
// countdown covers every element; each write but a point's ticks it once. The first status other
// than 1000 ends the export and is returned; the countdown is ended once on every way out. The
// tracker may be null.
long CvTSLibExport(CvTSLibExporterInterface& exporter, const char* fileName,
                   const CvHeaderInfo& header, const IwTA<IwVector3d>* points,
                   const IwTA<IwCurve*>* curves, const IwTA<IwSurface*>* surfaces,
                   const IwTA<IwBrep*>* trimmedSurfaces, const IwTA<IwBrep*>* breps,
                   const IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker);
// The same through a CvTSLibViaNlibExporter over exporter that writes trimmed surfaces as
// trimmed surfaces.
long CvTSLibExport(CvNlibExporterInterface& exporter, const char* fileName,
                   const CvHeaderInfo& header, const IwTA<IwVector3d>* points,
                   const IwTA<IwCurve*>* curves, const IwTA<IwSurface*>* surfaces,
                   const IwTA<IwBrep*>* trimmedSurfaces, const IwTA<IwBrep*>* breps,
                   const IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker);
