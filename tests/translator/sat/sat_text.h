#pragma once

// SAT text for the tests: an input over a text held in memory, alone or with a table that
// numbers its subtypes, and an output whose text is read
// back from its scratch file.

#include "cv_temp_file.h"
#include "cv_text_source.h"

#include "CvSatStandardASCIIInput.h"
#include "CvSatStandardASCIIOutput.h"
#include "CvSatSubtypeData.h"
#include "CvStdString.h"

#include <memory>
#include <string>

// A SAT input over a text, at a chosen SAT version.
struct SatTextInput {
    explicit SatTextInput(std::string text, unsigned version = 700) : source(std::move(text)) {
        input.AttachInput(source);
        input.SetVersion(version);
    }

    CvTextSource source;
    CvSatStandardASCIIInput input;
};

// A SAT input over a text whose subtypes are numbered by a table of its own.
struct SatSubtypeInput {
    explicit SatSubtypeInput(std::string text, unsigned version = 700)
        : in(std::move(text), version) {
        in.input.SetSubtypeTable(&table);
    }

    CvSatSubtypeData table;
    SatTextInput in;
};

// A SAT output into a scratch file of its own, at a chosen SAT version.
class SatTextOutput {
public:
    explicit SatTextOutput(unsigned version = 700) : m_path(NextPath()) {
        m_output = std::make_unique<CvSatStandardASCIIOutput>();
        m_output->Open(CvStdString(m_path.c_str()));
        m_output->SetVersion(version);
    }

    CvSatStandardASCIIOutput& operator*() { return *m_output; }
    CvSatStandardASCIIOutput* operator->() { return m_output.get(); }

    // Closes the file and gives everything written.
    std::string Text() {
        m_output.reset();
        return CvReadWholeFile(m_path);
    }

private:
    static std::string NextPath() {
        static unsigned count = 0;
        return CvTempPath("sat_output_" + std::to_string(++count) + ".sat");
    }

    std::string m_path;
    std::unique_ptr<CvSatStandardASCIIOutput> m_output;
};
