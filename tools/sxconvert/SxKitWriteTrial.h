#pragma once

// A trial write through the topology kit: each B-rep or assembly instance is converted as the
// writer of the output's format converts it and written into a scratch file model of that
// format, so that once a write of the whole file failed, what the writer refuses can be left
// out, named with the reason, and the rest written.

#include "SxConversion.h"

#include "CvNlibStack.h"
#include "CvStdString.h"
#include "CvTSLibToNlibObject.h"

#include <set>

class IwAssemblyInstance;
class IwBrep;

class SxKitWriteTrial {
public:
    // tolerance and satVersion are the ones the real write will use.
    SxKitWriteTrial(SxFormat format, double tolerance, unsigned satVersion);
    SxKitWriteTrial(const SxKitWriteTrial&) = delete;
    SxKitWriteTrial& operator=(const SxKitWriteTrial&) = delete;

    // 1000 when the writer takes the object, else its status, with the reason the writer noted
    // (empty when it noted none). Each B-rep is converted on its own, as the writers convert
    // them; the instances share one converter, so that an assembly placed many times is
    // converted once, as the writers do, and each B-rep with faces an instance places is tried
    // once, where it stands.
    long Brep(const IwBrep* brep, CvStdString& reason) const;
    long Instance(const IwAssemblyInstance* instance, CvStdString& reason);

private:
    // Writes with write into a scratch creator of the format.
    template <class Write> long Run(Write&& write, CvStdString& reason) const;

    SxFormat m_format;
    double m_tolerance;
    unsigned m_satVersion;
    CvNlibStack m_workspace;
    CvTSLibToNlibObject m_instances;
    // The B-reps placed by instances that the writer took.
    std::set<const IwBrep*> m_placedBreps;
};
