#pragma once

// The objects the vector forms of the read entry points hand over, owned until the end of a test,
// and the write entry points of both formats over them.

#include "../read_objects.h"

#include "CvNlibIgesRead.h"
#include "CvNlibIgesWrite.h"
#include "CvNlibSat.h"
#include "CvNlibSatWrite.h"
#include "CvNlibStack.h"
#include "CvTranslationOptions.h"

#include <string>

struct EntryPointObjects : CvReadObjects {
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
};
