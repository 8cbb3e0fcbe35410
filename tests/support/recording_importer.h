#pragma once

// An importer that keeps one line per call for a test to read back, lets a test look at each
// object while it is passed, and can be told to answer one pass with a failure status. B-reps,
// non-manifold B-reps and assembly instances are recorded and, when asked, also reduced by the
// interface's defaults (which then pass their parts on here).

#include "scripted_failure.h"

#include "CvIdentifier.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibSurface.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace sx::test {

class RecordingImporter : public CvNlibImporterInterface {
public:
    // "point <id> (x, y, z)", "coordinate system <id>", "curve <id>", "surface <id>",
    // "trimmed surface <id>", "brep <id> <faces>", "nmt brep <id>", "assembly instance <id>",
    // "header", "tolerance <t>", "counts <p> <c> <s> <t> <b> <f>", "start group <id>",
    // "end group <id>"; <id> is the identifier's name.
    std::vector<std::string> calls;
    // Called with every object passed, during its pass (passed objects are only borrowed).
    std::function<void(const CvNlibObject&)> inspect;
    bool reduceBreps = false;
    bool reduceNMTBreps = false;
    bool reduceAssemblies = false;

    // Arms the n-th pass from now (1 is the next) to answer status; the pass is still recorded.
    void FailCall(unsigned n, long status) { m_failure.FailCall(n, status); }

    long PassHeader(const CvHeaderInfo&) override { return Record("header"); }
    long PassTolerance(double tolerance) override {
        return Record("tolerance " + Number(tolerance));
    }
    long PassEntityCounts(unsigned p, unsigned c, unsigned s, unsigned t, unsigned b,
                          unsigned f) override {
        return Record("counts " + std::to_string(p) + " " + std::to_string(c) + " " +
                      std::to_string(s) + " " + std::to_string(t) + " " + std::to_string(b) + " " +
                      std::to_string(f));
    }
    long PassStartGroup(const CvAbstractIdentifier& id) override {
        return Record("start group " + Name(id));
    }
    long PassEndGroup(const CvAbstractIdentifier& id) override {
        return Record("end group " + Name(id));
    }
    long PassPoint(const CvAbstractIdentifier& id, const CvNlibPoint* p) override {
        Inspect(p);
        const point& at = p->GetPoint();
        return Record("point " + Name(id) + " (" + Number(at.x) + ", " + Number(at.y) + ", " +
                      Number(at.z) + ")");
    }
    long PassCoordinateSystem(const CvAbstractIdentifier& id,
                              const CvNlibCoordinateSystem* system) override {
        Inspect(system);
        return Record("coordinate system " + Name(id));
    }
    long PassCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve) override {
        Inspect(curve);
        return Record("curve " + Name(id));
    }
    long PassSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface) override {
        Inspect(surface);
        return Record("surface " + Name(id));
    }
    long PassTrimmedSurface(const CvAbstractIdentifier& id,
                            const CvNlibTrimmedSurface* surface) override {
        Inspect(surface);
        return Record("trimmed surface " + Name(id));
    }
    long PassBrep(const CvAbstractIdentifier& id, const CvNlibBrep* brep) override {
        Inspect(brep);
        const long status = Record("brep " + Name(id) + " " + std::to_string(brep->CountFaces()));
        if (status != 1000 || !reduceBreps)
            return status;
        return CvNlibImporterInterface::PassBrep(id, brep);
    }
    long PassNMTBrep(const CvAbstractIdentifier& id, const CvNlibNMTBrep* brep) override {
        Inspect(brep);
        const long status = Record("nmt brep " + Name(id));
        if (status != 1000 || !reduceNMTBreps)
            return status;
        return CvNlibImporterInterface::PassNMTBrep(id, brep);
    }
    long PassAssemblyInstance(const CvAbstractIdentifier& id,
                              const CvNlibAssemblyInstance* instance) override {
        Inspect(instance);
        const long status = Record("assembly instance " + Name(id));
        if (status != 1000 || !reduceAssemblies)
            return status;
        return CvNlibImporterInterface::PassAssemblyInstance(id, instance);
    }

private:
    static std::string Name(const CvAbstractIdentifier& id) {
        const CvStdString name = id.GetName();
        return name.IsOkay() == 1000 ? name.c_str() : "<no name>";
    }
    static std::string Number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    void Inspect(const CvNlibObject* object) const {
        if (inspect && object)
            inspect(*object);
    }
    long Record(std::string call) {
        calls.push_back(std::move(call));
        return m_failure.Answer();
    }

    ScriptedFailure m_failure;
};

} // namespace sx::test
