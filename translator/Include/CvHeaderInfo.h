#pragma once

// The file-level facts of a translation that are not geometry: tolerance, unit, sender and
// author names, each optional, and the format-specific notes that travel with them.

#include "CvCommon.h"
#include "CvOptional.h"
#include "CvStdPair.h"
#include "CvStdString.h"
#include "CvStdVector.h"
#include "CvTranslatorCode.h"
#include "CvUnits.h"

// A format's remark carried by a header; each format derives its own.
class CvGenericNote : public CvNewDelete {
public:
    virtual ~CvGenericNote() = default;
    virtual CvTranslatorCode GetConcreteType() const = 0;
    // A new note equal to this one, owned by the caller; 1000 or a failure status.
    virtual long MakeCopy(CvGenericNote*& copy) const = 0;
};

// Owns its notes. Copies (CopyFrom, copy construction, assignment) copy each note with its
// MakeCopy, so that no two headers share one.
class CvHeaderInfo {
public:
    CvHeaderInfo() = default;
    // A copy that fails holds no notes and leaves its note list in the error state, so that
    // GetNotes().IsOkay() reports the failure.
    CvHeaderInfo(const CvHeaderInfo& other);
    // Deletes the notes held, then copies as the copy constructor does.
    CvHeaderInfo& operator=(const CvHeaderInfo& other);
    ~CvHeaderInfo();

    long SetGlobalTolerance(double tolerance) { return m_tolerance.Set(tolerance); }
    bool IsGlobalTolerancePresent() const { return m_tolerance.IsDataPresent(); }
    double GetGlobalTolerance() const { return m_tolerance.Get(); }

    // scale: the number of units in one model unit.
    long SetGlobalUnits(CvUnits units, double scale) { return m_units.Set({units, scale}); }
    bool IsGlobalUnitsPresent() const { return m_units.IsDataPresent(); }
    void GetGlobalUnits(CvUnits& units, double& scale) const {
        units = m_units.Get().first;
        scale = m_units.Get().second;
    }

    // The string setters answer 1002 when the stored copy is in its error state.
    long SetSoftwareName(const CvStdString& name) { return m_softwareName.Set(name); }
    bool IsSoftwareNamePresent() const { return m_softwareName.IsDataPresent(); }
    const CvStdString& GetSoftwareName() const { return m_softwareName.Get(); }

    long SetPreprocessorName(const CvStdString& name) { return m_preprocessorName.Set(name); }
    bool IsPreprocessorNamePresent() const { return m_preprocessorName.IsDataPresent(); }
    const CvStdString& GetPreprocessorName() const { return m_preprocessorName.Get(); }

    long SetAuthor(const CvStdString& author) { return m_author.Set(author); }
    bool IsAuthorPresent() const { return m_author.IsDataPresent(); }
    const CvStdString& GetAuthor() const { return m_author.Get(); }

    long SetOrganization(const CvStdString& organization) {
        return m_organization.Set(organization);
    }
    bool IsOrganizationPresent() const { return m_organization.IsDataPresent(); }
    const CvStdString& GetOrganization() const { return m_organization.Get(); }

    // Appends the note, which the header owns from now on in every case: when the list cannot
    // grow the note is deleted, 1002 is returned and the list keeps the notes it had.
    long AddNote(CvGenericNote* note);
    bool AreNotesPresent() const;
    const CvStdVector<CvGenericNote*>& GetNotes() const { return m_notes; }

    // Copies the items present in source (those absent there become absent here) and appends a
    // copy of each of its notes behind the notes held. Stops at the first failure, a note's
    // MakeCopy status or 1002, leaving this header partly copied.
    long CopyFrom(const CvHeaderInfo& source);

private:
    void DeleteNotes();

    CvOptional<double> m_tolerance;
    CvOptional<CvStdPair<CvUnits, double>> m_units;
    CvOptional<CvStdString> m_softwareName;
    CvOptional<CvStdString> m_preprocessorName;
    CvOptional<CvStdString> m_author;
    CvOptional<CvStdString> m_organization;
    CvStdVector<CvGenericNote*> m_notes;
};
