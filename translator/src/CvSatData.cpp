#include "CvSatData.h"

#include "CvNumberText.h"
#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatEntityBase.h"
#include "CvSatNameCounts.h"
#include "CvSatRenumberer.h"
#include "CvStdString.h"

#include "iwos_ErrorMessage.h"

#include <climits>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

} // namespace

CvSatData::~CvSatData() {
    for (Entry& entry : m_entities)
        delete entry.second;
}

long CvSatData::Read(CvSatAbstractInput& input, unsigned count) {
    bool done = false;
    for (unsigned read = 0; !done && (count == 0 || read < count);) {
        const long status = ReadEntity(input, done);
        if (status != 1000)
            return status;
        if (!done)
            ++read;
    }
    return 1000;
}

long CvSatData::ReadEntity(CvSatAbstractInput& input, bool& done) {
    int index = static_cast<int>(m_entities.size());
    CvStdString word;
    long status = input.ReadWord(word);
    if (status == 1002)
        return status;
    if (status != 1000) {
        // A file may end without its end marker.
        done = true;
        return 1000;
    }
    if (word.length() > 1 && word[0] == '-' && word[1] >= '0' && word[1] <= '9') {
        if (!CvDecimalPrefixToInteger(word.begin() + 1, word.end(), index))
            return 1001;
        status = input.ReadWord(word);
        if (status != 1000)
            return status;
    }
    if (word == "End-of-ACIS-data") {
        done = true;
        return 1000;
    }
    if (word == "#")
        return AddPlaceholder(index);
    CvSatEntityBase* record = nullptr;
    status = input.CreateEntityObjectFromName(word, record);
    if (status != 1000)
        return status;
    status = record->Read(input);
    if (status != 1000) {
        delete record;
        record = nullptr;
        if (status == 1002)
            return status;
        // What is left of a record that cannot be read is skipped; the record keeps its index.
        CvStdString skipped;
        status = input.ReadUnknownData(skipped);
        if (status != 1000)
            return status;
    }
    status = input.ReadTerminator();
    if (status != 1000) {
        CvStdString skipped;
        status = input.ReadUnknownData(skipped);
        if (status == 1000)
            status = input.ReadTerminator();
        if (status != 1000) {
            delete record;
            return status;
        }
    }
    return record ? AddEntity(index, record) : AddPlaceholder(index);
}

long CvSatData::AddPlaceholder(int index) {
    CvSatEntityBase* placeholder = new CvSatEntityBase;
    if (!placeholder) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    return AddEntity(index, placeholder);
}

long CvSatData::AddEntity(int index, CvSatEntityBase* record) {
    long status = cv_assert2(index >= 0, kSourceFile, __LINE__, 1005);
    if (status != 1000) {
        delete record;
        return status;
    }
    CvSatEntityBase*& slot = m_entities[static_cast<unsigned>(index)];
    status = m_entities.IsOkay();
    if (status != 1000) {
        delete record;
        return status;
    }
    // A later record of the same index replaces the earlier one, which nothing else owns.
    if (slot != record)
        delete slot;
    slot = record;
    return 1000;
}

long CvSatData::AddEntity(CvSatEntityBase* record, int& index) {
    const unsigned next = m_entities.size() == 0 ? 0 : m_entities.back().first + 1;
    if (next > INT_MAX) {
        delete record;
        return 1001;
    }
    const long status = AddEntity(static_cast<int>(next), record);
    if (status == 1000)
        index = static_cast<int>(next);
    return status;
}

bool CvSatData::EntityPresent(int index) const {
    return index >= 0 && m_entities.find(static_cast<unsigned>(index)) != m_entities.end();
}

const CvSatEntityBase* CvSatData::GetEntity(int index) const {
    cv_assert(EntityPresent(index), kSourceFile, __LINE__);
    return m_entities.find(static_cast<unsigned>(index))->second;
}

CvSatEntityBase* CvSatData::GetEntity(int index) {
    cv_assert(EntityPresent(index), kSourceFile, __LINE__);
    return m_entities.find(static_cast<unsigned>(index))->second;
}

long CvSatData::Write(CvSatAbstractOutput& output) const {
    for (const Entry& entry : m_entities) {
        const long status = WriteEntity(output, entry.first, *entry.second);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvSatData::WriteEntity(CvSatAbstractOutput& output, unsigned index,
                            const CvSatEntityBase& record) const {
    long status = output.WriteSequenceNumber(index);
    if (status == 1000)
        status = output.WriteWord(record.GetTypeName());
    if (status == 1000)
        status = record.Write(output);
    return status == 1000 ? output.WriteTerminator() : status;
}

long CvSatData::RenumberData(const CvSatRenumberer& renumberer) {
    CvStdMap<unsigned, CvSatEntityBase*> renumbered;
    for (const Entry& entry : m_entities) {
        int newIndex = 0;
        if (renumberer.LookupMapping(static_cast<int>(entry.first), newIndex) != 1000)
            return 1001;
        const unsigned key = static_cast<unsigned>(newIndex);
        if (renumbered.find(key) != renumbered.end())
            return 1001;
        renumbered[key] = entry.second;
        const long status = renumbered.IsOkay();
        if (status != 1000)
            return status;
    }
    m_entities.CvSwap(renumbered);
    for (Entry& entry : m_entities) {
        const long status = entry.second->RenumberSatPointers(renumberer);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvSatData::MoveEntitiesUp(const CvStdSet<unsigned>& indices) {
    CvSatRenumberer renumberer;
    int next = 0;
    for (unsigned index : indices) {
        if (index > INT_MAX || !EntityPresent(static_cast<int>(index)))
            return 1001;
        const long status = renumberer.EstablishMap(static_cast<int>(index), next++);
        if (status != 1000)
            return status;
    }
    for (const Entry& entry : m_entities) {
        if (indices.find(entry.first) != indices.end())
            continue;
        const long status = renumberer.EstablishMap(static_cast<int>(entry.first), next++);
        if (status != 1000)
            return status;
    }
    return RenumberData(renumberer);
}

long CvSatData::ReportUnknownEntityTypes() const {
    CvSatNameCounts counts;
    for (const Entry& entry : m_entities) {
        if (entry.second->GetType() == CvSatTagEntityUnknown &&
            counts.Count(entry.second->GetTypeName()) != 1000)
            return 1002;
    }
    counts.Print("\nUnknown entities in file:\n");
    return 1000;
}
