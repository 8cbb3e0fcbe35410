/*
 * Translates IGES directory fields and property entities into chains of attributes. Process314 and
 * Process406 build an attribute from an entity's parameters and record it in the context under its
 * directory number; objects whose fields or pointers name that number receive copies. Process402
 * instead works on the members of a group, making unused ones independent and adding layer levels.
 * Chains grow inside a CvAttributeChain, so an early return frees what was collected. Parameters
 * are read in file order, because the pointers to associated data follow an entity's own values.
 */
#include "CvAbstractMessageLogger.h"
#include "CvGTIgesIdentifier.h"
#include "CvIgesCountedGroup.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibObjectAttributes.h"

#include "iwos_ErrorMessage.h"

#include <cstdio>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibIgesProcessor";
// A layer's level is this base plus the group's subscript, so subscript 7 gives 100000007.
// Directory levels below the base cannot collide with it.
constexpr std::uint32_t kLayerLevelBase = 100000000;
constexpr int kLevelsForm = 1;
constexpr int kNameForm = 15;
constexpr int kCommentForm = 7222;
// The comment form 7222 also lies above this bound, so Process406 has to test for it before this
// one.
constexpr int kFirstDoublesForm = 5001;

// The IGES standard colours 1 to 8 on the 0 to 100 scale.
constexpr double kStandardColors[8][3] = {
    {0, 0, 0},     {100, 0, 0},   {0, 100, 0},   {0, 0, 100},
    {100, 100, 0}, {100, 0, 100}, {0, 100, 100}, {100, 100, 100},
};

// A chain under construction: owns what it holds until Release.
class CvAttributeChain {
public:
    CvAttributeChain() = default;
    // Two copies would delete the same chain, so copying is ruled out.
    CvAttributeChain(const CvAttributeChain&) = delete;
    CvAttributeChain& operator=(const CvAttributeChain&) = delete;
    ~CvAttributeChain() { delete m_first; }

    // Appends attribute; null stands for one that could not be made: 1002 with a report.
    long Append(CvNlibAttribute* attribute) {
        // Testing for null here lets callers pass the result of new directly. On success the chain
        // owns the attribute.
        if (!attribute) {
            iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
            return 1002;
        }
        if (m_first)
            m_first->AddAttribute(attribute);
        else
            m_first = attribute;
        return 1000;
    }
    // Appends a copy of a recorded chain (none when it is null).
    long AppendCopy(const CvNlibAttribute* recorded) {
        if (!recorded)
            return 1000;
        // The recorded chain stays as it is, since several entities may point to it. The copy may
        // hold several attributes and is appended as a whole through its first.
        CvNlibAttribute* copy = nullptr;
        const long status = recorded->MakeCopyChain(copy);
        return status != 1000 ? status : Append(copy);
    }
    CvNlibAttribute* Release() {
        // Clearing m_first leaves the destructor nothing to delete. An empty chain releases null,
        // which callers test for before attaching it.
        CvNlibAttribute* first = m_first;
        m_first = nullptr;
        return first;
    }

private:
    CvNlibAttribute* m_first = nullptr;
};

// A new attribute of class T on which set has succeeded: 1000; otherwise its status (1002 with a
// report when the attribute cannot be made) and made stays null.
template <class T, class Set> long MakeAttribute(Set set, CvNlibAttribute*& made) {
    made = nullptr;
    T* attribute = new T;
    if (!attribute) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    // set runs before made is assigned, so a caller never receives an attribute that is only
    // partly set.
    const long status = set(*attribute);
    if (status != 1000) {
        delete attribute;
        return status;
    }
    made = attribute;
    return 1000;
}

// The DE number a negative directory field points to.
unsigned PointedDE(int field) {
    // Field -37 gives entry 37. Negating in unsigned arithmetic stays defined for the lowest int
    // too, where -field would overflow.
    return 0u - static_cast<unsigned>(field);
}

bool IsBlankLabel(const CvStdString& label) {
    // Just the empty string and exactly eight spaces, the full width of the directory's label
    // field, count as blank.
    return label.length() == 0 || label == "        ";
}

// Appends a copy of the chain recorded for the entity a negative directory field points to.
long AppendPointedChain(CvNlibIges& context, int field, CvAttributeChain& chain) {
    CvNlibAttribute* recorded = nullptr;
    const long status = context.GetAttribute(PointedDE(field), recorded);
    return status != 1000 ? status : chain.AppendCopy(recorded);
}

