#pragma once

// The attributes of object-model objects: the non-geometric properties an exchange file attaches
// to an entity (colour, name, level, source identifier, ...), kept as a singly linked chain that
// travels with the object through repair, copying and splitting so that a writer can emit them.

#include "CvCommon.h"
// One link of an attribute chain. Whoever holds the first attribute owns the chain: deleting an
// attribute deletes every attribute after it. An attribute belongs to at most one chain.
// Attributes are duplicated only through MakeCopySingle and MakeCopyChain, never by copying.
class CvNlibAttribute : public CvNewDelete {
public:
    CvNlibAttribute() = default;
    CvNlibAttribute(const CvNlibAttribute&) = delete;
    CvNlibAttribute& operator=(const CvNlibAttribute&) = delete;
    // Deletes the rest of the chain.
    virtual ~CvNlibAttribute();

    // The type code of the property class (its kType).
    virtual unsigned GetType() const = 0;
    // A new attribute equal to this one, with no next; copy is set only on success.
    virtual long MakeCopySingle(CvNlibAttribute*& copy) const = 0;

    CvNlibAttribute* GetNextAttribute() { return m_next; }
    const CvNlibAttribute* GetNextAttribute() const { return m_next; }
    // Cuts the chain after this attribute without deleting anything: the former tail is now the
    // caller's.
    void Unlink() { m_next = nullptr; }
    // Appends attribute (not null, not already in this chain), with whatever follows it, after
    // the last attribute of the chain that starts here.
    void AddAttribute(CvNlibAttribute* attribute);
    // Takes attribute (not this one) out of the chain that starts here, without deleting it; it
    // keeps no next. An attribute not in the chain changes nothing.
    void RemoveAttribute(CvNlibAttribute* attribute);
    // A new chain of the same kinds, values and order; copy is set only on success, and a failure
    // leaves nothing allocated.
    long MakeCopyChain(CvNlibAttribute*& copy) const;

private:
    CvNlibAttribute* m_next = nullptr;
};
