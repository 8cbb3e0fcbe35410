#pragma once

// A start-section line of an IGES file, carried as a note of the file's header.

#include "CvHeaderInfo.h"

class CvIgesNote : public CvGenericNote {
public:
    CvIgesNote() = default;
    CvIgesNote(const CvIgesNote&) = default;
    CvIgesNote& operator=(const CvIgesNote&) = default;

    CvTranslatorCode GetConcreteType() const override { return CvTranslatorIges; }
    // A new note with a copy of the text: 1000, or 1002 when it cannot be made.
    long MakeCopy(CvGenericNote*& copy) const override;

    const CvStdString& GetString() const { return m_text; }
    // 1002 when text, or the stored copy, is in its error state.
    long SetString(const CvStdString& text);

private:
    CvStdString m_text;
};
