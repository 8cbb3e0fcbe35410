#include "CvSatData.h"

#include "CvAbstractMessageLogger.h"
#include "CvNumberText.h"
#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatEntityBase.h"
#include "CvSatEntityUnknown.h"
#include "CvSatEntityUnreadable.h"
#include "CvSatIndexLookup.h"
#include "CvSatNameCounts.h"
#include "CvSatRenumberer.h"
#include "CvStdString.h"

#include "iwos_ErrorMessage.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// text without the white space around it, in out.
long Trimmed(std::string_view text, CvStdString& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && IsWhitespace(*first))
        ++first;
    while (last != first && IsWhitespace(last[-1]))
        --last;
    // Most records have no such text: an empty string that is left as it is holds no buffer.
    if (first == last && out.IsOkay() == 1000 && out.length() == 0)
        return 1000;
    out.assign(first, static_cast<unsigned>(last - first));
    return out.IsOkay();
}

long Trimmed(const CvStdString& text, CvStdString& out) {
    return Trimmed(std::string_view(text.begin(), text.length()), out);
}

// The name a record was made from: an unknown record keeps it whole, a known one is named by its
// class.
CvStdString NameOf(const CvSatEntityBase& record) {
    if (record.GetType() == CvSatTagEntityUnknown)
        return static_cast<const CvSatEntityUnknown&>(record).name;
    return CvStdString(record.GetTypeName());
}

} // namespace

CvSatData::~CvSatData() {
    for (Entry& entry : m_entities)
        delete entry.second;
}

long CvSatData::Read(CvSatAbstractInput& input, unsigned count, CvAbstractMessageLogger* logger) {
    bool done = false;
    for (unsigned read = 0; !done && (count == 0 || read < count);) {
        const long status = ReadEntity(input, done, logger);
        if (status != 1000)
            return status;
        if (!done)
            ++read;
    }
    return 1000;
}

