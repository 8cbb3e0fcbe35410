#pragma once

// What the converter's tests share: a conversion as the program runs it, and what the library
// reads back from a converted file (every object it hands over, kept whole, with the header).

#include "recording_logger.h"

#include "SxConversion.h"
#include "SxConvertLog.h"
#include "SxConvertModel.h"

#include "CvMessageLogger.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesRead.h"
#include "CvNlibObject.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvTranslationOptions.h"

#include <string>
#include <vector>

// Converts input into output with a logger that records; the status.
inline long ConvertFile(const std::string& input, const std::string& output,
                        SxConvertResult& result, CvProgressTrackerInterface* tracker = nullptr) {
    SxConvertRequest request;
    request.input = input;
    request.output = output;
    sx::test::RecordingLogger logger;
    SxConvertLog log(logger, nullptr);
    return SxConvert(request, log, tracker, result);
}

struct ConvertedFile {
    explicit ConvertedFile(const std::string& path) {
        CvNullLogger logger;
        const CvStdString name(path.c_str());
        status = SxFormatOf(path) == SxFormat::Iges
                     ? CvNlibIgesRead(name, nullptr, nullptr, true, true, false, workspace(), model,
                                      logger, nullptr)
                     : CvNlibSatRead(name, nullptr, workspace(), model, logger, CvImportOptions(),
                                     nullptr);
        if (status == 1000 && model.GetObjects().IsOkay() == 1000) {
            for (const CvNlibObject* object : model.GetObjects())
                counts.Add(*object);
        }
    }

    // The B-reps in file order.
    std::vector<const CvNlibBrep*> Breps() const {
        std::vector<const CvNlibBrep*> breps;
        for (const CvNlibObject* object : model.GetObjects()) {
            if (object->GetMajorType() == CvNlibMajorBrep)
                breps.push_back(static_cast<const CvNlibBrep*>(object));
        }
        return breps;
    }

    CvNlibStack workspace;
    SxConvertModel model;
    SxObjectCounts counts;
    long status = 0;
};
