#pragma once

// What the kit read tests compare: the kit arrays a read fills (owning every object that lands
// in them), and what the object-model reader hands its importer for the same file, sampled while
// it is passed.

#include "curve_agreement.h"
#include "kit_shapes.h"
#include "recording_importer.h"
#include "recording_logger.h"
#include "recording_receptacle.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesRead.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvStdString.h"
#include "CvTranslationOptions.h"

#include "IwAssemblyInstance.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sx::test {

inline std::string FixturePath(const std::string& name) {
    return std::string(SX_FIXTURES_DIR) + "/" + name;
}

// The caller's side of a read into kit arrays.
struct KitReadArrays {
    IwTA<IwVector3d> points;
    IwTA<IwCurve*> curves;
    IwTA<IwSurface*> surfaces;
    IwTA<IwBrep*> breps;
    IwTA<IwAssemblyInstance*> instances;

    KitReadArrays() = default;
    KitReadArrays(const KitReadArrays&) = delete;
    KitReadArrays& operator=(const KitReadArrays&) = delete;
    ~KitReadArrays() {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
        for (unsigned long i = 0; i < surfaces.GetSize(); ++i)
            delete surfaces[i];
        for (unsigned long i = 0; i < breps.GetSize(); ++i)
            delete breps[i];
        for (unsigned long i = 0; i < instances.GetSize(); ++i)
            delete instances[i];
    }
};

// A receptacle that claims to be of the format code names without deriving from that format's
// receptacle interface.
template <CvTranslatorCode code> class ClaimingReceptacle : public RecordingReceptacle {
public:
    CvTranslatorCode GetReceptacleType() const override { return code; }
};

// What the object-model reader passed, in order of arrival.
struct ModelObjects {
    std::vector<IwVector3d> points;
    std::vector<std::vector<IwVector3d>> curveSamples;
    // A 7 x 7 grid over each surface's parameter range.
    std::vector<std::vector<IwVector3d>> surfaceSamples;
    // One face per trimmed surface, the face count of each B-rep.
    std::vector<unsigned long> faceCounts;
    unsigned instances = 0;
};

inline void Sample(const CvNlibObject& object, ModelObjects& model) {
    switch (object.GetMajorType()) {
    case CvNlibMajorPoint: {
        const point& p = static_cast<const CvNlibPoint&>(object).GetPoint();
        model.points.emplace_back(p.x, p.y, p.z);
        break;
    }
    case CvNlibMajorCurve:
        model.curveSamples.emplace_back();
        SampleCurve(static_cast<const CvNlibCurve&>(object), model.curveSamples.back());
        break;
    case CvNlibMajorSurface: {
        const auto& surface = static_cast<const CvNlibSurface&>(object);
        double umin = 0, umax = 0, vmin = 0, vmax = 0;
        ASSERT_EQ(surface.GetParameterRange(umin, umax, vmin, vmax), 1000);
        std::vector<IwVector3d>& samples = model.surfaceSamples.emplace_back();
        for (int i = 0; i <= 6; ++i) {
            for (int j = 0; j <= 6; ++j) {
                point p{};
                ASSERT_EQ(
                    surface.Evaluate(umin + (umax - umin) * i / 6, vmin + (vmax - vmin) * j / 6, p),
                    1000);
                samples.emplace_back(p.x, p.y, p.z);
            }
        }
        break;
    }
    case CvNlibMajorTrimmedSurface:
        model.faceCounts.push_back(1);
        break;
    case CvNlibMajorBrep:
        model.faceCounts.push_back(static_cast<const CvNlibBrep&>(object).CountFaces());
        break;
    case CvNlibMajorAssemblyInstance:
        ++model.instances;
        break;
    default:
        break;
    }
}

// The object-model read of an IGES or SAT fixture with the switches the kit reads use by
// default: dependent curves and surfaces left out, transformations applied. Assembly instances
// are counted, and when reduceAssemblies is set also taken apart into their placed B-reps.
inline ModelObjects ReadModel(const std::string& fixture, bool reduceAssemblies = false) {
    ModelObjects model;
    RecordingImporter importer;
    importer.reduceAssemblies = reduceAssemblies;
    importer.inspect = [&model](const CvNlibObject& object) { Sample(object, model); };
    RecordingLogger logger;
    const std::string path = FixturePath(fixture);
    if (fixture.ends_with(".sat")) {
        CvNlibStack workspace;
        EXPECT_EQ(CvNlibSatRead(CvStdString(path.c_str()), nullptr, workspace(), importer, logger,
                                CvImportOptions(), nullptr),
                  1000);
    } else {
        EXPECT_EQ(CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, false, importer,
                                 logger, nullptr),
                  1000);
    }
    return model;
}

// The distance from p to the nearest point of surface.
inline double DistanceToSurface(const IwSurface& surface, const IwVector3d& p) {
    IwTA<IwSurfaceSolution> feet;
    EXPECT_EQ(surface.GlobalPointSolve(surface.GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET, p,
                                       1e-10, nullptr, IW_SR_NEAREST, feet),
              IW_SUCCESS);
    return feet.GetSize() == 1 ? feet[0].distance : 1e30;
}

} // namespace sx::test
