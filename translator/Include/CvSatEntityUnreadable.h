#pragma once

// A record whose class could not read it. It stands in the table as a plain entity record, as
// such records always have, but keeps its name and its text, so that writing the file back
// loses nothing.

#include "CvSatEntityBase.h"
#include "CvStdString.h"
#include "CvStdVector.h"

class CvSatSubtype;

class CvSatEntityUnreadable : public CvSatEntityBase {
public:
    CvSatEntityUnreadable() = default;
    CvSatEntityUnreadable(const CvSatEntityUnreadable&) = default;
    CvSatEntityUnreadable& operator=(const CvSatEntityUnreadable&) = default;

    // The record's name as read.
    const char* GetTypeName() const override { return name.c_str(); }
    long Create(CvSatEntityBase*& record) const override;
    long MakeCopy(CvSatEntityBase*& copy) const override;
    // The whole text up to the terminator.
    long Read(CvSatAbstractInput& input) override;
    // The text as it stood; the subtypes it defines are numbered in the output first, so that
    // later references to them stay right.
    long Write(CvSatAbstractOutput& output) const override;

    long CopyTo(CvSatEntityUnreadable* target) const;

    CvStdString name;
    CvStdString text;
    // The subtypes that reading the text defined, in the order of their numbers; the file's
    // subtype table owns them.
    CvStdVector<const CvSatSubtype*> subtypes;
};
