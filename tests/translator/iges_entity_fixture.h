#pragma once

// The fixture of the IGES entity processing tests: a file model built in memory, processed as
// a whole in a context whose messages are recorded, and the objects stored for its entries.

#include "cv_test.h"
#include "iges_entity_builder.h"
#include "recording_logger.h"

#include "CvNlibIgesProcessorContext.h"
#include "CvNlibStack.h"

#include <memory>

class IgesEntityTest : public CvTest {
protected:
    // Processes every entity of builder's file in a new context.
    CvNlibIges& Process(bool storeTransforms = false) {
        m_context = std::make_unique<CvNlibIges>(builder.file, workspace(), nullptr, logger,
                                                 storeTransforms, nullptr);
        EXPECT_EQ(m_context->ProcessAll(), 1000);
        return *m_context;
    }

    // The object the last Process stored under de when it is of the type, else null.
    const CvNlibObject* ObjectAt(unsigned de, CvNlibObjectMajorType type) const {
        CvNlibObject* object = nullptr;
        if (!m_context || m_context->GetObjectNoProcess(de, object) != 1000 ||
            object->GetMajorType() != type)
            return nullptr;
        return object;
    }

    CvNlibStack workspace;
    sx::test::IgesFileBuilder builder;
    sx::test::RecordingLogger logger;

private:
    std::unique_ptr<CvNlibIges> m_context;
};
