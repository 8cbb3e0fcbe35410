#include "cv_temp_file.h"
#include "cv_test.h"
#include "recording_importer.h"

#include "generators/exchange_files.h"

#include "CvFFD.h"
#include "CvIgesFile.h"
#include "CvIgesReader.h"
#include "CvMessageLogger.h"
#include "CvNlibIgesRead.h"

#include <string>
#include <vector>

namespace {

using IgesGeneratedFileTest = CvTest;

// A generated exchange file reads into a model that holds, entry by entry and value by value,
// what was written: every integer, every real to the last bit (in each of the forms the file
// spells reals in) and every entry's type, form and line count.
TEST_F(IgesGeneratedFileTest, AnExchangeFileReadsToExactlyWhatWasWritten) {
    std::vector<sx::bench::IgesEntity> written;
    const std::string path = CvWriteTempFile(
        "generated_exchange.igs", sx::bench::GenerateIgesExchangeFile(400000, 7, &written));
    CvIgesFile file;
    CvNullLogger logger;
    const CvStdString name(path.c_str());
    CvIgesFileReader reader(file, name, logger, nullptr);
    ASSERT_EQ(reader.Read(), 1000);
    ASSERT_GT(written.size(), 200u);
    EXPECT_EQ(file.CountDirectoryEntities(), written.size());
    for (const sx::bench::IgesEntity& entity : written) {
        SCOPED_TRACE("DE " + std::to_string(entity.de));
        ASSERT_TRUE(file.DataPresent(entity.de));
        const CvIgesDirectoryEntry& entry = file.GetDirectory(entity.de);
        EXPECT_EQ(entry.entityType, entity.type);
        EXPECT_EQ(entry.formNumber, entity.form);
        EXPECT_EQ(entry.parameterLineCount, entity.parameterLineCount);
        const CvFreeFormattedData& values = file.GetParameters(entity.de);
        ASSERT_EQ(values.Size(), entity.parameters.size());
        for (unsigned i = 0; i < values.Size(); ++i) {
            const sx::bench::IgesValue& value = entity.parameters[i];
            if (const int* integer = std::get_if<int>(&value)) {
                ASSERT_EQ(values.GetTag(i), CvFFDInteger) << i;
                EXPECT_EQ(values.GetInteger(i), *integer) << i;
            } else {
                ASSERT_EQ(values.GetTag(i), CvFFDReal) << i;
                EXPECT_EQ(values.GetReal(i), std::get<double>(value)) << i;
            }
        }
    }
}

// The generated divided box reads as one closed solid of all its faces.
TEST_F(IgesGeneratedFileTest, ABodyReadsAsOneClosedBrepOfAllItsFaces) {
    const std::string path =
        CvWriteTempFile("generated_body.igs", sx::bench::GenerateIgesBody(600));
    sx::test::RecordingImporter importer;
    bool closed = false;
    importer.inspect = [&](const CvNlibObject& object) {
        const auto& brep = static_cast<const CvNlibBrep&>(object);
        closed = !brep.IsOpenShell() && brep.GetClosedShells().size() == 1 &&
                 brep.GetClosedShells()[0].first->IsClosed();
    };
    CvNullLogger logger;
    ASSERT_EQ(CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, false, importer, logger,
                             nullptr),
              1000);
    const std::string brep = "brep " + std::to_string(2 * (1 + 1 + 1200 + 6 + 600 + 600 + 1) + 1);
    EXPECT_EQ(importer.calls, (std::vector<std::string>{"header", "counts 0 0 0 0 1 600",
                                                        "tolerance 1e-06", brep + " 600"}));
    EXPECT_TRUE(closed);
}

} // namespace
