#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "journal/QslCaptureVCR.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "scratch_folder.h"

namespace {

// A small model's script in the writer's own form. It holds no resolve: the player hands a
// resolve to the model as it is, and the solving of arbitrary models is not the player's part.
const std::string kSeed = "Nod1=Node(0.000000,0.000000)\r\n\nNod2=Node(11.000000,1.500000)\r\n\n"
                          "Nod3=Node(9.500000,8.700000)\r\n\nSeg1=Segment(Nod1,Nod2)\r\n\n"
                          "Seg2=Segment(Nod2,Nod3)\r\n\nHor1=Horizontal(Seg1)\r\n\n"
                          "Ver1=Vertical(Seg2)\r\n\nUnm1=Unmovable(Nod1)\r\n\n"
                          "D1=Distance(Seg1)\r\n\nD1=Value(    10.00)\r\n\n"
                          "D2=Distance(Nod1,Nod3)\r\n\nD2=Value(>=5&&<=20)\r\n\n"
                          "D2=Weight(2)\r\n\nCir1=Circle(Nod3,Nod2)\r\n\n"
                          "Arc1=Arc(Nod3,Nod1,Nod2)\r\n\nCol1=Colinear(Seg1,Seg2)\r\n\n"
                          "Coi1=Coincident(Nod2,Nod3)\r\n\nDelete(Seg2)\r\n\n";

// Pieces of the script language, so that mutations make lines the player reads far.
const std::array<const char*, 36> kPieces = {
    "Node(",   "Segment(", "Circle(",    "Arc(",        "Distance(", "NSDistance(",
    "Radius(", "Angle(",   "Unmovable(", "Coincident(", "Colinear(", "Horizontal(",
    "Value(",  "Weight(",  "Delete(",    "Tangent(",    "Symmetry(", "Vertical(",
    "Nod1",    "Nod2",     "Seg1",       "D1",          "=",         ",",
    ")",       ";",        "\n",         "\r",          "\t",        "//",
    "nan",     "-1e308",   "1e400",      ">=",          "&&",        "99999999999"};

std::string Mutate(std::string script, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < edits; ++i) {
        const std::size_t at = script.empty() ? 0 : random() % script.size();
        switch (random() % 4) {
        case 0:
            if (!script.empty())
                script[at] = static_cast<char>(random() % 256);
            break;
        case 1:
            script.insert(at, kPieces[random() % kPieces.size()]);
            break;
        case 2:
            script.erase(at, random() % 16);
            break;
        default:
            script.insert(at, script.substr(random() % (script.size() + 1), random() % 64));
            break;
        }
    }
    return script;
}

std::string RandomBytes(std::mt19937& random) {
    std::string bytes(random() % 512, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() % 256);
    return bytes;
}

int HandledNodes(QslModel& model) {
    int count = 0;
    for (QslNode* node = model.Get1stNode(); node != nullptr; node = model.GetNextNode())
        ++count;
    return count;
}

class PlayerFuzzTest : public ScratchFolderTest {};

// The player reads outside input: whatever the bytes, it plays them without a fault that the
// sanitizers would see, and the model stays usable.
TEST_F(PlayerFuzzTest, ArbitraryScriptsPlayWithoutHarm) {
    std::mt19937 random(20261214);
    for (int round = 0; round < 300; ++round) {
        std::string script = round % 3 == 0 ? RandomBytes(random) : Mutate(kSeed, random);
        QslModel model;
        model.playbackStartFromString(script);
        WriteFile("fuzz.txt", script);
        model.playbackStart("fuzz.txt");
        std::string dump;
        QslCaptureVCR writer;
        model.GetCommandString(writer, &dump);
        QslModel replayed;
        replayed.playbackStartFromString(dump);
        EXPECT_EQ(HandledNodes(replayed), HandledNodes(model)) << "round " << round;
    }
}

} // namespace
