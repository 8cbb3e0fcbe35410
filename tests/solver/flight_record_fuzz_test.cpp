#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "qsl/qsl.h"
#include "record_bytes.h"
#include "scratch_folder.h"

namespace {

// A small session on handles from 1 up, so that mutated records still reach real objects. It
// holds no resolve: solving arbitrary models is not the reader's part.
void Session(unsigned long m) {
    const unsigned long a = qslAddNode(m, 0, 0, nullptr);
    const unsigned long b = qslAddNode(m, 11, 1.5, nullptr);
    const unsigned long c = qslAddNode(m, 9.5, 8.7, nullptr);
    const unsigned long s1 = qslAddSegment(m, a, b);
    const unsigned long s2 = qslAddSegment(m, b, c);
    qslAddConstraint(m, s1, 0, 0, QSL_HORIZONTAL, 0);
    qslAddConstraint(m, s2, 0, 0, QSL_VERTICAL, 2);
    qslAddConstraint(m, a, 0, 0, QSL_UNMOVABLE, 0);
    const unsigned long length = qslAddDistance(m, s1, 0, QSL_DISTANCE, 0);
    qslSetDimensionValue(m, length, 10, QSL_EQUAL);
    const unsigned long diagonal = qslAddDistance(m, a, c, QSL_DISTANCE, 1);
    std::string bracket = ">=5&&<=20";
    qslSetDimensionValue(m, diagonal, bracket);
    const unsigned long circle = qslAddCircle(m, c, b);
    const unsigned long radius = qslAddRadial(m, circle, 0);
    qslSetDimensionValue(m, radius, length);
    const unsigned long arc = qslAddArc(m, c, a, b);
    qslSetDimensionValue(m, qslAddAngular(m, arc, 0, 0, 0, 0), 30, QSL_EQUAL);
    qslAddAngular(m, s1, s2, a, c, 0);
    qslSetWeight(m, diagonal, 3);
    const unsigned long d = qslAddNode(m, 3, 3, nullptr);
    qslMergeNodes(m, d, qslAddNode(m, 3.1, 3, nullptr));
    qslSetNodePosition(m, d, 4, 4);
    qslAddConstraint(m, s1, s2, 0, QSL_COLINEAR, 0);
    qslRemoveObject(m, s2);
    qslGetEntityName(m, a);
    qslSetBoundedSupport(m, false);
    qslRewind(m);
}

// Fields that lead a reader far: opcodes (no resolve), small handles, kinds, and lengths and
// values at the ends of their ranges.
const std::array<std::uint32_t, 24> kFields = {
    1,  2,  3,  4,  5,  6,  8,  9,          10,         11,         12,         13,
    14, 20, 25, 27, 28, 29, 16, 0xffffffff, 0x80000000, 0x7fffffff, 0x7ff80000, 0xfff00000};

Bytes Mutate(Bytes bytes, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i) {
        const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
        switch (random() % 4) {
        case 0:
            if (!bytes.empty())
                bytes[at] = static_cast<unsigned char>(random() % 256);
            break;
        case 1: {
            const Bytes field = Expect().u32(kFields[random() % kFields.size()]).bytes;
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), field.begin(),
                         field.end());
            break;
        }
        case 2:
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(
                                            std::min(bytes.size(), at + random() % 12)));
            break;
        default:
            bytes.resize(at);
            break;
        }
    }
    return bytes;
}

Bytes RandomBytes(std::mt19937& random) {
    Bytes bytes(random() % 256);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random() % 256);
    return bytes;
}

class FlightRecordFuzzTest : public ScratchFolderTest {};

// The reader reads outside input: whatever the bytes, a playback ends without a fault that the
// sanitizers would see, the model it played onto dumps in both formats and stays usable.
TEST_F(FlightRecordFuzzTest, ArbitraryRecordsReplayWithoutHarm) {
    unsigned long model = qslCreateModel();
    ASSERT_TRUE(qslStartFlightRecorder("seed.qfl"));
    Session(model);
    qslStopFlightRecorder();
    qslDeleteModel(model);
    const Bytes seed = ReadAll("seed.qfl");
    ASSERT_GT(seed.size(), 200u);

    std::mt19937 random(20261214);
    for (int round = 0; round < 300; ++round) {
        WriteAll("fuzz.qfl", round % 4 == 0 ? RandomBytes(random) : Mutate(seed, random));
        model = qslCreateModel();
        EXPECT_TRUE(qslFlightRecordPlayback(model, "fuzz.qfl")) << "round " << round;
        std::string dump;
        qslDump2String(model, &dump);
        EXPECT_TRUE(qslDump2ScriptFile(model, "fuzz.xmt")) << "round " << round;
        EXPECT_NE(qslAddNode(model, 1, 1, nullptr), 0u) << "round " << round;
        qslDeleteModel(model);
    }
}

} // namespace
