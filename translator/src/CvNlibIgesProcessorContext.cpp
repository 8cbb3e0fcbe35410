#include "CvNlibIgesProcessorContext.h"

#include "CvAbstractMessageLogger.h"
#include "CvHeaderInfo.h"
#include "CvIgesCountedGroup.h"
#include "CvIgesNote.h"
#include "CvIgesParameterValues.h"
#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"

#include "iwos_ErrorMessage.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibIgesProcessor";
constexpr int kGeneralNoteType = 212;
constexpr int kSubfigureDefinitionType = 308;

// Whether text begins with prefix; a text in its error state begins with nothing.
bool StartsWith(const CvStdString& text, const char* prefix) {
    if (text.IsOkay() != 1000)
        return false;
    const std::size_t n = std::strlen(prefix);
    return text.length() >= n && std::strncmp(text.c_str(), prefix, n) == 0;
}

// The values before the text of each general-note string: NC, WT, HT, FC, SL, A, M, VH, XS,
// YS and ZS; i an integer, r a real.
constexpr char kNoteFieldKinds[] = "irrirriirrr";

// Reads the strings of a general note (after its type number) and adds each text as a note.
// 2021 when a value is of the wrong kind, 1001 when the record ends before its strings do.
long ReadGeneralNoteStrings(const CvFreeFormattedData& parameters, CvHeaderInfo& header) {
    CvFFDIterator it(parameters);
    it++;
    const unsigned strings = it.GetUnsignedInteger(0);
    long status = it++;
    for (unsigned i = 0; i < strings && status == 1000; ++i) {
        // A count beyond the record would otherwise add empty notes until memory runs out.
        if (it.AtEnd())
            return 1001;
        for (const char* kind = kNoteFieldKinds; *kind && status == 1000; ++kind) {
            if (*kind == 'i')
                it.GetInteger(0);
            else
                it.GetReal(0.0);
            status = it++;
        }
        if (status != 1000)
            break;
        const CvStdString text = it.GetString(CvStdString());
        if ((status = it++) != 1000)
            break;
        CvIgesNote* note = new CvIgesNote;
        if (!note) {
            iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
            return 1002;
        }
        status = note->SetString(text);
        if (status != 1000) {
            delete note;
            return status;
        }
        status = header.AddNote(note);
    }
    return status;
}

} // namespace

CvNlibIges::CvNlibIges(CvIgesFile& file, stacks* workspace, CvIgesAITEPAHandler* handler,
                       CvAbstractMessageLogger& logger, bool storeTransforms,
                       CvProgressTrackerInterface* tracker)
    : m_file(file), m_handler(handler), m_workspace(workspace), m_logger(logger),
      m_storeTransforms(storeTransforms), m_tracker(tracker) {
    const CvIgesGlobalSection& global = file.GetGlobalSection();
    m_subfigureComponentsPhysicallyDependent = StartsWith(global.nativeSystemId, "SolidWorks");
    m_proEngineerSender = StartsWith(global.nativeSystemId, "Pro/ENGINEER");
    m_ignore128Trimming = StartsWith(global.nativeSystemId, "Dr.PICZA");
    m_coneSemiAngleInRadians = StartsWith(global.preprocessorVersion, "AutoCAD");
    m_faceOrientationSurfaceOnly =
        !m_coneSemiAngleInRadians && !StartsWith(global.preprocessorVersion, "Corvane");
    // Only a note: the reply does not matter to a context that cannot fail to be made.
    if (m_coneSemiAngleInRadians)
        m_logger.Send(CvSeverityWarning,
                      "AutoCAD file detected, now expecting radians in type 194 cones");
    MakeDefinitionMembersDependent();
}

void CvNlibIges::MakeDefinitionMembersDependent() {
    unsigned independent = 0;
    for (const auto& pair : m_file.GetDirectorySection()) {
        if (pair.second->entityType != kSubfigureDefinitionType || !ParametersPresent(pair.first))
            continue;
        // Type number, depth and name come before the members.
        CvFFDIterator it(GetParameters(pair.first));
        if (SkipValues(it, 3) != 1000)
            continue;
        CvStdVector<unsigned> members;
        ReadCountedGroup(it, members, PointerValue);
        if (members.IsOkay() != 1000)
            continue;
        for (unsigned member : members) {
            if (!DirectoryPresent(member))
                continue;
            int& subordinate = GetDirectory(member).subordinateEntitySwitch;
            independent += subordinate % 2 == 0 ? 1 : 0;
            subordinate |= 1;
        }
    }
    if (independent == 0)
        return;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Subfigure definitions list %u entities flagged independent: they are passed "
                  "only through the instances of their definitions",
                  independent);
    m_logger.Send(CvSeverityWarning, text);
}

CvNlibIges::~CvNlibIges() {
    for (auto& pair : m_attributes)
        delete pair.second;
    CvFree(m_slots);
}

bool CvNlibIges::EntityUsedAsComponent(unsigned de) const {
    if (const DESlot* slot = Slot(de))
        return slot->used != 0;
    const auto* found = m_usedAsComponent.find(de);
    return found != m_usedAsComponent.end() && found->second != 0;
}

long CvNlibIges::AddObject(unsigned de, CvNlibObject* object) {
    const long status = m_objects.AddObject(de, object);
    if (status != 1000)
        delete object;
    return status;
}

long CvNlibIges::GetObjectNoProcess(unsigned de, CvNlibObject*& object) const {
    return m_objects.GetObject(de, object);
}

bool CvNlibIges::IsObjectPresent(unsigned de) const {
    return m_objects.IsObjectPresent(de);
}

long CvNlibIges::AddTransform(unsigned de, rmatrix* matrix) {
    m_transforms[de] = matrix;
    return CvMapIsOkay(m_transforms);
}

long CvNlibIges::AddAttribute(unsigned de, CvNlibAttribute* chain) {
    CvNlibAttribute*& slot = m_attributes[de];
    const long status = CvMapIsOkay(m_attributes);
    if (status != 1000) {
        delete chain;
        return status;
    }
    if (slot != chain)
        delete slot;
    slot = chain;
    return 1000;
}

long CvNlibIges::SetAssociatedData(unsigned de, const CvIgesAITEPAInfo& info) {
    return m_handler ? m_handler->SetAITEPAInfo(de, info) : 1000;
}

long CvNlibIges::GetNotes(CvHeaderInfo& header) const {
    for (const auto& pair : m_file.GetDirectorySection()) {
        if (pair.second->entityType != kGeneralNoteType || !ParametersPresent(pair.first))
            continue;
        const long status = AddGeneralNote(pair.first, header);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibIges::AddGeneralNote(unsigned de, CvHeaderInfo& header) const {
    // The note's texts are read apart, so that a note that cannot be read is left out whole.
    CvHeaderInfo texts;
    long status = ReadGeneralNoteStrings(GetParameters(de), texts);
    if (status == 1002)
        return status;
    if (status != 1000) {
        char text[96];
        std::snprintf(text, sizeof text, "General note %u cannot be read and is left out", de);
        return m_logger.Send(CvSeverityWarning, text);
    }
    for (const CvGenericNote* note : texts.GetNotes()) {
        CvGenericNote* copy = nullptr;
        if ((status = note->MakeCopy(copy)) != 1000 || (status = header.AddNote(copy)) != 1000)
            return status;
    }
    return 1000;
}
