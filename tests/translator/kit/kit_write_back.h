#pragma once

// Kit B-reps written by the kit's writer of a format and read back by the object-model reader of
// that format.

#include "../cv_temp_file.h"
#include "../read_objects.h"

#include "CvHeaderInfo.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesRead.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvTSLibIgesWrite.h"
#include "CvTSLibSatWrite.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"

#include <gtest/gtest.h>

#include <string>

namespace sx::test {

// Writes breps to the temporary file stem + extension (".sat" or ".igs") and reads it back: the
// faces that come back, trimmed surfaces and the faces of B-reps; -1 when the write or the read
// fails.
inline long FacesWrittenAndReadBack(const std::string& stem, const std::string& extension,
                                    CvAbstractMessageLogger& logger, CvHeaderInfo& header,
                                    IwTA<IwBrep*>& breps) {
    const std::string path = CvTempPath(stem + extension);
    const bool sat = extension == ".sat";
    const long written =
        sat ? CvTSLibSatWrite(path.c_str(), logger, CvExportOptions(), header, nullptr, nullptr,
                              nullptr, nullptr, &breps, nullptr, nullptr)
            : CvTSLibIgesWrite(path.c_str(), logger, CvExportOptions(), header, nullptr, nullptr,
                               nullptr, nullptr, &breps, nullptr, nullptr);
    EXPECT_EQ(written, 1000);
    CvNlibStack workspace;
    CvReadObjects back;
    double tolerance = 0.0;
    const long status =
        sat ? CvNlibSatRead(path.c_str(), workspace(), CvImportOptions(), tolerance, back.points,
                            back.curves, back.surfaces, back.trimmed, back.breps, nullptr)
            : CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, back.points, back.curves,
                             back.surfaces, back.trimmed, back.breps, nullptr);
    EXPECT_EQ(status, 1000);
    if (written != 1000 || status != 1000)
        return -1;
    long faces = static_cast<long>(back.trimmed.size());
    for (const CvNlibBrep* brep : back.breps)
        faces += brep->CountFaces();
    return faces;
}

} // namespace sx::test
