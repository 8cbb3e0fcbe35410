#pragma once

// A kit receptacle that answers its questions as a test scripts them, keeps one line per question
// and pass for the test to read back, keeps every kit object it is handed (they are its own, and
// go when it goes), and can be told to answer one pass with a failure status. Assembly instances
// are kept, or, when asked, taken apart by the interface's default into the other passes.

#include "scripted_failure.h"

#include "CvIdentifier.h"
#include "CvTSLibReceptacle.h"

#include "IwAssemblyInstance.h"
#include "IwAttribute.h"
#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwFace.h"
#include "IwSurface.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sx::test {

// A placed coordinate system as passed.
struct PassedSystem {
    IwVector3d origin, xAxis, yAxis, zAxis;
};

// A circular arc as passed.
struct PassedCircle {
    IwVector3d centre, xAxis, yAxis;
    double radius;
    double sweep;
};

class RecordingReceptacle : public CvTSLibReceptacleInterface {
public:
    // The answers to the questions.
    bool makePoints = true;
    bool makeCoordinateSystems = true;
    bool makeCurves = true;
    bool makeSurfaces = true;
    bool makeBreps = true;
    bool surfacesAsBreps = false;
    bool solidsAsSolids = true;
    bool componentsOfFailedTrim = true;
    bool extendedCurves = false;
    std::optional<double> overrideTolerance;
    // Assembly instances are taken apart by the interface's default instead of being kept.
    bool disassembleInstances = false;

    // One line per call, oldest first: the question's name ("ShouldMakePoints"), or the pass
    // with what it received: "point <id> (x, y, z) <n> attributes", "coordinate system <id>
    // <n> attributes", "curves <id> <n>", "line <id>", "circle <id>", "surface <id>",
    // "trimmed surface <id> <faces>", "brep <id> <faces>", "assembly instance <id>",
    // "exception <id> <kind> <status>", "header", "counts <p> <c> <s> <b>". <id> is the
    // identifier's name.
    mutable std::vector<std::string> calls;

    // What the passes handed over, in order of arrival.
    std::vector<IwVector3d> points;
    std::vector<PassedSystem> systems;
    std::vector<PassedCircle> circles;
    // The start and end given with each line.
    std::vector<std::pair<IwVector3d, IwVector3d>> lineEnds;
    std::vector<std::unique_ptr<IwAttribute>> attributes;
    std::vector<std::unique_ptr<IwBSplineCurve>> curves;
    std::vector<std::unique_ptr<IwSurface>> surfaces;
    std::vector<std::unique_ptr<IwBrep>> breps;
    std::vector<std::unique_ptr<IwAssemblyInstance>> instances;

    // Arms the n-th pass from now (1 is the next) to answer status; the pass still takes what it
    // is given.
    void FailCall(unsigned n, long status) { m_failure.FailCall(n, status); }

    bool ShouldMakePoints() const override { return Ask("ShouldMakePoints", makePoints); }
    bool ShouldMakeCoordinateSystems() const override {
        return Ask("ShouldMakeCoordinateSystems", makeCoordinateSystems);
    }
    bool ShouldMakeCurves() const override { return Ask("ShouldMakeCurves", makeCurves); }
    bool ShouldMakeSurfaces() const override { return Ask("ShouldMakeSurfaces", makeSurfaces); }
    bool ShouldMakeBreps() const override { return Ask("ShouldMakeBreps", makeBreps); }
    bool ShouldAllSurfacesBeBreps() const override {
        return Ask("ShouldAllSurfacesBeBreps", surfacesAsBreps);
    }
    bool ShouldAllSolidsBeSolids() const override {
        return Ask("ShouldAllSolidsBeSolids", solidsAsSolids);
    }
    bool ShouldMakeComponentsOfFailedTrim() const override {
        return Ask("ShouldMakeComponentsOfFailedTrim", componentsOfFailedTrim);
    }
    bool ShouldPassExtendedCurves() const override {
        return Ask("ShouldPassExtendedCurves", extendedCurves);
    }
    bool ShouldOverride3DTolerance(double& tolerance) const override {
        if (overrideTolerance)
            tolerance = *overrideTolerance;
        return Ask("ShouldOverride3DTolerance", overrideTolerance.has_value());
    }

