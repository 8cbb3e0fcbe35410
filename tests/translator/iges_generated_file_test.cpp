#include "cv_temp_file.h"
#include "cv_test.h"
#include "recording_importer.h"
#include "recording_logger.h"

#include "generators/exchange_files.h"

#include "CvFFD.h"
#include "CvHeaderInfo.h"
#include "CvIgesFile.h"
#include "CvIgesReader.h"
#include "CvMessageLogger.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibIgesRead.h"
#include "CvTSLibIgesRead.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using IgesGeneratedFileTest = CvTest;

// A generated exchange file of about bytes bytes written to a temporary file, with the number of
// trimmed surfaces it holds.
struct GeneratedFile {
    std::string path;
    unsigned trimmed = 0;
};

GeneratedFile Generate(const char* name, std::size_t bytes, unsigned seed) {
    std::vector<sx::bench::IgesEntity> written;
    GeneratedFile file{
        CvWriteTempFile(name, sx::bench::GenerateIgesExchangeFile(bytes, seed, &written))};
    file.trimmed = static_cast<unsigned>(
        std::count_if(written.begin(), written.end(), [](const auto& e) { return e.type == 144; }));
    return file;
}

// The largest distance between a model-space curve and the image on surface of a parameter-space
// curve, taken at the same parameters (both run over the same range); -1 when the two curves do
// not share a parameter range or cannot be evaluated.
double Departure(const CvNlibCurve& uv, const CvNlibCurve& model, const CvNlibSurface& surface) {
    double t0 = 0, t1 = 0, m0 = 0, m1 = 0;
    if (uv.GetParameterRange(t0, t1) != 1000 || model.GetParameterRange(m0, m1) != 1000 ||
        t0 != m0 || t1 != m1)
        return -1.0;
    double departure = 0.0;
    constexpr int kSamples = 31;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = t0 + (t1 - t0) * i / kSamples;
        point at{}, onSurface{}, inSpace{};
        if (uv.Evaluate(t, at) != 1000 || surface.Evaluate(at.x, at.y, onSurface) != 1000 ||
            model.Evaluate(t, inSpace) != 1000)
            return -1.0;
        departure = std::max(departure, std::hypot(onSurface.x - inSpace.x, onSurface.y - inSpace.y,
                                                   onSurface.z - inSpace.z));
    }
    return departure;
}

// The departures of the pieces of the model-space composite of loop from the images of the
// parameter-space composite's pieces, piece by piece; -1 for a loop whose two curves are not
// composites of as many pieces.
std::vector<double> LoopDepartures(const CvNlibTrimLoop& loop, const CvNlibSurface& surface) {
    const auto* uv = dynamic_cast<const CvNlibCompositeCurve*>(loop.GetParameterSpaceLoop());
    const auto* model = dynamic_cast<const CvNlibCompositeCurve*>(loop.GetModelSpaceLoop());
    if (!uv || !model || uv->End() - uv->Begin() != model->End() - model->Begin())
        return {-1.0};
    std::vector<double> departures;
    for (auto piece = uv->Begin(), image = model->Begin(); piece != uv->End(); ++piece, ++image)
        departures.push_back(Departure(**piece, **image, surface));
    return departures;
}