// Colour, level, line weight, line font and blank status of an entry.
long AppendDisplayAttributes(CvNlibIges& context, const CvIgesGlobalSection& global,
                             const CvIgesDirectoryEntry& entry, CvAttributeChain& chain) {
    long status = 1000;
    const int color = entry.colorNumber;
    // A negative field points to a colour entity, so -15 copies the chain of entry 15. Values 1 to
    // 8 index the table one lower: 2 gives (100, 0, 0). Zero and numbers above 8 add no colour.
    if (color < 0)
        status = AppendPointedChain(context, color, chain);
    else if (color >= 1 && color <= 8) {
        const double* rgb = kStandardColors[color - 1];
        status = chain.Append(new CvNlibColor(rgb[0], rgb[1], rgb[2]));
    }
    if (status != 1000)
        return status;
    if (entry.level < 0) {
        if ((status = AppendPointedChain(context, entry.level, chain)) != 1000)
            return status;
    } else if (entry.level > 0) {
        // The new level joins the chain before it is set, so the chain frees it if SetLevel fails.
        auto* level = new CvNlibLevel;
        if ((status = chain.Append(level)) != 1000 ||
            (status = level->SetLevel(static_cast<std::uint32_t>(entry.level))) != 1000)
            return status;
    }
    if (entry.lineWeightNumber != 0) {
        // The weight number counts steps of the maximum width divided by the gradations: number 3
        // with 10 gradations and a maximum of 0.5 gives 0.15. Zero gradations are taken as 1 to
        // avoid dividing by zero.
        const unsigned gradations = static_cast<unsigned>(global.lineWeightGradations);
        auto* weight = new CvNlibLineWeight;
        if ((status = chain.Append(weight)) != 1000)
            return status;
        weight->SetLineWeight(static_cast<unsigned>(entry.lineWeightNumber) *
                              (global.maxLineWidth / (gradations == 0 ? 1 : gradations)));
    }
    if (entry.lineFontPattern != 0) {
        auto* font = new CvNlibLineFont;
        if ((status = chain.Append(font)) != 1000)
            return status;
        // Patterns 1 to 5 are kept. Everything else becomes 6, including a negative pointer to a
        // font definition, which is not followed here.
        const int pattern = entry.lineFontPattern;
        font->SetLineFont(pattern >= 1 && pattern <= 5 ? pattern : 6);
    }
    return entry.blankStatus != 0 ? chain.Append(new CvNlibBlankedProperty) : 1000;
}

} // namespace

long CvNlibIgesProcessor::MakeIdAttribute(unsigned de, CvNlibAttribute*& attribute) {
    // The identifier belongs to this method until SetId hands it over, so the failure paths before
    // that delete it. attribute is assigned on success alone.
    auto* id = new CvGTIgesIdentifier(de);
    if (!id) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = id->IsOkay();
    if (status != 1000) {
        delete id;
        return status;
    }
    auto* property = new CvNlibIdProperty;
    if (!property) {
        delete id;
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    property->SetId(id);
    attribute = property;
    return 1000;
}

long CvNlibIgesProcessor::MakeAttributesFromDirectory(const CvIgesDirectoryEntry& entry,
                                                      CvNlibAttribute*& chain) {
    chain = nullptr;
    CvAttributeChain made;
    long status = 1000;
    // Values 0 and 2 are the ones without physical dependence, so a physically dependent entity (1
    // or 3) gets no identifier. Process402 can change the field beforehand, turning 1 into 0 and 3
    // into 2.
    if (entry.subordinateEntitySwitch == 0 || entry.subordinateEntitySwitch == 2) {
        CvNlibAttribute* id = nullptr;
        if ((status = MakeIdAttribute(m_de, id)) != 1000 || (status = made.Append(id)) != 1000)
            return status;
    }
    if (entry.entityUseFlag == 1 && (status = made.Append(new CvNlibAnnotationProperty)) != 1000)
        return status;
    // Either part is enough: a blank label with subscript 4 still yields a label attribute.
    if ((entry.entityLabel.IsOkay() == 1000 && !IsBlankLabel(entry.entityLabel)) ||
        entry.entitySubscriptNumber != 0) {
        auto* label = new CvNlibLabel;
        if ((status = made.Append(label)) != 1000 ||
            (status = label->SetLabel(entry.entityLabel, entry.entitySubscriptNumber)) != 1000)
            return status;
    }
    // A composite or an instance whose members keep their own display attributes.
    const bool hierarchyOwn = entry.entityType == 102 || entry.entityType == 408;
    // Entities of other types take their display attributes whatever their hierarchy field says.
    if (!(hierarchyOwn && entry.hierarchy == 1) &&
        (status = AppendDisplayAttributes(*m_context, *m_global, entry, made)) != 1000)
        return status;
    // Released only when all steps have succeeded; on the earlier returns chain is still null and
    // made frees its contents.
    chain = made.Release();
    return 1000;
}

long CvNlibIgesProcessor::AddAttributesFromDirectory(CvNlibObject* object) {
    CvNlibAttribute* chain = nullptr;
    // The object is touched only after the whole chain was made, so a failure adds nothing to it.
    const long status = MakeAttributesFromDirectory(*m_entry, chain);
    if (status == 1000 && chain)
        object->AddAttribute(chain);
    return status;
}

// The iterator must stand just behind the entity's own parameters. Unreadable associated data is
// logged as a warning and gives 1000 with a null chain, as if there were none; running out of
// memory still fails with 1002.
long CvNlibIgesProcessor::ReadAssociatedAttributes(CvFFDIterator& it, CvNlibAttribute*& chain) {
    chain = nullptr;
    CvIgesAITEPAInfo info;
    long status = info.CreateFromParameterData(it);
    if (status != 1000) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Problem reading associated data, entity %u (no directory info available)",
                      m_de);
        CvAbstractMessageLogger& logger = m_context->GetLogger();
        const long sent = logger.SendWithReason(CvSeverityWarning, text, status);
        // A logger status other than 1000 stops the reading and takes the place of the original
        // one. With the logger content, a reason of 1001 is passed over and 1002 aborts.
        if (sent != 1000)
            return sent;
        if (status != 1002)
            return 1000;
        logger.Send(CvSeverityError, "Cannot continue when out of memory.  Aborting processing");
        return 1002;
    }
    // Stored before the property pointers are followed, so the pointers stay recorded even when
    // one of them cannot be resolved.
    if ((status = m_context->SetAssociatedData(m_de, info)) != 1000)
        return status;
    CvAttributeChain collected;
    // One property that fails discards the copies gathered so far, and chain stays null.
    for (unsigned property : info.propertyPointers) {
        CvNlibAttribute* recorded = nullptr;
        if ((status = m_context->GetAttribute(property, recorded)) != 1000 ||
            (status = collected.AppendCopy(recorded)) != 1000)
            return status;
    }
    chain = collected.Release();
    return 1000;
}

