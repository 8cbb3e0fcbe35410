#pragma once

// The objects the vector forms of the read entry points hand over, owned until the end of a test,
// and the write entry points of both formats over them.

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesRead.h"
#include "CvNlibIgesWrite.h"
#include "CvNlibObject.h"
#include "CvNlibSat.h"
#include "CvNlibSatWrite.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvTranslationOptions.h"

#include <string>

struct EntryPointObjects {
    EntryPointObjects() = default;
    EntryPointObjects(const EntryPointObjects&) = delete;
    EntryPointObjects& operator=(const EntryPointObjects&) = delete;
    ~EntryPointObjects() {
        DeleteAll(points);
        DeleteAll(curves);
        DeleteAll(surfaces);
        DeleteAll(trimmed);
        DeleteAll(breps);
    }
    template <class T> static void DeleteAll(CvStdVector<T*>& objects) {
        for (T* object : objects)
            delete object;
    }

    long ReadIges(const std::string& path) {
        return CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, points, curves, surfaces,
                              trimmed, breps, nullptr);
    }
    long ReadSat(const std::string& path) {
        return CvNlibSatRead(path.c_str(), workspace(), CvImportOptions(), tolerance, points,
                             curves, surfaces, trimmed, breps, nullptr);
    }
    long WriteIges(const std::string& path) const {
        return CvNlibIgesWrite(path.c_str(), tolerance, points, curves, surfaces, trimmed, breps,
                               nullptr);
    }
    long WriteSat(const std::string& path) const {
        return CvNlibSatWrite(path.c_str(), tolerance, CvExportOptions(), points, curves, surfaces,
                              trimmed, breps, nullptr);
    }

    CvNlibStack workspace;
    double tolerance = 0.0;
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvStdVector<CvNlibBrep*> breps;
};
