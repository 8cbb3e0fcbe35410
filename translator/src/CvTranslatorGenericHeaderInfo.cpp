/*
 * Copies and frees header data whose notes are held by owning pointers. Copying a header clones
 * the notes one by one through AddNote, and the destructor deletes them. Constructors and
 * assignment cannot return a status, so a failed copy shows as an error mark on the note vector.
 */
#include "CvHeaderInfo.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvTranslatorGeneric";

// Copies one optional string; 1002 when it is present and its copy failed.
long CopyString(CvOptional<CvStdString>& destination, const CvOptional<CvStdString>& source) {
    destination = source;
    const long status = destination.Get().IsOkay();
    return destination.IsDataPresent() ? status : 1000;
}

} // namespace

CvHeaderInfo::CvHeaderInfo(const CvHeaderInfo& other) {
    if (CopyFrom(other) == 1000)
        return;
    // The order matters: DeleteNotes skips the deletes on a vector marked in error and swaps the
    // mark away.
    DeleteNotes();
    m_notes.MarkInError();
}

CvHeaderInfo& CvHeaderInfo::operator=(const CvHeaderInfo& other) {
    if (this == &other)
        return *this;
    // CopyFrom appends, so the old notes must go first.
    DeleteNotes();
    if (CopyFrom(other) != 1000) {
        DeleteNotes();
        m_notes.MarkInError();
    }
    return *this;
}

CvHeaderInfo::~CvHeaderInfo() {
    DeleteNotes();
}

void CvHeaderInfo::DeleteNotes() {
    if (m_notes.IsOkay() == 1000) {
        for (CvGenericNote* note : m_notes)
            delete note;
    }
    // Swapping in a fresh vector removes the dangling pointers and any error state.
    CvStdVector<CvGenericNote*> empty;
    m_notes.CvSwap(empty);
}

// Takes ownership of note, and deletes it if the vector cannot grow.
long CvHeaderInfo::AddNote(CvGenericNote* note) {
    const long precondition = cv_assert2(note != nullptr, kSourceFile, __LINE__, 1005);
    if (precondition != 1000)
        return precondition;
    // The notes grow in a copy, so that a failed growth cannot lose the notes already owned.
    CvStdVector<CvGenericNote*> grown(m_notes);
    grown.push_back(note);
    if (grown.IsOkay() != 1000) {
        delete note;
        return 1002;
    }
    m_notes.CvSwap(grown);
    return 1000;
}

bool CvHeaderInfo::AreNotesPresent() const {
    m_notes.IsOkay();
    return m_notes.size() != 0;
}

long CvHeaderInfo::CopyFrom(const CvHeaderInfo& source) {
    m_tolerance = source.m_tolerance;
    m_units = source.m_units;
    CvOptional<CvStdString> CvHeaderInfo::*const strings[] = {
        &CvHeaderInfo::m_softwareName, &CvHeaderInfo::m_preprocessorName, &CvHeaderInfo::m_author,
        &CvHeaderInfo::m_organization};
    for (const auto member : strings) {
        if (CopyString(this->*member, source.*member) != 1000)
            return 1002;
    }

    if (source.m_notes.IsOkay() != 1000)
        return 1002;
    const unsigned count = source.m_notes.size();
    for (unsigned i = 0; i < count; ++i) {
        CvGenericNote* copy = nullptr;
        const long status = source.m_notes[i]->MakeCopy(copy);
        if (status != 1000)
            return status;
        const long added = AddNote(copy);
        if (added != 1000)
            return added;
    }
    return 1000;
}
