#pragma once

// Fixture of the face tests: a B-rep of tolerance 1e-6 in the test's context and faces over the
// whole of test surfaces.

#include "kit_test.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "test_geometry.h"

class FaceOnSurfaceTest : public KitTest {
protected:
    ~FaceOnSurfaceTest() override { delete m_brep; }

    // A face of the B-rep over the whole of a copy of surface (one that can be copied in turn
    // when copyable is set).
    IwFace* FaceOver(const kittest::FunctionSurface& surface, bool copyable = false) {
        IwSurface* owned = copyable ? new (m_context) kittest::CopyableSurface(surface)
                                    : new (m_context) kittest::FunctionSurface(surface);
        IwFace* face = nullptr;
        EXPECT_EQ(m_brep->CreateFaceFromSurface(owned, owned->GetNaturalUVDomain(), face),
                  IW_SUCCESS);
        return face;
    }

    IwBrep* m_brep = new (m_context) IwBrep(1e-6);
};
