#pragma once

// The numbered records of a SAT file, kept in index order and owned by the table. Indices need
// not be dense; records refer to each other only by index.

#include "CvCommon.h"
#include "CvStdMap.h"
#include "CvStdSet.h"

class CvAbstractMessageLogger;
class CvSatAbstractInput;
class CvSatAbstractOutput;
class CvSatEntityBase;
class CvSatRenumberer;
class CvStdString;

class CvSatData : public CvNewDelete {
public:
    using Entry = CvStdPair<unsigned, CvSatEntityBase*>;

    CvSatData() = default;
    CvSatData(const CvSatData&) = delete;
    CvSatData& operator=(const CvSatData&) = delete;
    ~CvSatData();

    // Reads count records, or with count 0 every record up to the end marker or the end of the
    // input. A record that cannot be read stands as a plain entity record that keeps its name and
    // text for writing back, with a warning to logger when one is given.
    long Read(CvSatAbstractInput& input, unsigned count, CvAbstractMessageLogger* logger = nullptr);
    long Write(CvSatAbstractOutput& output) const;

    // Stores the record under the next index (0, or one past the greatest) and gives the index;
    // the table takes the record in every case.
    long AddEntity(CvSatEntityBase* record, int& index);
    // Deletes the records of index first and above, so that an object whose records could not
    // all be made leaves none behind; the next record added takes index first again.
    void RemoveEntitiesFrom(unsigned first);
    bool EntityPresent(int index) const;
    // The record of index, or null when the table has none.
    const CvSatEntityBase* FindEntity(int index) const;
    // The index must be present.
    const CvSatEntityBase* GetEntity(int index) const;
    CvSatEntityBase* GetEntity(int index);
    unsigned GetNumberEntities() const { return m_entities.size(); }
    const Entry* Begin() const { return m_entities.begin(); }
    const Entry* End() const { return m_entities.end(); }

    // Moves every record to its new index and maps every record pointer; 1001 when an index
    // has no mapping (nothing moved) or two records would share one.
    long RenumberData(const CvSatRenumberer& renumberer);
    // Numbers the records from 0: those of indices first, in ascending order, then the others
    // in their order. 1001 when an index of indices has no record (nothing moved).
    long MoveEntitiesUp(const CvStdSet<unsigned>& indices);
    // Makes room for count more records at once, for a writer that knows how many it will add:
    // 1000, or 1002 with the table as it was.
    long ReserveEntities(unsigned count);
    // Counts the unknown records by name on the standard output.
    long ReportUnknownEntityTypes() const;

private:
    // The entry of index, or null when the table has none.
    const Entry* Find(int index) const;
    long ReadEntity(CvSatAbstractInput& input, bool& done, CvAbstractMessageLogger* logger);
    // Stores an unreadable record of the name with its text under index, with the subtypes that
    // reading it defined (those of numbers from firstSubtype on).
    long AddUnreadable(int index, const CvStdString& name, const CvStdString& text,
                       const CvSatAbstractInput& input, unsigned firstSubtype,
                       CvAbstractMessageLogger* logger);
    // Stores the record under index, deleting a record stored there before; the table takes
    // the record in every case.
    long AddEntity(int index, CvSatEntityBase* record);
    // Makes room for one more record without risking those the table holds: 1000, or 1002 with
    // the table as it was.
    long MakeRoomForEntity();
    // Stores a plain entity record under index.
    long AddPlaceholder(int index);
    long WriteEntity(CvSatAbstractOutput& output, unsigned index,
                     const CvSatEntityBase& record) const;
    // The table rebuilt with every record under its new index: 1001 when an index has no
    // mapping or two records would share one, the table then unchanged.
    long MoveEntities(const CvSatRenumberer& renumberer);

    // The records by index. It grows as a block copy of its pairs that replaces it only once
    // complete, so that a failed growth loses no record.
    class Table : public CvStdMap<unsigned, CvSatEntityBase*> {
    public:
        // Makes room for more entries and one free slot beyond, exactly that room for a count
        // known beforehand, else by doubling for entries that come one by one: 1000, or 1002
        // with the table as it was.
        long MakeRoomFor(unsigned more, bool exactly);
    };

    Table m_entities;
};
