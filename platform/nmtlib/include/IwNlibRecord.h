#pragma once

// The storage of the kit's B-splines: an NLib work area that lives with the kit object holding
// it, and a curve or surface record whose storage lies in such a work area and is rebuilt as a
// whole whenever the object changes.

#include "IwContext.h"
#include "IwTypes.h"
#include "nlib/access.h"
#include "nlib/errors.h"
#include "nlib/evaluation.h"
#include "nlib/workspace.h"

#include <utility>

namespace nmtlib {

// An NLib work area open for the life of the object; moving hands its storage over.
class NlibArea {
public:
    NlibArea() { N_inurbs(&m_area); }
    ~NlibArea() { N_enurbs(&m_area); }
    NlibArea(const NlibArea&) = delete;
    NlibArea& operator=(const NlibArea&) = delete;
    NlibArea(NlibArea&& other) noexcept : m_area(other.m_area) { N_inurbs(&other.m_area); }
    NlibArea& operator=(NlibArea&& other) noexcept {
        if (this != &other) {
            N_enurbs(&m_area);
            m_area = other.m_area;
            N_inurbs(&other.m_area);
        }
        return *this;
    }

    stacks* get() { return &m_area; }

private:
    stacks m_area{};
};

// The kit's status for an NLib status: success, a shortage of memory, or a failure.
inline long KitStatus(short nlibStatus) {
    if (nlibStatus == NLIB_OK)
        return IW_SUCCESS;
    return nlibStatus == NLIB_NO_MEMORY ? IW_ERR_OUT_OF_MEMORY : IW_ERR_GENERAL;
}

inline void InitRecord(curve* record) {
    U_inicur(record);
}
inline void InitRecord(surface* record) {
    U_inisur(record);
}
inline short CheckRecord(const curve* record) {
    return nlib_check_curve(record);
}
inline short CheckRecord(const surface* record) {
    return nlib_check_surface(record);
}
// NLib's check of the record's sizes and storage alone, as every routine reading it makes.
inline short CheckRecordShape(const curve* record) {
    return U_curdeg(record, nullptr);
}
inline short CopyRecord(const curve* from, curve* to, stacks* area) {
    return U_curcop(from, to, area);
}
inline short CopyRecord(const surface* from, surface* to, stacks* area) {
    return U_surcop(from, to, area);
}

// A curve or surface record owned by a kit object. A source that NLib cannot copy leaves it
// empty, which every NLib routine refuses. The check of its knots is made once and kept until
// the record is handed out for change; Changes() counts those occasions, so that owners may keep
// other readings of the record while it stays the same.
template <class Record> class OwnedRecord {
public:
    explicit OwnedRecord(const Record* source) {
        InitRecord(&m_record);
        if (source != nullptr && CopyRecord(source, &m_record, m_area.get()) != NLIB_OK)
            InitRecord(&m_record);
    }
    // Takes over source together with the work area that holds its storage, which is left
    // empty: the same record as a copy, without copying. A source NLib would not copy leaves
    // the record empty and its storage is released.
    OwnedRecord(NlibArea&& area, const Record& source) : m_area(std::move(area)), m_record(source) {
        if (CheckRecordShape(&m_record) != NLIB_OK) {
            m_area = NlibArea();
            InitRecord(&m_record);
        }
    }
    OwnedRecord(const OwnedRecord& other) : OwnedRecord(&other.m_record) {}
    OwnedRecord& operator=(const OwnedRecord&) = delete;

    Record* get() {
        m_checked = false;
        ++m_changes;
        return &m_record;
    }
    const Record* get() const { return &m_record; }

    // How often the record was rebuilt or handed out for change.
    unsigned long Changes() const { return m_changes; }

    // NLib's check of the record (0 when sound), made on the first call after a change.
    short Check() const {
        if (!m_checked) {
            m_check = CheckRecord(&m_record);
            m_checked = true;
        }
        return m_check;
    }

    // Puts the record that make(result, area) writes into fresh storage in place of this one,
    // which stays as it was when make fails. A kit allocation: 1002 when the allocation gate
    // refuses it.
    template <class Make> long Rebuild(const Make& make) {
        if (!AllocationAllowed())
            return IW_ERR_OUT_OF_MEMORY;
        NlibArea fresh;
        Record result;
        InitRecord(&result);
        if (const short status = make(&result, fresh.get()); status != NLIB_OK)
            return KitStatus(status);
        m_area = std::move(fresh);
        m_record = result;
        m_checked = false;
        ++m_changes;
        return IW_SUCCESS;
    }

private:
    NlibArea m_area;
    Record m_record;
    mutable bool m_checked = false;
    mutable short m_check = NLIB_OK;
    unsigned long m_changes = 0;
};

} // namespace nmtlib