long CvNlibIgesProcessor::ReadAssociatedAttributes(CvNlibObject* object, CvFFDIterator& it) {
    CvNlibAttribute* chain = nullptr;
    const long status = ReadAssociatedAttributes(it, chain);
    if (status == 1000 && chain)
        object->AddAttribute(chain);
    return status;
}

long CvNlibIgesProcessor::ReadAssociatedAttributes(CvFFDIterator& it) {
    CvNlibAttribute* chain = nullptr;
    // Called for its effects, storing the associated data and checking that it can be read. The
    // chain itself is not wanted and is freed; deleting null does nothing.
    const long status = ReadAssociatedAttributes(it, chain);
    delete chain;
    return status;
}

// Takes ownership of attribute: it is deleted when the trailing data fails, and otherwise goes to
// the context. Callers can therefore pass a new object without keeping a pointer to it.
long CvNlibIgesProcessor::RecordAttribute(CvFFDIterator& it, CvNlibAttribute* attribute) {
    if (!attribute) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = ReadAssociatedAttributes(it);
    if (status != 1000) {
        delete attribute;
        return status;
    }
    return m_context->AddAttribute(m_de, attribute);
}

long CvNlibIgesProcessor::Process314() {
    CvFFDIterator it = ParameterIterator();
    double rgb[3];
    for (double& component : rgb) {
        // A component that is not given defaults to 0.0.
        component = it.GetReal(0.0);
        it++;
    }
    // The colour name is not kept.
    const long status = it++;
    // The step past the name leaves the iterator at the associated data that RecordAttribute
    // reads. The colour is created only if that step succeeded, so nothing is left to free.
    return status != 1000 ? status : RecordAttribute(it, new CvNlibColor(rgb[0], rgb[1], rgb[2]));
}

long CvNlibIgesProcessor::Process402() {
    const int form = m_entry->formNumber;
    // The four associativity forms that list the members of a group; other forms are passed over
    // without an error.
    if (form != 1 && form != 7 && form != 14 && form != 15)
        return 1000;
    // The label must match to the character, including the three spaces that pad LAYER to eight.
    // Other groups still have their members made independent but add no level.
    const bool layer = m_entry->entityLabel.IsOkay() == 1000 && m_entry->entityLabel == "   LAYER";
    const std::uint32_t level =
        kLayerLevelBase + static_cast<std::uint32_t>(m_entry->entitySubscriptNumber);
    CvFFDIterator it = ParameterIterator();
    CvStdVector<int> members;
    long status = ReadCountedGroup(it, members, [](CvFFDIterator& at) { return at.GetInteger(0); });
    if (status != 1000)
        return status;
    for (int member : members) {
        const unsigned de = static_cast<unsigned>(member);
        // Members used as components of another entity keep their dependence. The presence test
        // has to come before GetDirectory is asked for the entry.
        if (m_context->EntityUsedAsComponent(de) || !m_context->DirectoryPresent(de))
            continue;
        // Members listed by several groups, or already independent, are reported only when
        // their status changes.
        int& subordinate = m_context->GetDirectory(de).subordinateEntitySwitch;
        // Clears the physical dependence bit alone, so 3 becomes 2 and 1 becomes 0. The reference
        // reaches into the context's directory entry, so the change is seen by later readers of
        // that entry.
        if ((subordinate & 1) != 0) {
            subordinate &= ~1;
            char text[160];
            std::snprintf(text, sizeof text, "Marking unused dependent entity %u independent", de);
            if ((status = m_context->GetLogger().Send(CvSeverityInfo, text)) != 1000)
                return status;
        }
        CvNlibObject* object = nullptr;
        // A member for which no object is found gets no level and causes no error; a failure to
        // add the level ends the loop.
        if (layer && m_context->GetObjectNoProcess(de, object) == 1000 &&
            (status = AddLayerLevel(object, level)) != 1000)
            return status;
    }
    return 1000;
}

