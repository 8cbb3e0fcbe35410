/*
 * Passes null objects to the conversion, merge and assembly entry points and expects the status
 * 1001 from them. Where a call could have filled a list, the test also checks that the list stayed
 * empty.
 */
#include "kit_test.h"
#include "recording_logger.h"
#include "recording_receptacle.h"

#include "CvNlibObject.h"
#include "CvNlibObjectToTSLib.h"
#include "CvTSLibAssemblyDisassembly.h"
#include "CvTSLibAttributeMerge.h"
#include "CvTSLibReceptacle.h"
#include "CvTSLibToNlibObject.h"

#include "IwAObject.h"

namespace {

class BadInputTest : public KitTest {};

// Missing objects are refused with a status by every entry that takes them.
TEST_F(BadInputTest, MissingObjectsGiveAStatus) {
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit(context, logger);
    IwAttribute* kit = nullptr;
    EXPECT_EQ(toKit.ConvertAttribute(nullptr, kit), 1001);
    // The cast selects the overload for objects; a bare nullptr would not say whether an object or
    // an attribute is meant.
    EXPECT_EQ(toKit.ConvertAttributes(static_cast<const CvNlibObject*>(nullptr), nullptr), 1001);

    CvTSLibToNlibObject fromKit(nullptr, 0.001);
    CvNlibAttribute* back = nullptr;
    EXPECT_EQ(fromKit.ConvertIwAttribute(nullptr, back), 1001);
    EXPECT_EQ(fromKit.ConvertIwAttributes(nullptr, back), 1001);
    // The array is empty, yet the missing target is still refused: having nothing to convert does
    // not excuse it.
    CvStdVector<IwAttribute*> none;
    EXPECT_EQ(ConvertIwAttributeArray(fromKit, none, nullptr), 1001);

    // The list itself is valid and only its entry is null, so the merge has to look at the entries
    // before it copies.
    IwTA<IwAttribute*> withNull;
    withNull.Add(nullptr);
    IwTA<IwAttribute*> empty;
    IwTA<IwAttribute*> out;
    EXPECT_EQ(MergeIwAttributeLists(withNull, empty, true, out), 1001);
    EXPECT_EQ(out.GetSize(), 0u);

    sx::test::RecordingReceptacle receptacle;
    CvTSLibReceptacleInterfaceReceptacle into(nullptr, receptacle);
    EXPECT_EQ(DisassembleAssemblyInstance(nullptr, into), 1001);
    EXPECT_EQ(DumpAssemblyInstance2(nullptr), 1001);
    EXPECT_EQ(MoveBrepAttributesToFaces(nullptr), 1001);

    // Handed to the receptacle below as its place for breps; a refused call must not add a null to
    // it.
    IwTA<IwBrep*> breps;
    CvTSLibSimpleReceptacle simple(nullptr, true, true, nullptr, nullptr, nullptr, &breps);
    EXPECT_EQ(simple.PassTrimmedSurface(CvNoIdentifier::Shared(), nullptr), 1001);
    EXPECT_EQ(simple.PassBrep(CvNoIdentifier::Shared(), nullptr), 1001);
    EXPECT_EQ(breps.GetSize(), 0u);
}

} // namespace
