#pragma once

// Tessellated B-rep export: a receptacle that takes the B-reps a read makes, turns each face
// into polygons with the kit's tessellator and streams them to a client's polygon output,
// reporting progress and failures to that client. Also the client interface and a ready-made
// client that forwards the polygons to a kit polygon output callback.

#include "CvAbstractMessageLogger.h"
#include "CvStdString.h"
#include "CvTSLibReceptacle.h"
#include "CvUnits.h"

class CvHeaderInfo;
class IwBrep;
class IwContext;
class IwFace;
class IwPolygonOutputCallback;

// The receiver of the polygons and reports of a tessellated export. Each report answers 1000
// by default; any other answer is passed up by the receptacle as its own status.
class CvPolygonExportInterface {
public:
    CvPolygonExportInterface() = default;
    CvPolygonExportInterface(const CvPolygonExportInterface&) = delete;
    CvPolygonExportInterface& operator=(const CvPolygonExportInterface&) = delete;
    virtual ~CvPolygonExportInterface() = default;

    virtual long PassHeader(const CvHeaderInfo& header);
    // The numbers of trimmed surfaces and B-reps the file holds.
    virtual long ReportCounts(unsigned trimmedSurfaces, unsigned breps);
    // The object now handled: its kind ("surface" or "B-rep") and its number among its kind.
    virtual long SetCurrentEntity(const CvStdString& kind, unsigned number);
    virtual long ReportSkippingBlanked();
    // The faces of the blanked object just skipped, told before ReportSkippingBlanked.
    virtual long ReportBlankedFaces(unsigned faceCount);
    virtual long ReportFaceting(unsigned faceCount);
    virtual long ReportDoneFaceting();
    // The tessellation of the whole object could not be set up.
    virtual long ReportFailedFaceting();
    // The face numbered faceIndex (from 0) of faceCount could not be tessellated.
    virtual long ReportFailedFaceFaceting(unsigned faceCount, unsigned faceIndex);
    // Bracket the polygons of a face and of a B-rep; nothing by default.
    virtual void Start(const IwFace* face);
    virtual void Start(const IwBrep* brep);
    virtual void End(const IwFace* face);
    virtual void End(const IwBrep* brep);
    // Where the polygons go.
    virtual IwPolygonOutputCallback& PolygonOutput() = 0;
    // Asked after each face and each B-rep; false stops the read (2319). True by default.
    virtual bool ContinueProcessing();
    // The polygon output could not be written (2004): the read ends. Nothing by default.
    virtual void FatalExportingError();
    // Called by the caller once the read is over, never by the receptacle.
    virtual long CompletedOutput() = 0;
    // The counts of the read, when the receptacle goes. Nothing by default.
    virtual void ReportResults(unsigned expectedTrimmedSurfaces, unsigned passedTrimmedSurfaces,
                               unsigned expectedBreps, unsigned passedBreps);
};

// A client that forwards the polygons to a kit polygon output callback (a polygon file writer,
// for one) and answers every report with its default.
class CvPolygonExportWrapper : public CvPolygonExportInterface {
public:
    explicit CvPolygonExportWrapper(IwPolygonOutputCallback& output) : m_output(output) {}

    IwPolygonOutputCallback& PolygonOutput() override { return m_output; }
    // The callback's CompletedPolygonOutput.
    long CompletedOutput() override;

private:
    IwPolygonOutputCallback& m_output;
};