TEST_F(IgesGeneratedFileTest, AnExchangeFileReadsToExactlyWhatWasWritten) {
    std::vector<sx::bench::IgesEntity> written;
    const std::string path = CvWriteTempFile(
        "generated_exchange.igs", sx::bench::GenerateIgesExchangeFile(600000, 7, &written));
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

// The object-model read gets every trimmed surface with a loop whose model-space curve is the
// image of its parameter-space curve within the file's resolution (1e-6), and, as independent
// objects, only the trimmed surfaces and the free curves: a trimmed surface's parts are flagged
// dependent.
TEST_F(IgesGeneratedFileTest, TrimLoopsLieOnTheirSurfacesAndOnlyTrimmedSurfacesAreIndependent) {
    const auto [path, trimmed] = Generate("generated_trims.igs", 200000, 11);
    ASSERT_GE(trimmed, 4u);
    sx::test::RecordingImporter importer;
    std::vector<double> departures;
    importer.inspect = [&](const CvNlibObject& object) {
        if (object.GetMajorType() != CvNlibMajorTrimmedSurface)
            return;
        const auto& surface = static_cast<const CvNlibTrimmedSurface&>(object);
        for (const CvNlibTrimLoop* loop : surface.GetTrimLoops()) {
            for (const double departure : LoopDepartures(*loop, *surface.GetSurface()))
                departures.push_back(departure);
        }
    };
    CvNullLogger logger;
    ASSERT_EQ(CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, false, importer, logger,
                             nullptr),
              1000);
    const unsigned freeCurves = (trimmed + 4) / 5;
    ASSERT_GE(importer.calls.size(), 3u);
    EXPECT_EQ(importer.calls[1],
              "counts 0 " + std::to_string(freeCurves) + " 0 " + std::to_string(trimmed) + " 0 0");
    ASSERT_EQ(departures.size(), 4 * trimmed);
    for (const double departure : departures) {
        EXPECT_GE(departure, 0.0);
        EXPECT_LE(departure, 1e-6);
    }
}

// Read straight into kit objects, every trimmed surface becomes a one-face B-rep by its preferred
// parameter-space loop, with no second try and no pieces.
TEST_F(IgesGeneratedFileTest, EveryTrimmedSurfaceReadsIntoTheKitAsOneFace) {
    const auto [path, trimmed] = Generate("generated_kit.igs", 100000, 13);
    ASSERT_GE(trimmed, 2u);
    const IwContext context(1000, 200, 200, 200);
    sx::test::RecordingLogger logger;
    CvHeaderInfo header;
    IwTA<IwBrep*> breps;
    ASSERT_EQ(CvTSLibIgesRead(context, path.c_str(), logger, CvImportOptions(), header, nullptr,
                              nullptr, nullptr, &breps, nullptr, nullptr),
              1000);
    unsigned oneFace = 0;
    for (unsigned long i = 0; i < breps.GetSize(); ++i) {
        IwTA<IwFace*> faces;
        breps[i]->GetFaces(faces);
        oneFace += faces.GetSize() == 1 ? 1 : 0;
        delete breps[i];
    }
    EXPECT_EQ(breps.GetSize(), trimmed);
    EXPECT_EQ(oneFace, trimmed);
    for (const std::string& line : logger.calls)
        EXPECT_EQ(line.find("trim failed"), std::string::npos) << line;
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

// A generated file written as it is made holds the same bytes as the one made whole, with its
// sections passed on in several chunks each and no file of its own left behind; a path it
// cannot write gives 0.
TEST_F(IgesGeneratedFileTest, AFileWrittenAsItIsMadeIsTheFileMadeWhole) {
    struct Case {
        const char* name;
        std::string whole;
        std::size_t (*write)(const std::string& path);
    };
    const Case cases[] = {
        {"streamed_exchange.igs", sx::bench::GenerateIgesExchangeFile(1500000, 7),
         [](const std::string& path) {
             return sx::bench::WriteIgesExchangeFile(path, 1500000, 7);
         }},
        {"streamed_body.igs", sx::bench::GenerateIgesBody(1000),
         [](const std::string& path) { return sx::bench::WriteIgesBody(path, 1000); }},
        {"streamed_body.sat", sx::bench::GenerateSatBody(2000),
         [](const std::string& path) { return sx::bench::WriteSatBody(path, 2000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = CvTempPath(c.name);
        EXPECT_EQ(c.write(path), c.whole.size());
        EXPECT_TRUE(CvReadWholeFile(path) == c.whole);
        EXPECT_FALSE(std::filesystem::exists(path + ".parameters"));
        EXPECT_EQ(c.write(CvTempPath("missing_folder/") + c.name), 0u);
    }
}

} // namespace
