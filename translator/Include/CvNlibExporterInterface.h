#pragma once

// The writer side of the object model: every writer implements CvNlibExporterInterface and is
// driven through Prelude, the header setters, one write per object and Postlude. The defaults
// reduce what a writer must implement: an object-model point, curve or surface reaches the raw
// NLib overload, a non-manifold B-rep is written as B-reps, an assembly instance as its placed
// member entities; a kind a writer leaves to the base is skipped. No write takes ownership.

#include "CvCommon.h"
#include "CvStdString.h"
#include "CvStdVector.h"
#include "CvUnits.h"

#include "nlib/records.h"

class CvAbstractMessageLogger;
class CvHeaderInfo;
class CvNlibAssemblyInstance;
class CvNlibBrep;
class CvNlibCoordinateSystem;
class CvNlibCurve;
class CvNlibNMTBrep;
class CvNlibPoint;
class CvNlibSurface;
class CvNlibTrimmedSurface;
class CvProgressTrackerInterface;

class CvNlibExporterInterface : public CvNewDelete {
public:
    explicit CvNlibExporterInterface(double tolerance) : m_tolerance(tolerance) {}
    CvNlibExporterInterface(const CvNlibExporterInterface&) = default;
    virtual ~CvNlibExporterInterface() = default;

    // The name of the file to be written; 1000 by default.
    virtual long Prelude(const CvStdString& fileName);
    virtual long Postlude();
    // Takes the header's tolerance as the model tolerance and hands its units (when they are a
    // known unit), software name, preprocessor name, author and organization, those present, to
    // their setters; the first failing setter's status.
    virtual long SetHeader(const CvHeaderInfo& header);
    // 1000 by default.
    virtual long SetProductName(const CvStdString& name);
    virtual long SetFileName(const CvStdString& name);
    virtual long SetAuthor(const CvStdString& author);
    virtual long SetOrganization(const CvStdString& organization);
    virtual long SetSoftwareName(const CvStdString& name);
    virtual long SetPreprocessorName(const CvStdString& name);
    virtual long SetUnits(CvUnits units);
    // Nothing by default.
    virtual void SetLevel(int level);
    virtual void SetColor(int color);
    virtual void SetStraightWriting(bool on);
    virtual void SetCircleWriting(bool on);
    virtual void SetOffsetSurfaceWriting(bool on);

    // The raw overload with the point's coordinates.
    virtual long WritePoint(const CvNlibPoint* p);
    // 1000 by default.
    virtual long WritePoint(const point* p);
    // The raw overload with one NURBS curve made at the model tolerance, valid only during that
    // call.
    virtual long WriteCurve(const CvNlibCurve* c);
    // 1000 by default.
    virtual long WriteCurve(const curve* c);
    // The raw overload with the NURBS form made at the model tolerance, valid only during that
    // call.
    virtual long WriteSurface(const CvNlibSurface* s);
    // 1000 by default.
    virtual long WriteSurface(const surface* s);
    // 1000 by default.
    virtual long WriteCoordinateSystem(const CvNlibCoordinateSystem* system);
    virtual long WriteTrimmedSurface(const CvNlibTrimmedSurface* surface);
    virtual long WriteBrep(const CvNlibBrep* brep);
    // Each member B-rep through WriteBrep, then each face of the further shells as a B-rep of one
    // open one-face shell; a manifold further shell is a broken precondition (1005).
    virtual long WriteNMTBrep(const CvNlibNMTBrep* brep);
    // WriteBrep by default.
    virtual long WritePolyBrep(const CvNlibBrep* brep);
    // Every placed leaf entity through the write of its kind; a collection among them gives 1001.
    virtual long WriteAssemblyInstance(const CvNlibAssemblyInstance* instance);
    // Whether the writer needs parameter-space curves that run with their model-space curves;
    // false by default.
    virtual bool InterfaceRequiresSyncedUVCurves() const;

    double GetTolerance3D() const { return m_tolerance; }
    // Why the last failed write failed, in words for the caller's report ("its circle could
    // not be converted"); empty when no reason was noted since the last TakeFailureReason.
    CvStdString TakeFailureReason();
    // Sends each warning noted since the last call (what an object was written without) to
    // logger at warning severity and forgets them; a null logger only forgets them. The first
    // status other than 1000 that the logger answers.
    long PassWarnings(CvAbstractMessageLogger* logger);
    // Notes a warning of the write under way for the caller to pass on: 1000, or 1002 when it
    // cannot be kept (a caller that goes on without it loses it).
    long NoteWarning(const char* text);

protected:
    // Notes that the conversion of c (of s) failed the write under way.
    void NoteFailedCurve(const CvNlibCurve& c);
    void NoteFailedSurface(const CvNlibSurface& s);
    // Notes why the write under way fails. The first reason noted is kept: it is the innermost.
    void NoteFailure(const char* reason);

private:
    double m_tolerance;
    CvStdString m_failureReason;
    CvStdVector<CvStdString> m_warnings;
};

// Drives exporter over fileName: Prelude, every point, curve, surface, trimmed surface and B-rep
// in that order (one tick of the tracker's countdown after each, when a tracker is given), then
// Postlude. The first status other than 1000 ends the drive and is returned; the countdown is
// ended on every path.
long CvNlibExport(CvNlibExporterInterface& exporter, const char* fileName,
                  const CvStdVector<CvNlibPoint*>& points, const CvStdVector<CvNlibCurve*>& curves,
                  const CvStdVector<CvNlibSurface*>& surfaces,
                  const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                  const CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker);
// The same for raw NLib arrays through the raw overloads, without progress.
long CvNlibExport(CvNlibExporterInterface& exporter, const char* fileName, long pointCount,
                  point* points, long curveCount, curve** curves, long surfaceCount,
                  surface** surfaces);
