#pragma once

// IwShell: a connected set of uses in one region. A face-use shell holds face uses (both uses
// of a sheet's faces, or one side of a solid's boundary), a wire shell the two uses of each of
// its wire edges, a vertex shell one free-standing vertex.

#include "IwTopology.h"

class IwEdgeuse;
class IwFaceuse;
class IwRegion;
class IwVertex;

// The kinds of shell; a B-rep data shell record gives IW_FACEUSE_SHELL.
enum IwShellType { IW_FACEUSE_SHELL = 1, IW_WIRE_SHELL = 2, IW_VERTEX_SHELL = 3 };

class IwShell : public IwOwningTopology {
public:
    explicit IwShell(IwShellType type) : m_type(type) {}
    IwShell(const IwShell&) = delete;

    IwType GetType() const override { return IW_SHELL_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_SHELL_TYPE || IwOwningTopology::IsKindOf(type);
    }

    IwRegion* GetRegion() const;
    IwShellType GetShellType() const { return m_type; }
    bool IsFaceuseShell() const { return m_type == IW_FACEUSE_SHELL; }
    bool IsWireShell() const { return m_type == IW_WIRE_SHELL; }
    bool IsVertexShell() const { return m_type == IW_VERTEX_SHELL; }

    // Append the shell's face uses (of a face-use shell) or edge uses (of a wire shell), in
    // order; 1002 when the array cannot grow.
    long GetFaceuses(IwTA<IwFaceuse*>& faceuses) const;
    long GetEdgeuses(IwTA<IwEdgeuse*>& edgeuses) const;
    // The vertex of a vertex shell; null for other shells.
    IwVertex* GetVertex() const { return m_pVertex; }

protected:
    bool CanOwn(const IwTopology& child) const override;

private:
    friend class IwTopologyEditor;

    IwShellType m_type;
    IwVertex* m_pVertex = nullptr;
};
