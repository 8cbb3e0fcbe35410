#pragma once

// A SAT file model read from text or from a fixture, with a processor over it, a recording
// logger and a workspace, for the tests of the conversion into the object model.

#include "cv_text_lines.h"
#include "recording_logger.h"
#include "sat_text.h"

#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSatProcessor.h"
#include "CvNlibStack.h"
#include "CvSatFile.h"
#include "CvSatIdentifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string SatFixtureText(const std::string& name) {
    return CvReadWholeFile(std::string(SX_FIXTURES_DIR "/") + name);
}

struct SatProcessing {
    explicit SatProcessing(const std::string& text, unsigned version = 700) : in(text, version) {
        readStatus = file.Read(in.input);
    }

    // Converts the record at index as the read does for a top-level record.
    long Convert(int index, CvStdAutoPtr<CvNlibObject>& result) {
        return processor.Process(index, file.GetEntity(index), result);
    }

    // The texts of the messages sent, severity first, without the entity scopes.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const std::string& call : logger.calls) {
            if (!call.empty() && call[0] >= '0' && call[0] <= '9')
                messages.push_back(call);
        }
        return messages;
    }

    SatTextInput in;
    CvSatFile file;
    long readStatus = 0;
    CvNlibStack workspace;
    sx::test::RecordingLogger logger;
    CvNlibSatProcessor processor{file, workspace(), logger, nullptr};
};

// The record numbers of the identifier properties of chain, in order.
inline std::vector<unsigned> SatIdentifiers(const CvNlibAttribute* chain) {
    std::vector<unsigned> numbers;
    for (; chain; chain = chain->GetNextAttribute()) {
        if (chain->GetType() != CvNlibIdProperty::kType)
            continue;
        const auto* id = static_cast<const CvNlibIdProperty*>(chain)->GetId();
        numbers.push_back(static_cast<const CvSatIdentifier*>(id)->GetDE());
    }
    return numbers;
}

// The type codes of chain, in order.
inline std::vector<unsigned> AttributeTypes(const CvNlibAttribute* chain) {
    std::vector<unsigned> types;
    for (; chain; chain = chain->GetNextAttribute())
        types.push_back(chain->GetType());
    return types;
}
