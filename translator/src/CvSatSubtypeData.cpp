#include "CvSatSubtypeData.h"

#include "CvSatAbstractInput.h"
#include "CvSatNameCounts.h"
#include "CvSatOwnedList.h"
#include "CvSatSubtype.h"
#include "CvStdString.h"

#include <cstdio>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

} // namespace

CvSatSubtypeData::~CvSatSubtypeData() {
    for (CvSatSubtype* subtype : m_subtypes)
        delete subtype;
}

long CvSatSubtypeData::AddSubtype(CvSatSubtype* subtype) {
    long status =
        CvSatMakeRoomForOneMore(m_subtypes, [](CvStdVector<CvSatSubtype*>& grown,
                                               CvSatSubtype* kept) { grown.push_back(kept); });
    if (status == 1000) {
        subtype->m_tablePosition = m_subtypes.size();
        m_subtypes.push_back(subtype);
        status = m_subtypes.IsOkay();
    }
    if (status != 1000)
        delete subtype;
    return status;
}

long CvSatSubtypeData::ReadSubtype(CvSatAbstractInput& input, CvSatSubtype*& subtype) {
    long status = input.ReadSubtypeStart();
    CvStdString word;
    if (status == 1000)
        status = input.ReadWord(word);
    if (status != 1000)
        return status;
    if (word == "ref") {
        unsigned number = 0;
        status = input.ReadInt(number);
        if (status != 1000)
            return status;
        if (number >= m_subtypes.size()) {
            for (unsigned i = 0; i < m_subtypes.size(); ++i)
                std::printf("ref %i = %s\n", static_cast<int>(i), m_subtypes[i]->GetTypeName());
            return 1001;
        }
        subtype = m_subtypes[number];
        cv_assert(subtype != nullptr, kSourceFile, __LINE__);
    } else {
        CvSatSubtype* made = nullptr;
        status = input.CreateSubtypeObjectFromName(word, made);
        if (status == 1000)
            status = AddSubtype(made);
        if (status != 1000)
            return status;
        subtype = made;
        status = made->Read(input);
        if (status != 1000)
            return status;
    }
    return input.ReadSubtypeEnd();
}

long CvSatSubtypeData::ReportUnknownEntityTypes() const {
    CvSatNameCounts counts;
    for (const CvSatSubtype* subtype : m_subtypes) {
        if (subtype->GetType() == CvSatTagSubtypeUnknown &&
            counts.Count(subtype->GetTypeName()) != 1000)
            return 1002;
    }
    counts.Print("\nUnknown subtypes in file:\n");
    return 1000;
}
