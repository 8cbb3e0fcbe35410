// The settings of the roof framing command: for each member family (rafters,
// beams, plates, purlins, ridges, trimmers, hips and valleys) whether it is
// made, its size lists, its layout values and its attributes. Lengths are
// millimetres; sizes and thicknesses keep the unit they were written in.
#pragma once

#include "MemberAttributes.h"
#include "SizeTables.h"

#include <cstdint>

namespace data {

struct tagRafterSettings {
    bool enabled = false;
    tagSizeList sizes;       // main faces
    tagSizeList dormerSizes; // dormer faces
    tagMemberAttributes attributes;
    // Set from the selection by the command.
    bool multipleMainFaces = true;
    bool dormerFaces = true;
    double minSpacing = 0;      // 0: unset
    double maxSpacing = 0;      // 0: unset; used only by the aligned layout
    uint8_t alignRafters = 255; // 0 off, 1 on, 255 unset
};

struct tagBeamSettings {
    enum Kind : int32_t { kJoist = 0, kFlushBeam = 1, kCollarTie = 2 };
    bool enabled = false;
    int32_t beamKind = kJoist;
    tagSizeList beamSizes;  // flush beams and collar ties
    tagSizeList joistSizes; // joists
    int32_t frequency = 0;  // every rafter, every other, every third
    double beamHeight = 0;  // flush beams and collar ties
    tagMemberAttributes attributes;
};

// Plates, trimmers, hips and valleys.
struct tagMemberSettings {
    bool enabled = false;
    tagSizeList sizes;
    tagMemberAttributes attributes;
};

struct tagPurlinSettings {
    bool enabled = false;
    tagSizeList sizes;
    int32_t rowCount = 4;   // above 0
    double startHeight = 0; // above the eave
    double offset = 0;      // taken off each purlin's place along the slope
    tagMemberAttributes attributes;
};

struct tagRidgeSettings {
    bool enabled = false;
    tagSizeList sizes;
    int32_t ridgeStyle = 0;       // 0 to 3
    double ridgeHeightOffset = 0; // style 3; not negative
    double ridgeDrop = 0;         // style 1; not negative
    tagMemberAttributes attributes;
};

struct tagFramerData {
    tagRafterSettings rafters;
    tagBeamSettings beams;
    tagMemberSettings plates;
    tagPurlinSettings purlins;
    tagRidgeSettings ridges;
    tagMemberSettings trimmers;
    tagMemberSettings hipValleys;

    // Every list with its file; no file is read.
    tagFramerData();

    // Reads every list's file, family by family; within a family the
    // attributes' thicknesses first, then the size lists.
    void LoadTables();

    // The rafter spacings and layout choice; an unset value takes and keeps
    // the default of the document's units (imperial: 406.4, 609.6 and the
    // spaced layout; metric: 600, 800 and the aligned layout).
    double MinSpacing();
    double MaxSpacing();
    bool AlignRafters();
    void SetMinSpacing(double value) { rafters.minSpacing = value; }
    void SetMaxSpacing(double value) { rafters.maxSpacing = value; }
    void SetAlignRafters(bool value) { rafters.alignRafters = value ? 1 : 0; }
};

} // namespace data
