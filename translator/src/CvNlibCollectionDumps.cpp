/*
 * Writes a text dump of a solid's faces and of attributed objects to standard output, returning
 * 1000 on success and otherwise the first other status met. The solid dump descends from a face to
 * its surface type, loops, edge uses, edges and vertices by following the indices kept in the
 * store. Output already written before a failure stays written. The solid part builds its lines in
 * DumpLine, while the object part also writes to std::cout directly, so there the order of
 * statements decides the layout.
 */
#include "CvNlibCollectionDumps.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibObjectAttributes.h"
#include "CvStdString.h"

#include <iostream>
#include <locale>
#include <sstream>

namespace {

// One line of the dump, formatted in the classic locale and written with its line break and a
// flush when it goes.
class DumpLine {
public:
    // The classic locale keeps a global locale from changing the numbers, so 1234.5 is never
    // printed with a decimal comma or digit grouping.
    DumpLine() { m_text.imbue(std::locale::classic()); }
    DumpLine(const DumpLine&) = delete;
    DumpLine& operator=(const DumpLine&) = delete;
    // A temporary DumpLine ends with its statement and so prints at once, while a named one prints
    // at the end of its scope, early returns included.
    ~DumpLine() { std::cout << m_text.str() << std::endl; }

    template <class T> DumpLine& operator<<(const T& value) {
        m_text << value;
        return *this;
    }
    DumpLine& operator<<(const point& p) {
        m_text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
        return *this;
    }

private:
    std::ostringstream m_text;
};

} // namespace

long DumpFaces(const CvNlibSolidComponents& store) {
    for (unsigned face = 0; face < store.GetNumberFaces(); ++face) {
        const long status = DumpFace(store, face);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long DumpFace(const CvNlibSolidComponents& store, unsigned face) {
    const CvNlibSolidFace& f = *store.GetFace(face);
    {
        // The inner block ends the heading line before the tolerance line is written. A return
        // with 1002 still prints the heading with the names gathered so far.
        DumpLine line;
        line << "Face #" << face;
        for (const CvNlibAttribute* a = f.m_attributes; a; a = a->GetNextAttribute()) {
            if (a->GetType() != CvNlibNameProperty::kType)
                continue;
            const CvStdString& name = static_cast<const CvNlibNameProperty*>(a)->GetName();
            if (name.IsOkay() != 1000)
                return 1002;
            line << " (" << name.c_str() << ")";
        }
    }
    DumpLine() << "    face tolerance = " << f.m_tolerance;
    if (f.m_firstLoopIsOuter)
        DumpLine() << "    first loop is outer loop";
    long status = DumpSurfaceType(store, face);
    for (unsigned i = 0; i < f.m_loops.size() && status == 1000; ++i)
        status = DumpLoop(store, f.m_loops[i]);
    return status;
}

long DumpSurfaceType(const CvNlibSolidComponents& store, unsigned face) {
    CvStdString text;
    const long status = store.GetFace(face)->m_surface->GetTypeString(text);
    if (status == 1000)
        DumpLine() << "    " << text.c_str();
    return status;
}

long DumpLoop(const CvNlibSolidComponents& store, unsigned loop) {
    DumpLine() << "    Loop";
    long status = 1000;
    for (unsigned i = 0; i < store.GetLoop(loop)->size() && status == 1000; ++i)
        status = DumpEdgeUse(store, loop, i);
    return status;
}

long DumpEdgeUse(const CvNlibSolidComponents& store, unsigned loop, unsigned position) {
    const CvNlibSolidEdgeUse& use = *(*store.GetLoop(loop))[position];
    DumpLine() << "        Edgeuse orientation " << (use.m_forward ? "forward" : "reversed");
    // m_index counts edges or vertices depending on m_isEdge. Level 2 gives a bare vertex the same
    // eight-space indent as an edge.
    return use.m_isEdge ? DumpEdge(store, use.m_index) : DumpVertex(store, use.m_index, 2);
}

long DumpEdge(const CvNlibSolidComponents& store, unsigned edge) {
    const CvNlibSolidEdge& e = store.GetEdge(edge);
    if (!e.curve)
        return 1001;
    // Type and end points are fetched before anything is printed, so an edge that fails here
    // leaves no partial output.
    CvStdString text;
    point start{};
    point end{};
    long status = e.curve->GetTypeString(text);
    if (status == 1000)
        status = e.curve->GetEndPoints(start, end);
    if (status != 1000)
        return status;
    DumpLine() << "        Edge " << edge << " (" << text.c_str() << ")";
    DumpLine() << "             "
               << " " << start << "==> " << end;
    // The vertices follow the edge's own direction, even when the use that led here is reversed.
    status = DumpVertex(store, e.startVertex, 3);
    return status == 1000 ? DumpVertex(store, e.endVertex, 3) : status;
}

long DumpVertex(const CvNlibSolidComponents& store, unsigned vertex, unsigned level) {
    DumpLine line;
    for (unsigned i = 0; i < level; ++i)
        line << "    ";
    line << "Vertex " << vertex << " " << store.GetVertex(vertex);
    return 1000;
}

void PrintIndent(unsigned depth) {
    for (unsigned i = 0; i < depth; ++i)
        std::cout << "  ";
}

long DumpObject(const CvNlibObject* object, unsigned level) {
    if (object->GetMajorType() == CvNlibMajorAssemblyInstance)
        return DumpAssemblyInstance(static_cast<const CvNlibAssemblyInstance&>(*object), level);
    PrintIndent(level);
    // The line is left open; DumpObjectAttributes adds the id's name, if there is one, and ends it
    // with a colon.
    std::cout << "Object";
    return DumpObjectAttributes(level, object->GetFirstAttribute());
}

long DumpObjectAttributes(unsigned level, const CvNlibAttribute* chain) {
    if (const auto* property = FindAttribute<CvNlibIdProperty>(chain);
        property && property->GetId()) {
        const CvStdString name = property->GetId()->GetName();
        if (name.IsOkay() != 1000)
            return 1002;
        std::cout << " " << name.c_str();
    }
    std::cout << ":" << std::endl;
    if (const auto* property = FindAttribute<CvNlibNameProperty>(chain)) {
        const CvStdString& name = property->GetName();
        if (name.IsOkay() != 1000)
            return 1002;
        PrintIndent(level);
        std::cout << "::" << name.c_str() << std::endl;
    }
    if (const auto* color = FindAttribute<CvNlibColor>(chain)) {
        PrintIndent(level);
        // The indent is already in std::cout, and the DumpLine's text follows it when this
        // statement ends.
        DumpLine() << "::Color (" << color->GetRed() << ", " << color->GetGreen() << ", "
                   << color->GetBlue() << ")";
    }
    return 1000;
}
