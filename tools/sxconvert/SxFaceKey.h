#pragma once

// What the face measure reads of a face, written down in a frame made from the face's own
// control points: two faces with the same key are the same face up to a rigid motion (a proper
// one: the frame is right-handed, so a mirror image gets another key unless it is also a rigid
// image), and measure the same. The frame carries a measure from one to the other.

#include "nlib/records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CvNlibTrimmedSurface;

// An orthonormal right-handed frame in model space.
struct SxFaceFrame {
    point origin{};
    point axes[3]{};

    // p in the frame's coordinates, and back.
    point ToLocal(const point& p) const;
    point FromLocal(const point& local) const;
};

struct SxFaceKey {
    // The face's flags, degrees and counts, its knots and weights bit for bit, the control points
    // of the surface and of the model-space loop curves in the frame (rounded far below any
    // tolerance) and the parameter-space loop curves as they are.
    std::vector<std::uint64_t> data;
    SxFaceFrame frame;

    bool operator==(const SxFaceKey& other) const { return data == other.data; }
};

struct SxFaceKeyHash {
    std::size_t operator()(const SxFaceKey& key) const;
};

// The key of face as measured with ownFace (see SxMeasureFace). False when the face has none: the
// surface measured is not a NURBS record, a loop curve has no NURBS form, or its control points lie
// on one line.
bool SxMakeFaceKey(const CvNlibTrimmedSurface& face, bool ownFace, SxFaceKey& key);
