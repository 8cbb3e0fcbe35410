#pragma once

// A kit test over one IGES fixture read into kit arrays through the kit read.

#include "kit_read.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvHeaderInfo.h"
#include "CvTSLibIgesRead.h"
#include "CvTranslationOptions.h"

#include <gtest/gtest.h>

class KitFixtureReadTest : public KitTest {
protected:
    // Reads the fixture, which must give one B-rep.
    void ReadOneBrep(const char* fixture) {
        ASSERT_EQ(CvTSLibIgesRead(context, sx::test::FixturePath(fixture).c_str(), logger,
                                  CvImportOptions(), header, &read.points, &read.curves,
                                  &read.surfaces, &read.breps, &read.instances, nullptr),
                  1000);
        ASSERT_EQ(read.breps.GetSize(), 1u);
    }

    sx::test::RecordingLogger logger;
    CvHeaderInfo header;
    sx::test::KitReadArrays read;
};
