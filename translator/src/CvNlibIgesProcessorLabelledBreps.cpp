/*
 * Turns the members of a labelled subfigure into one B-rep, shell or NMT B-rep. The label picks a
 * trial; the trial processes each member through m_context, gathers the resulting objects and
 * builds a new body from them. Two outcomes must be told apart: a status other than 1000 is a
 * failure, while 1000 with a null object means that the label or the members do not fit this form.
 * A body under construction is deleted if filling it fails, so callers receive either a complete
 * object or null.
 */
#include "CvIgesParameterValues.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibIgesProcessor.h"
#include "CvStdAutoPtr.h"

namespace {

// The labels our IGES writer gives the subfigure definitions that carry B-rep forms.
constexpr const char* kOpenShellsBrep = "CV Open Shells Brep";
constexpr const char* kNMTBrep = "CV NMT Brep";
constexpr const char* kNMTShell = "CV NMT Shell";
// Both shell labels build the same kind of shell; the difference counts only when an NMT B-rep
// takes the shell as a member and NMTShellSense reads its label.
constexpr const char* kNMTShellReversed = "CV NMT Shell reversed";

constexpr int kSubfigureDefinitionType = 308;
constexpr int kSubfigureInstanceType = 408;

// Runs a trial form and hands what it made to object.
template <class T, class Trial> long RunTrial(Trial trial, CvNlibObject*& object) {
    // A CvNlibBrep* cannot bind to a CvNlibObject*& parameter, so the trial fills a pointer of its
    // own type, which is converted only on success.
    T* made = nullptr;
    const long status = trial(made);
    if (status == 1000)
        object = made;
    return status;
}

} // namespace

long CvNlibIgesProcessor::TrialProcessLabelled(const CvStdString& name,
                                               const CvStdVector<unsigned>& members,
                                               CvNlibObject*& object) {
    object = nullptr;
    if (name == kOpenShellsBrep)
        return RunTrial<CvNlibBrep>(
            [&](CvNlibBrep*& made) { return TrialProcessIwBrep(members, made); }, object);
    if (name == kNMTShell || name == kNMTShellReversed)
        return RunTrial<CvNlibShell>(
            [&](CvNlibShell*& made) { return TrialProcessNMTShell(members, made); }, object);
    if (name == kNMTBrep)
        return RunTrial<CvNlibNMTBrep>(
            [&](CvNlibNMTBrep*& made) { return TrialProcessNMTBrep(members, made); }, object);
    return 1000;
}

// All or nothing: one member that is not a shell empties the list and still returns 1000. A shell,
// a shell and a curve therefore give no shells, just as an empty member list does, and callers
// must test the size as well as the status.
long CvNlibIgesProcessor::MemberShells(const CvStdVector<unsigned>& members,
                                       CvStdVector<const CvNlibShell*>& shells) {
    for (unsigned member : members) {
        CvNlibObject* object = nullptr;
        long status = m_context->Process(member);
        if (status != 1000)
            return status;
        // The lookup relies on Process having run for this member. Its status is tested first, so
        // object is not dereferenced when nothing was found.
        if (m_context->GetObjectNoProcess(member, object) != 1000 ||
            object->GetMajorType() != CvNlibMajorShell) {
            shells.clear();
            return 1000;
        }
        shells.push_back(static_cast<const CvNlibShell*>(object));
        if ((status = shells.IsOkay()) != 1000)
            return status;
    }
    return 1000;
}

long CvNlibIgesProcessor::TrialProcessIwBrep(const CvStdVector<unsigned>& members,
                                             CvNlibBrep*& brep) {
    brep = nullptr;
    CvStdVector<const CvNlibShell*> shells;
    long status = MemberShells(members, shells);
    if (status != 1000 || shells.size() == 0)
        return status;
    CvNlibBrep* made = nullptr;
    if ((status = m_context->MakeBlankBrep(made)) != 1000)
        return status;
    // Until this succeeds the new B-rep belongs to this method alone; brep is set only afterwards.
    if ((status = made->CreateOpenShell(shells)) != 1000) {
        delete made;
        return status;
    }
    brep = made;
    return 1000;
}

