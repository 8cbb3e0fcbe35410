/*
 * Copies a note by filling a new one through SetString, which refuses text in an error state; the
 * caller's pointer is set only after the text was stored, and a failed copy is deleted.
 */
#include "CvIgesNote.h"

#include "iwos_ErrorMessage.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvIges";

} // namespace

long CvIgesNote::MakeCopy(CvGenericNote*& copy) const {
    CvIgesNote* made = new CvIgesNote;
    if (!made) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = made->SetString(m_text);
    if (status != 1000) {
        delete made;
        return status;
    }
    copy = made;
    return 1000;
}

long CvIgesNote::SetString(const CvStdString& text) {
    if (text.IsOkay() != 1000)
        return 1002;
    m_text = text;
    return m_text.IsOkay();
}
