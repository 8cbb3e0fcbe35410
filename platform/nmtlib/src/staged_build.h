#pragma once

// IwStagedBuild: new topology for a B-rep is built in a B-rep of its own, so that a failure on
// the way leaves the target as it was: the build is deleted with everything made in it. Only
// once the target has room for it all (Reserve) does the caller hand over geometry and attributes
// and move the build in (Commit).

class IwBrep;

class IwStagedBuild {
public:
    explicit IwStagedBuild(IwBrep& target);
    IwStagedBuild(const IwStagedBuild&) = delete;
    IwStagedBuild& operator=(const IwStagedBuild&) = delete;
    ~IwStagedBuild();

    // The B-rep to build in, with its infinite region; null when it could not be allocated.
    IwBrep* Get() const { return m_pBuild; }
    // Makes room in the target for the build; 1002 when it cannot.
    long Reserve();
    // Moves the build into the target; it cannot fail after Reserve.
    void Commit();

private:
    IwBrep& m_target;
    IwBrep* m_pBuild = nullptr;
};