    long PassHeader(const CvHeaderInfo&) override { return Record("header"); }
    using CvTSLibReceptacleInterface::PassEntityCounts;
    long PassEntityCounts(unsigned p, unsigned c, unsigned s, unsigned b) override {
        return Record("counts " + std::to_string(p) + " " + std::to_string(c) + " " +
                      std::to_string(s) + " " + std::to_string(b));
    }
    using CvTSLibReceptacleInterface::PassPoint;
    long PassPoint(const CvAbstractIdentifier& id, const IwVector3d& point,
                   CvStdVector<IwAttribute*>& passed) override {
        points.push_back(point);
        const unsigned n = Keep(passed);
        return Record("point " + Name(id) + " (" + Number(point.x) + ", " + Number(point.y) + ", " +
                      Number(point.z) + ") " + std::to_string(n) + " attributes");
    }
    long PassCoordinateSystem(const CvAbstractIdentifier& id, const IwVector3d& origin,
                              const IwVector3d& xAxis, const IwVector3d& yAxis,
                              const IwVector3d& zAxis, CvStdVector<IwAttribute*>& passed) override {
        systems.push_back({origin, xAxis, yAxis, zAxis});
        const unsigned n = Keep(passed);
        return Record("coordinate system " + Name(id) + " " + std::to_string(n) + " attributes");
    }
    long PassCurve(const CvAbstractIdentifier& id, CvStdVector<IwBSplineCurve*>& passed) override {
        unsigned n = 0;
        if (passed.IsOkay() == 1000) {
            for (IwBSplineCurve*& curve : passed) {
                curves.emplace_back(curve);
                curve = nullptr;
                ++n;
            }
        }
        return Record("curves " + Name(id) + " " + std::to_string(n));
    }
    long PassLine(const CvAbstractIdentifier& id, IwBSplineCurve* curve, const IwVector3d& start,
                  const IwVector3d& end) override {
        curves.emplace_back(curve);
        lineEnds.push_back({start, end});
        return Record("line " + Name(id));
    }
    long PassCircle(const CvAbstractIdentifier& id, IwBSplineCurve* curve, const IwVector3d& centre,
                    const IwVector3d& xAxis, const IwVector3d& yAxis, double radius,
                    double sweep) override {
        curves.emplace_back(curve);
        circles.push_back({centre, xAxis, yAxis, radius, sweep});
        return Record("circle " + Name(id));
    }
    long PassSurface(const CvAbstractIdentifier& id, IwSurface* surface) override {
        surfaces.emplace_back(surface);
        return Record("surface " + Name(id));
    }
    long PassTrimmedSurface(const CvAbstractIdentifier& id, IwBrep* brep) override {
        breps.emplace_back(brep);
        return Record("trimmed surface " + Name(id) + " " + std::to_string(Faces(*brep)));
    }
    long PassBrep(const CvAbstractIdentifier& id, IwBrep* brep) override {
        breps.emplace_back(brep);
        return Record("brep " + Name(id) + " " + std::to_string(Faces(*brep)));
    }
    long PassAssemblyInstance(const CvAbstractIdentifier& id,
                              IwAssemblyInstance* instance) override {
        const long status = Record("assembly instance " + Name(id));
        if (!disassembleInstances) {
            instances.emplace_back(instance);
            return status;
        }
        if (status != 1000) {
            delete instance;
            return status;
        }
        return CvTSLibReceptacleInterface::PassAssemblyInstance(id, instance);
    }
    long PassException(const CvAbstractIdentifier& id, CvMessageEntityType kind,
                       long status) override {
        return Record("exception " + Name(id) + " " + std::to_string(kind) + " " +
                      std::to_string(status));
    }

private:
    // A name that cannot be had makes the pass that wants it answer 1002.
    std::string Name(const CvAbstractIdentifier& id) {
        const CvStdString name = id.GetName();
        if (name.IsOkay() == 1000)
            return name.c_str();
        m_nameFailed = true;
        return "<no name>";
    }
    static std::string Number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    static unsigned long Faces(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        brep.GetFaces(faces);
        return faces.GetSize();
    }
    bool Ask(const char* question, bool answer) const {
        calls.push_back(question);
        return answer;
    }
    // Takes the attributes over; their number.
    unsigned Keep(CvStdVector<IwAttribute*>& passed) {
        unsigned n = 0;
        if (passed.IsOkay() != 1000)
            return n;
        for (IwAttribute*& attribute : passed) {
            if (attribute)
                attributes.emplace_back(attribute);
            attribute = nullptr;
            ++n;
        }
        return n;
    }
    long Record(std::string call) {
        calls.push_back(std::move(call));
        const long answer = m_failure.Answer();
        if (!m_nameFailed)
            return answer;
        m_nameFailed = false;
        return 1002;
    }

    ScriptedFailure m_failure;
    bool m_nameFailed = false;
};

} // namespace sx::test