long CvNlibIgesProcessor::TrialProcessNMTShell(const CvStdVector<unsigned>& members,
                                               CvNlibShell*& shell) {
    shell = nullptr;
    CvStdVector<const CvNlibShell*> shells;
    long status = MemberShells(members, shells);
    if (status != 1000 || shells.size() == 0)
        return status;
    CvNlibShellFaces faces;
    // Faces are joined in member order: shells of two and three faces become one shell of five.
    for (const CvNlibShell* member : shells) {
        faces.insert(faces.end(), member->GetFaces().begin(), member->GetFaces().end());
        if ((status = faces.IsOkay()) != 1000)
            return status;
    }
    CvNlibShell* made = nullptr;
    if ((status = m_context->MakeBlankShell(made)) != 1000)
        return status;
    if ((status = made->SetFaces(faces, false, false)) != 1000) {
        delete made;
        return status;
    }
    shell = made;
    return 1000;
}

long CvNlibIgesProcessor::NMTShellSense(unsigned member, bool& found, bool& sense) {
    found = false;
    if (!m_context->DirectoryPresent(member) || !m_context->ParametersPresent(member))
        return 1001;
    if (m_context->GetDirectory(member).entityType != kSubfigureInstanceType)
        return 1000;
    CvFFDIterator it(m_context->GetParameters(member));
    // One step passes the entity type number and reaches the pointer to the definition. In the
    // definition, two steps pass the type number and the depth to reach the name.
    it++;
    const unsigned definition = PointerValue(it);
    if (!m_context->DirectoryPresent(definition) || !m_context->ParametersPresent(definition))
        return 1001;
    if (m_context->GetDirectory(definition).entityType != kSubfigureDefinitionType)
        return 1000;
    CvFFDIterator at(m_context->GetParameters(definition));
    at++;
    at++;
    const CvStdString name = at.GetString(CvStdString());
    const long status = name.IsOkay();
    if (status != 1000)
        return status;
    found = true;
    sense = !(name == kNMTShellReversed);
    return 1000;
}

// Members are sorted into B-reps and shells, each shell paired with its sense. Any other kind of
// object ends the trial with 1000 and a null brep. Nothing is allocated before all members have
// been accepted, so these early returns have nothing to free.
long CvNlibIgesProcessor::TrialProcessNMTBrep(const CvStdVector<unsigned>& members,
                                              CvNlibNMTBrep*& brep) {
    brep = nullptr;
    CvStdVector<CvNlibBrep*> breps;
    CvNlibShellPairs shells;
    for (unsigned member : members) {
        CvNlibObject* object = nullptr;
        long status = m_context->Process(member);
        if (status != 1000)
            return status;
        if (m_context->GetObjectNoProcess(member, object) != 1000)
            return 1000;
        if (object->GetMajorType() == CvNlibMajorBrep) {
            breps.push_back(static_cast<CvNlibBrep*>(object));
            if ((status = breps.IsOkay()) != 1000)
                return status;
            continue;
        }
        if (object->GetMajorType() != CvNlibMajorShell)
            return 1000;
        bool found = false;
        bool sense = true;
        // When the shell does not come from a subfigure instance, status is 1000 and found is
        // false, so the trial declines instead of failing.
        if ((status = NMTShellSense(member, found, sense)) != 1000 || !found)
            return status;
        shells.push_back(CvStdPair<CvNlibShell*, bool>(static_cast<CvNlibShell*>(object), sense));
        if ((status = shells.IsOkay()) != 1000)
            return status;
    }
    CvNlibNMTBrep* made = nullptr;
    long status = m_context->MakeBlankNMTBrep(made);
    if (status != 1000)
        return status;
    // The body copies the members, which stay in the object store.
    if ((status = made->Create(breps, shells)) != 1000) {
        delete made;
        return status;
    }
    brep = made;
    return 1000;
}
