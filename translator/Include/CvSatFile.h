#pragma once

// A whole SAT text file in memory: its header, its numbered records and its subtypes. Records
// refer to each other by index only, so the file is read and written in one pass each way.

#include "CvSatData.h"
#include "CvSatHeader.h"
#include "CvSatSubtypeData.h"

#include <algorithm>

class CvSatSubtype;

class CvSatFile : public CvNewDelete {
public:
    // The header, then the records (as many as the header counts, or up to the end marker when
    // it counts none). 1001 for a negative record count. Records that cannot be read are
    // reported to logger when one is given.
    long Read(CvSatAbstractInput& input, CvAbstractMessageLogger* logger = nullptr);
    // The header, the records and the end marker.
    long Write(CvSatAbstractOutput& output) const;

    CvSatHeader& GetHeader() { return m_header; }
    const CvSatHeader& GetHeader() const { return m_header; }
    int GetVersion() const { return m_header.version; }
    double GetTolerance3d() const { return m_header.resabs; }
    // How far a coedge's pcurve may end, on its face's surface, from the coedge's vertices: the
    // edge's tolerance, or a thousand of the file's resolutions where that is more.
    double PcurveEndAllowance(double edgeTolerance) const {
        return std::max(edgeTolerance, 1000.0 * m_header.resabs);
    }
    unsigned GetNumberEntities() const { return m_data.GetNumberEntities(); }
    const CvSatData::Entry* BeginData() const { return m_data.Begin(); }
    const CvSatData::Entry* EndData() const { return m_data.End(); }

    long AddEntity(CvSatEntityBase* record, int& index) { return m_data.AddEntity(record, index); }
    long ReserveEntities(unsigned count) { return m_data.ReserveEntities(count); }
    void RemoveEntitiesFrom(unsigned first) { m_data.RemoveEntitiesFrom(first); }
    bool EntityPresent(int index) const { return m_data.EntityPresent(index); }
    // The record of index, or null when there is none.
    const CvSatEntityBase* FindEntity(int index) const { return m_data.FindEntity(index); }
    const CvSatEntityBase* GetEntity(int index) const { return m_data.GetEntity(index); }
    CvSatEntityBase* GetEntity(int index) { return m_data.GetEntity(index); }
    long RenumberData(const CvSatRenumberer& renumberer) { return m_data.RenumberData(renumberer); }
    long MoveEntitiesUp(const CvStdSet<unsigned>& indices) {
        return m_data.MoveEntitiesUp(indices);
    }
    long AddSubtype(CvSatSubtype* subtype) { return m_subtypes.AddSubtype(subtype); }
    long ReportUnknownEntityTypes() const;

private:
    CvSatHeader m_header;
    CvSatSubtypeData m_subtypes;
    CvSatData m_data;
};
