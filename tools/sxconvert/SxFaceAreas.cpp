#include "SxFaceAreas.h"

#include "SxConvertLog.h"
#include "SxConvertModel.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibStack.h"
#include "CvPointerVectorGuard.h"

#include <chrono>

namespace {

// Measures the faces of object, numbered object in the file, into result.
long MeasureObject(const CvNlibObject& object, unsigned number, SxAreaResult& result);

void MeasureInto(const CvNlibTrimmedSurface& face, bool ownFace, unsigned number,
                 SxAreaResult& result) {
    SxMeasuredFace measured;
    measured.object = number;
    if (SxMeasureFace(face, measured.measure, measured.failure, ownFace) == 1000)
        result.area += measured.measure.area;
    else
        ++result.unmeasured;
    result.faces.push_back(measured);
}

// Measures each placed member of an instance as a face of the instance's object.
class SxPlacedFaces : public CvNlibAssemblyEntityReceptacle {
public:
    SxPlacedFaces(unsigned number, SxAreaResult& result) : m_number(number), m_result(result) {}
    bool KeepsEntities() const override { return false; }
    long ReceiveEntity(CvNlibObject* entity) override {
        return entity ? MeasureObject(*entity, m_number, m_result) : 1001;
    }

private:
    unsigned m_number;
    SxAreaResult& m_result;
};

long MeasureObject(const CvNlibObject& object, unsigned number, SxAreaResult& result) {
    switch (object.GetMajorType()) {
    case CvNlibMajorTrimmedSurface:
        MeasureInto(static_cast<const CvNlibTrimmedSurface&>(object), true, number, result);
        return 1000;
    case CvNlibMajorBrep:
    case CvNlibMajorNMTBrep: {
        CvStdVector<CvNlibTrimmedSurface*> faces;
        const CvPointerVectorGuard<CvNlibTrimmedSurface> guard(faces);
        const long status =
            static_cast<const CvNlibAbstractSolid&>(object).MakeTrimmedSurfaces(faces);
        if (status != 1000)
            return status;
        for (const CvNlibTrimmedSurface* face : faces)
            MeasureInto(*face, false, number, result);
        return 1000;
    }
    case CvNlibMajorAssemblyInstance: {
        SxPlacedFaces placed(number, result);
        return DisassembleAssemblyInstance(static_cast<const CvNlibAssemblyInstance&>(object),
                                           placed);
    }
    default:
        return 1000;
    }
}

} // namespace

long SxMeasureAreas(const std::string& input, SxConvertLog& log,
                    CvProgressTrackerInterface* tracker, SxAreaResult& result) {
    result = SxAreaResult();
    const auto start = std::chrono::steady_clock::now();
    CvNlibStack workspace;
    SxConvertModel model;
    long status = SxReadInput(input, workspace(), model, log, tracker, result.read);
    for (unsigned i = 0; status == 1000 && i < model.GetObjects().size(); ++i)
        status = MeasureObject(*model.GetObjects()[i], i + 1, result);
    result.read.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status;
}