long CvSatData::ReadEntity(CvSatAbstractInput& input, bool& done, CvAbstractMessageLogger* logger) {
    int index = static_cast<int>(m_entities.size());
    std::string_view word;
    long status = input.ReadWord(word);
    if (status == 1002)
        return status;
    if (status != 1000) {
        // A file may end without its end marker.
        done = true;
        return 1000;
    }
    if (word.size() > 1 && word[0] == '-' && word[1] >= '0' && word[1] <= '9') {
        if (!CvDecimalPrefixToInteger(word.data() + 1, word.data() + word.size(), index))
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
    // The word is only seen in the input until the record's first field is read; a record that
    // cannot be read takes its name from the record made of it.
    CvSatEntityBase* record = nullptr;
    status = input.CreateEntityObjectFromWord(word, record);
    if (status != 1000)
        return status;
    // The record's text is kept while it is read, so that a record that cannot be read is kept
    // as it stood.
    input.KeepText();
    const unsigned subtypesBefore = input.GetNumberSubtypesRead();
    const long readStatus = record->Read(input);
    // The rest of the record is only seen in the input: a record that was read keeps it trimmed
    // before the terminator is read, and a blank rest costs no copy.
    std::string_view tail;
    CvStdString kept;
    status = readStatus == 1002 ? readStatus : input.ReadUnknownData(tail);
    if (status == 1000 && readStatus == 1000)
        status = Trimmed(tail, record->unreadTail);
    // The text is only wanted for a record that could not be read.
    const long keptStatus = readStatus == 1000 ? input.StopKeepingText() : input.TakeKeptText(kept);
    if (status == 1000)
        status = keptStatus;
    if (status == 1000)
        status = input.ReadTerminator();
    if (status != 1000) {
        delete record;
        return status;
    }
    if (readStatus != 1000) {
        const CvStdString name = NameOf(*record);
        delete record;
        if ((status = name.IsOkay()) != 1000)
            return status;
        status = input.NumberUnreadSubtypes(std::string_view(kept.begin(), kept.length()),
                                            input.GetNumberSubtypesRead() - subtypesBefore);
        if (status != 1000)
            return status;
        return AddUnreadable(index, name, kept, input, subtypesBefore, logger);
    }
    return AddEntity(index, record);
}

long CvSatData::AddUnreadable(int index, const CvStdString& name, const CvStdString& text,
                              const CvSatAbstractInput& input, unsigned firstSubtype,
                              CvAbstractMessageLogger* logger) {
    if (logger) {
        char message[200];
        std::snprintf(message, sizeof message,
                      "SAT record %d (%.100s) cannot be read; kept as text", index, name.c_str());
        const long status = logger->Send(CvSeverityWarning, message);
        if (status != 1000)
            return status;
    }
    auto* record = new CvSatEntityUnreadable;
    if (!record) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    record->name = name;
    for (unsigned n = firstSubtype; n < input.GetNumberSubtypesRead(); ++n)
        record->subtypes.push_back(input.GetSubtypeRead(n));
    long status = record->name.IsOkay();
    if (status == 1000)
        status = record->subtypes.IsOkay();
    if (status == 1000)
        status = Trimmed(text, record->text);
    if (status != 1000) {
        delete record;
        return status;
    }
    return AddEntity(index, record);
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
    if (!EntityPresent(index))
        status = MakeRoomForEntity();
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

long CvSatData::MakeRoomForEntity() {
    return m_entities.MakeRoomFor(1, false);
}

long CvSatData::ReserveEntities(unsigned count) {
    return m_entities.MakeRoomFor(count, true);
}

long CvSatData::Table::MakeRoomFor(unsigned more, bool exactly) {
    // An insertion that fills the last slot allocates as well, hence the free slot.
    const unsigned room = size() + more + 1;
    if (room <= capacity())
        return 1000;
    CvStdVector<Entry> grown;
    // A known count that outgrows the table by far takes exactly its room; one that comes soon
    // after another, as from the bodies of one file each in turn, grows by doubling so that a
    // file of many small bodies is not copied once per body.
    if (exactly && room / 2 > capacity())
        grown.reserve_exactly(room);
    else
        grown.reserve(room);
    if (grown.IsOkay() != 1000)
        return 1002;
    // The copy fits the room just made and so allocates nothing.
    grown = m_items;
    if (grown.IsOkay() != 1000)
        return 1002;
    m_items.CvSwap(grown);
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

void CvSatData::RemoveEntitiesFrom(unsigned first) {
    // Erasing leaves the table to be checked again before its next read.
    while (m_entities.IsOkay() == 1000 && m_entities.size() > 0 &&
           m_entities.back().first >= first) {
        delete m_entities.back().second;
        m_entities.erase(m_entities.back().first);
    }
}

const CvSatData::Entry* CvSatData::Find(int index) const {
    return index >= 0 ? CvSatFindIndex(m_entities, static_cast<unsigned>(index)) : nullptr;
}

bool CvSatData::EntityPresent(int index) const {
    return Find(index) != nullptr;
}

const CvSatEntityBase* CvSatData::FindEntity(int index) const {
    const Entry* entry = Find(index);
    return entry ? entry->second : nullptr;
}

const CvSatEntityBase* CvSatData::GetEntity(int index) const {
    const Entry* entry = Find(index);
    cv_assert(entry != nullptr, kSourceFile, __LINE__);
    return entry->second;
}

CvSatEntityBase* CvSatData::GetEntity(int index) {
    const Entry* entry = Find(index);
    cv_assert(entry != nullptr, kSourceFile, __LINE__);
    return entry->second;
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
    if (status == 1000 && record.unreadTail.length() > 0)
        status = output.WriteUnknownData(record.unreadTail);
    return status == 1000 ? output.WriteTerminator() : status;
}

long CvSatData::RenumberData(const CvSatRenumberer& renumberer) {
    // Records that all keep their indices stay where they are; only their pointers are mapped.
    const bool kept = m_entities.size() == 0 || m_entities.back().first < renumberer.KeptBelow();
    long status = kept ? 1000 : MoveEntities(renumberer);
    if (status != 1000)
        return status;
    for (Entry& entry : m_entities) {
        if ((status = entry.second->RenumberSatPointers(renumberer)) != 1000)
            return status;
    }
    return 1000;
}

long CvSatData::MoveEntities(const CvSatRenumberer& renumberer) {
    // The records under their new indices are put in order first and then into the map, each at
    // its end, so that no insertion moves the records behind it.
    CvStdVector<Entry> moved;
    moved.reserve(m_entities.size());
    long status = moved.IsOkay();
    if (status != 1000)
        return status;
    bool ordered = true;
    for (const Entry& entry : m_entities) {
        int newIndex = 0;
        if (renumberer.LookupMapping(static_cast<int>(entry.first), newIndex) != 1000)
            return 1001;
        const auto index = static_cast<unsigned>(newIndex);
        ordered = ordered && (moved.size() == 0 || moved.back().first < index);
        moved.push_back(Entry(index, entry.second));
        if ((status = moved.IsOkay()) != 1000)
            return status;
    }
    if (!ordered)
        std::sort(moved.begin(), moved.end(),
                  [](const Entry& a, const Entry& b) { return a.first < b.first; });
    CvStdMap<unsigned, CvSatEntityBase*> renumbered;
    renumbered.reserve(moved.size());
    if ((status = renumbered.IsOkay()) != 1000)
        return status;
    for (unsigned i = 0; i < moved.size(); ++i) {
        if (i > 0 && moved[i].first == moved[i - 1].first)
            return 1001;
        renumbered[moved[i].first] = moved[i].second;
        if ((status = renumbered.IsOkay()) != 1000)
            return status;
    }
    m_entities.CvSwap(renumbered);
    return 1000;
}

long CvSatData::MoveEntitiesUp(const CvStdSet<unsigned>& indices) {
    for (unsigned index : indices) {
        if (index > INT_MAX || !EntityPresent(static_cast<int>(index)))
            return 1001;
    }
    // The records move up in the order of their indices and the others follow in theirs. The
    // mappings are made in the order of the old indices, so that each lands at the map's end;
    // the chosen indices are met in the same order, both being sorted.
    CvSatRenumberer renumberer;
    int nextMoved = 0;
    int nextOther = static_cast<int>(indices.size());
    const unsigned* chosen = indices.begin();
    for (const Entry& entry : m_entities) {
        const bool moved = chosen != indices.end() && *chosen == entry.first;
        if (moved)
            ++chosen;
        const long status = renumberer.EstablishMap(static_cast<int>(entry.first),
                                                    moved ? nextMoved++ : nextOther++);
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
