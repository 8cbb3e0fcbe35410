/*
 * Keeps a transform, the matching frame and a stored inverse. Setting the transform or the frame
 * derives the other at once, but the inverse changes only through UpdateInverse, so after a plain
 * setter it is out of date until that runs.
 */
#include "FramedTransform.h"

FramedTransform& FramedTransform::operator=(const FramedTransform& other) {
    frame_ = other.frame_;
    transform_ = other.transform_;
    // Recomputed from the copied transform, since the inverse held by other may be out of date.
    UpdateInverse();
    return *this;
}

void FramedTransform::SetIdentity() {
    // Leaves inverse_ as it was, unlike Reset.
    SetTransform(IdentityTransform());
}

void FramedTransform::Reset() {
    SetTransformAndInverse(IdentityTransform());
}

void FramedTransform::SetTransform(const Transform3D& t) {
    transform_ = t;
    FrameFromTransform(transform_, frame_);
}

void FramedTransform::SetTransformAndInverse(const Transform3D& t) {
    SetTransform(t);
    UpdateInverse();
}

void FramedTransform::SetFrame(const Frame3D& f) {
    frame_ = f;
    TransformFromFrame(frame_, transform_);
}

void FramedTransform::SetFrameAndInverse(const Frame3D& f) {
    SetFrame(f);
    UpdateInverse();
}

void FramedTransform::UpdateInverse() {
    InvertTransform(transform_, inverse_);
}
