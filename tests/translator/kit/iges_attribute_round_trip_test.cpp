/*
 * Reads each .igs fixture with an importer whose inspect callback sees the objects handed over,
 * and sends their attribute chains into a bare kit object and back. The text descriptions of the
 * chain before and after must be equal. Totals gathered over all files are checked after the loop,
 * so a directory with few fixtures or attributes cannot pass unnoticed.
 */
#include "attribute_text.h"
#include "kit_test.h"
#include "recording_importer.h"
#include "recording_logger.h"

#include "CvNlibIgesRead.h"
#include "CvNlibObject.h"
#include "CvNlibObjectToTSLib.h"
#include "CvTSLibToNlibObject.h"

#include "IwAObject.h"

#include <filesystem>
#include <set>
#include <string>

using sx::test::DescribeChain;

namespace {

class IgesAttributeRoundTripTest : public KitTest {};

// Every attribute chain that reading the IGES fixtures hands over, from the objects and from the
// faces of their B-reps, goes into the kit and comes back as it was.
TEST_F(IgesAttributeRoundTripTest, ChainsOfTheFixturesComeBackUnchanged) {
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit(context, logger);
    CvTSLibToNlibObject fromKit(nullptr, 0.001);
    std::set<std::string> kindsSeen;
    unsigned chains = 0;
    unsigned files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SX_FIXTURES_DIR)) {
        if (entry.path().extension() != ".igs")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        sx::test::RecordingImporter importer;
        importer.reduceBreps = true;
        importer.reduceNMTBreps = true;
        importer.inspect = [&](const CvNlibObject& object) {
            const CvNlibAttribute* chain = object.GetFirstAttribute();
            if (!chain)
                return;
            ++chains;
            // A new, empty kit object for each chain, so what comes back can stem from this chain
            // alone. An ASSERT that fails below leaves the callback, not the whole test.
            IwAObject kitObject;
            ASSERT_EQ(toKit.ConvertAttributes(&object, &kitObject), 1000);
            CvNlibAttribute* back = nullptr;
            ASSERT_EQ(fromKit.ConvertIwAttributes(&kitObject, back), 1000);
            const std::unique_ptr<CvNlibAttribute> owned(back);
            const auto expected = DescribeChain(chain);
            EXPECT_EQ(DescribeChain(back), expected);
            for (const std::string& line : expected)
                kindsSeen.insert(line.substr(0, line.find(' ')));
        };
        const CvStdString fileName(entry.path().c_str());
        EXPECT_EQ(
            CvNlibIgesRead(fileName, nullptr, nullptr, true, true, true, importer, logger, nullptr),
            1000);
    }
    EXPECT_GE(files, 10u);
    EXPECT_GE(chains, 50u);
    // A kind is the text of a described line up to its first space. The set is filled across all
    // files, so no single fixture has to contain all six.
    for (const char* kind : {"colour", "name", "transform", "level", "label", "identifier"})
        EXPECT_TRUE(kindsSeen.count(kind)) << kind;
}

} // namespace
