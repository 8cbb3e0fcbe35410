#include "CvSatSubtypeDataExporter.h"

#include "CvSatAbstractOutput.h"
#include "CvSatSubtype.h"
#include "CvStdString.h"

#include <cstdint>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

} // namespace

long CvSatSubtypeDataExporter::WriteSubtype(CvSatAbstractOutput& output,
                                            const CvSatSubtype* subtype) {
    long status = cv_assert2(subtype != nullptr, kSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = output.WriteSubtypeStart();
    if (status != 1000)
        return status;
    const unsigned before = m_count;
    status = NumberSubtype(subtype);
    if (status != 1000)
        return status;
    if (m_count == before) {
        status = output.WriteWord("ref");
        if (status == 1000)
            status = output.WriteInt(SlotOf(subtype).number);
    } else {
        // Numbered before its fields, so that subtypes nested in it come after it.
        status = output.WriteWord(subtype->GetTypeName());
        if (status == 1000)
            status = subtype->Write(output);
    }
    return status == 1000 ? output.WriteSubtypeEnd() : status;
}

long CvSatSubtypeDataExporter::NumberSubtype(const CvSatSubtype* subtype) {
    if (m_slots.IsOkay() != 1000)
        return 1002;
    if (2 * (m_count + 1) > m_slots.size() && Grow() != 1000)
        return 1002;
    Slot& slot = SlotOf(subtype);
    if (slot.subtype == nullptr) {
        slot.subtype = subtype;
        slot.number = m_count++;
    }
    return 1000;
}

CvSatSubtypeDataExporter::Slot& CvSatSubtypeDataExporter::SlotOf(const CvSatSubtype* subtype) {
    Slot* const slots = m_slots.begin();
    const unsigned mask = m_slots.size() - 1;
    // Fibonacci hashing of the address; probing goes on to the next slot.
    const auto address = reinterpret_cast<std::uintptr_t>(subtype);
    unsigned index = static_cast<unsigned>((address * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots[index].subtype != nullptr && slots[index].subtype != subtype)
        index = (index + 1) & mask;
    return slots[index];
}

long CvSatSubtypeDataExporter::Grow() {
    CvStdVector<Slot> old;
    old.CvSwap(m_slots);
    const unsigned size = old.size() == 0 ? 64 : 2 * old.size();
    m_slots.resize(size);
    if (m_slots.IsOkay() != 1000)
        return 1002;
    for (Slot& slot : m_slots)
        slot = Slot();
    for (const Slot& slot : old) {
        if (slot.subtype != nullptr)
            SlotOf(slot.subtype) = slot;
    }
    return 1000;
}