long CvNlibIgesProcessor::AddLayerLevel(CvNlibObject* object, std::uint32_t level) {
    // The level is added to each level attribute the object has, and a new attribute is made only
    // if there is none. An object on level 3 in layer 7 thus ends up with 3 and 100000007.
    bool found = false;
    for (CvNlibAttribute* a = object->GetFirstAttribute(); a; a = a->GetNextAttribute()) {
        if (a->GetType() != CvNlibLevel::kType)
            continue;
        found = true;
        const long status = static_cast<CvNlibLevel*>(a)->AddLevel(level);
        if (status != 1000)
            return status;
    }
    if (found)
        return 1000;
    CvNlibAttribute* made = nullptr;
    const long status =
        MakeAttribute<CvNlibLevel>([&](CvNlibLevel& a) { return a.SetLevel(level); }, made);
    if (status == 1000)
        object->AddAttribute(made);
    return status;
}

long CvNlibIgesProcessor::Process406() {
    const int form = m_entry->formNumber;
    CvFFDIterator it = ParameterIterator();
    if (form == kLevelsForm) {
        CvStdVector<long> levels;
        long status =
            ReadCountedGroup(it, levels, [](CvFFDIterator& at) { return long(at.GetInteger(0)); });
        if (status != 1000)
            return status;
        CvNlibAttribute* made = nullptr;
        status =
            MakeAttribute<CvNlibLevel>([&](CvNlibLevel& a) { return a.SetLevels(levels); }, made);
        return status != 1000 ? status : RecordAttribute(it, made);
    }
    if (form == kNameForm || form == kCommentForm) {
        // Steps over the leading count without reading it; the text is the next parameter.
        it++;
        const CvStdString text = it.GetString(CvStdString());
        // Advances to the associated data for RecordAttribute. The string's own status is tested
        // as well, since copying it may have failed.
        long status = it++;
        if (status != 1000 || (status = text.IsOkay()) != 1000)
            return status;
        CvNlibAttribute* made = nullptr;
        status = form == kNameForm
                     ? MakeAttribute<CvNlibNameProperty>(
                           [&](CvNlibNameProperty& a) { return a.SetName(text); }, made)
                     : MakeAttribute<CvNlibCommentProperty>(
                           [&](CvNlibCommentProperty& a) { return a.SetComment(text); }, made);
        return status != 1000 ? status : RecordAttribute(it, made);
    }
    // Forms below 5001 that were not handled above are ignored with 1000, and nothing is recorded
    // for them.
    return form >= kFirstDoublesForm ? Process406Doubles(it) : 1000;
}

long CvNlibIgesProcessor::Process406Doubles(CvFFDIterator& it) {
    const unsigned count = it.GetUnsignedInteger(0);
    long status = it++;
    if (status != 1000)
        return status;
    // The values follow the type number and the count.
    constexpr unsigned kFirstValue = 2;
    // The first test keeps the unsigned subtraction from wrapping round. With 5 parameters there
    // is room for 3 values, so a count of 3 passes and 4 gives 1001.
    if (m_parameters->Size() < kFirstValue || m_parameters->Size() - kFirstValue < count)
        return 1001;
    CvStdVector<double> values;
    for (unsigned i = 0; i < count; ++i) {
        // A property with a value of another kind is not one this reader understands.
        if (m_parameters->GetTag(kFirstValue + i) != CvFFDReal)
            return 1000;
        // Values are read by index while the iterator is stepped alongside, so that after the loop
        // it stands at the associated data RecordAttribute reads.
        values.push_back(m_parameters->GetReal(kFirstValue + i));
        if ((status = values.IsOkay()) != 1000)
            return status;
        it++;
    }
    const auto form = static_cast<std::uint32_t>(m_entry->formNumber);
    CvNlibAttribute* made = nullptr;
    status = MakeAttribute<CvNlibDoublesProperty>(
        [&](CvNlibDoublesProperty& a) { return a.SetDoubles(form, values); }, made);
    return status != 1000 ? status : RecordAttribute(it, made);
}
