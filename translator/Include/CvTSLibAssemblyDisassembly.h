#pragma once

// Taking kit assembly instances apart: every B-rep of an instance's tree becomes a separate copy,
// placed by the instances above it (the innermost first: placement, mirror, scale) and carrying
// the attributes it inherits through the tree, handed to an assembly entity receptacle. Also a
// printout of such a tree.

#include "CvIdentifier.h"

class CvTSLibReceptacleInterface;
class IwAssemblyInstance;
class IwTopology;

// Receives the placed copies of a disassembly.
class CvTSLibAssemblyEntityReceptacle {
public:
    // Whether a copy handed to PassObject becomes the receptacle's, whatever PassObject answers;
    // otherwise the disassembly deletes each copy after its pass.
    virtual bool KeepsPassedObjects() const = 0;
    virtual long PassObject(IwTopology* object) = 0;

protected:
    CvTSLibAssemblyEntityReceptacle() = default;
    CvTSLibAssemblyEntityReceptacle(const CvTSLibAssemblyEntityReceptacle&) = default;
    ~CvTSLibAssemblyEntityReceptacle() = default;
};

// Feeds each copy to a receptacle through the pass its object-kind marker names; the receptacle
// keeps the copies.
class CvTSLibReceptacleInterfaceReceptacle : public CvTSLibAssemblyEntityReceptacle {
public:
    // id names the instance being taken apart and is only kept.
    CvTSLibReceptacleInterfaceReceptacle(const CvAbstractIdentifier* id,
                                         CvTSLibReceptacleInterface& receptacle)
        : m_id(id), m_receptacle(receptacle) {}

    bool KeepsPassedObjects() const override { return true; }
    long PassObject(IwTopology* object) override;

private:
    const CvAbstractIdentifier* m_id;
    CvTSLibReceptacleInterface& m_receptacle;
};

// Hands a placed copy of every B-rep of instance's tree to receptacle, in the order of the
// assemblies' components. 1001 for a component that is neither a B-rep nor an instance, 1002
// when memory runs out (reported), else the status of a transformation, of merging attributes
// or of the receptacle; the walk stops at the first.
long DisassembleAssemblyInstance(const IwAssemblyInstance* instance,
                                 CvTSLibAssemblyEntityReceptacle& receptacle);

// Prints instance's tree to the standard output, one line per instance or object, two blanks
// of indent per level, each with its identifier's name and colour when it carries them.
long DumpAssemblyInstance2(const IwAssemblyInstance* instance);