// Asks a read for B-reps only (surfaces arrive as one-face B-reps, solids whole unless they are
// to be passed face by face) and tessellates each with the tessellator's three settings (chord
// height, normal angle in degrees, longest side) and its surface setting. Every B-rep passed in
// is the receptacle's and is released once handled; lengths are scaled into targetUnits by the
// file's header (CvNoUnits: no scaling). Blanked B-reps are skipped unless exportBlanked is
// non-zero. The destructor hands the counts to the client's ReportResults.
class CvPolygonExportingReceptacle : public CvTSLibReceptacleInterface {
public:
    // keepSolidsWhole: 1 passes each solid as one B-rep, any other value face by face.
    CvPolygonExportingReceptacle(IwContext& context, CvPolygonExportInterface& client,
                                 CvAbstractMessageLogger& logger, double tessSetting1,
                                 double tessSetting2, double tessSetting3,
                                 double surfaceTessSetting, int exportBlanked, int keepSolidsWhole,
                                 CvUnits targetUnits);
    CvPolygonExportingReceptacle(const CvPolygonExportingReceptacle&) = delete;
    CvPolygonExportingReceptacle& operator=(const CvPolygonExportingReceptacle&) = delete;
    ~CvPolygonExportingReceptacle() override;

    // Makes the chord height of each B-rep share times the diagonal of its box (after the
    // scaling into the target units) instead of the first setting, so that a part gives the same
    // polygons whatever unit it is drawn in. A share of 0 keeps the first setting.
    void SetChordHeightShare(double share) { m_chordHeightShare = share; }

    bool ShouldMakePoints() const override { return false; }
    bool ShouldMakeCoordinateSystems() const override { return false; }
    bool ShouldMakeCurves() const override { return false; }
    bool ShouldMakeSurfaces() const override { return true; }
    bool ShouldMakeBreps() const override { return true; }
    bool ShouldAllSurfacesBeBreps() const override { return true; }
    bool ShouldAllSolidsBeSolids() const override { return true; }
    bool ShouldAllSolidsBeExploded() const override { return !m_keepSolidsWhole; }
    bool ShouldMakeComponentsOfFailedTrim() const override { return false; }
    bool ShouldPassExtendedCurves() const override { return false; }
    bool ShouldOverride3DTolerance(double&) const override { return false; }

    // The client's PassHeader, then the scale from the header's units to the target units.
    long PassHeader(const CvHeaderInfo& header) override;
    // 1005 (a continuing assertion) when the file holds surfaces, which are never asked for;
    // otherwise the client's ReportCounts, whose counts are kept as expected when it answers
    // 1000.
    long PassEntityCounts(unsigned points, unsigned curves, unsigned surfaces,
                          unsigned trimmedSurfaces, unsigned breps, unsigned brepFaces) override;
    using CvTSLibReceptacleInterface::PassEntityCounts;
    long PassTrimmedSurface(const CvAbstractIdentifier& id, IwBrep* brep) override;
    long PassBrep(const CvAbstractIdentifier& id, IwBrep* brep) override;

private:
    // Counts, reports, scales and tessellates brep of kind, then releases it (on every path).
    long PassIwBrep(const CvAbstractIdentifier& id, IwBrep* brep, const CvStdString& kind,
                    unsigned& counter);
    // Streams the polygons of every face (faceCount of them) of a working copy of brep; faces
    // that fail are reported and passed over. setUp tells whether the copy and the
    // tessellator's set-up were made, so that a later status is the client's or the output's.
    long ExportBrep(const CvAbstractIdentifier& id, const IwBrep& brep, unsigned faceCount,
                    const CvStdString& kind, bool& setUp);
    // Reports the face numbered faceIndex that failed with status, and the tessellator's step
    // that failed when it names one (why, else null); the client's answer.
    long ReportError(const CvAbstractIdentifier& id, const IwFace& face, const CvStdString& kind,
                     unsigned faceCount, long status, unsigned faceIndex, const char* why);

    IwContext& m_context;
    CvPolygonExportInterface& m_client;
    CvAbstractMessageLogger& m_logger;
    double m_tessSetting1;
    double m_tessSetting2;
    double m_tessSetting3;
    double m_surfaceTessSetting;
    int m_exportBlanked;
    bool m_keepSolidsWhole;
    CvUnits m_targetUnits;
    double m_chordHeightShare = 0.0;
    double m_unitScale = 0.0;
    unsigned m_expectedTrimmedSurfaces = 0;
    unsigned m_expectedBreps = 0;
    unsigned m_passedTrimmedSurfaces = 0;
    unsigned m_passedBreps = 0;
};
