// A frame kept together with the transform into it and that transform's inverse.
#pragma once

#include "Frame3D.h"
#include "Transform3D.h"

#include <cstddef>

class FramedTransform {
public:
    FramedTransform() = default;
    FramedTransform(const FramedTransform&) = default;
    // Copies frame and transform and recomputes the inverse.
    FramedTransform& operator=(const FramedTransform& other);

    // transform := identity and the frame follows; the inverse is not touched.
    void SetIdentity();
    // transform and inverse := identity, frame recomputed.
    void Reset();
    void SetTransform(const Transform3D& t);
    void SetTransformAndInverse(const Transform3D& t);
    void SetFrame(const Frame3D& f);
    void SetFrameAndInverse(const Frame3D& f);
    // inverse := InvertTransform(transform); a singular transform is its own "inverse".
    void UpdateInverse();

    const Frame3D& Frame() const { return frame_; }
    const Transform3D& Transform() const { return transform_; }
    const Transform3D& Inverse() const { return inverse_; }

private:
    Frame3D frame_;
    Transform3D transform_;
    Transform3D inverse_;
};

static_assert(sizeof(FramedTransform) == 288);
