/*
 * Presents another object through a transformation of its own, leaving the shown object as it is.
 * The matrix starts empty, meaning no transformation, and later ones are combined into it using
 * the object's own workspace.
 */
#include "CvBoxFunctions.h"
#include "CvMatrixFunctions.h"
#include "CvNlibObject.h"

#include "iwos_ErrorMessage.h"
#include "nlib/matrix.h"
#include "nlib/workspace.h"

// Copies refer to the same shown object, which must stay alive while one of them is in use.
CvNlibTransformedObject::CvNlibTransformedObject(CvNlibObject* shown) : m_shown(shown) {
    N_inurbs(&m_workspace);
    M_inirma(&m_transform);
}

CvNlibTransformedObject::~CvNlibTransformedObject() {
    N_enurbs(&m_workspace);
}

long CvNlibTransformedObject::GetMinMaxBox(minmaxbox& box) const {
    const long status = m_shown->GetMinMaxBox(box);
    if (status != 1000)
        return status;
    // The box is transformed rather than the object, so a rotation can make the result larger than
    // the tightest box.
    if (!M_isrman(&m_transform))
        return TransformBox(box, &m_transform);
    return 1000;
}

long CvNlibTransformedObject::Transform(const rmatrix* m) {
    return TransformTransform(m_transform, m, &m_workspace);
}

long CvNlibTransformedObject::MakeCopy(CvNlibObject*& copy) const {
    CvNlibTransformedObject* made = new CvNlibTransformedObject(m_shown);
    if (!made) {
        iwos_ErrorMessage(1002, ".\\src\\CvNlibObject", __LINE__, nullptr);
        return 1002;
    }
    // Transforming by an empty matrix would give the copy an identity; it stays empty instead.
    if (!M_isrman(&m_transform)) {
        const long status = made->Transform(&m_transform);
        if (status != 1000) {
            delete made;
            return status;
        }
    }
    copy = made;
    return 1000;
}
