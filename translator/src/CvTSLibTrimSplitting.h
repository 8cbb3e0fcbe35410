#pragma once

// What the seam and the pole splitting share: the B-rep options they force while they work and
// the check of a B-rep's faces before any of them is split.

#include "IwBrep.h"

// Sets the B-rep's local-edits option (and, when asked, its make-composites option) to 1 for
// its lifetime, putting the old values back when it ends.
class CvTSLibForcedBrepOptions {
public:
    CvTSLibForcedBrepOptions(IwBrep* brep, bool makeComposites)
        : m_brep(brep), m_localEdits(brep ? brep->GetLocalEdits() : 0),
          m_makeComposites(brep ? brep->GetMakeComposites() : 0) {
        if (!m_brep)
            return;
        m_brep->SetLocalEdits(1);
        if (makeComposites)
            m_brep->SetMakeComposites(1);
    }
    CvTSLibForcedBrepOptions(const CvTSLibForcedBrepOptions&) = delete;
    CvTSLibForcedBrepOptions& operator=(const CvTSLibForcedBrepOptions&) = delete;
    ~CvTSLibForcedBrepOptions() {
        if (!m_brep)
            return;
        m_brep->SetLocalEdits(m_localEdits);
        m_brep->SetMakeComposites(m_makeComposites);
    }

private:
    IwBrep* m_brep;
    int m_localEdits;
    int m_makeComposites;
};

// The B-rep's faces when every one has a surface owned by a face; 1001 (for a null B-rep too)
// otherwise.
long CvTSLibSplittableFaces(const IwBrep* brep, IwTA<IwFace*>& faces);
