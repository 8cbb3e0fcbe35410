#pragma once

// The perpendicular feet of points on a surface, as the kit's own operations ask for them.

#include "IwExtent.h"
#include "IwSolution.h"
#include "cylinder_patch.h"

#include <vector>

class IwSurface;

namespace nmtlib {

// The feet of points on one surface over one domain. The grid of surface points that seeds each
// search is evaluated on first use and serves every point asked after, so a caller asking for
// many points of the same surface (a curve dropped into its parameter space) pays for it once.
// The surface must not change while the grid is in use.
class FootGrid {
public:
    FootGrid(const IwSurface& surface, const IwExtent2d& domain)
        : m_surface(surface), m_domain(domain) {}

    // The feet of point, nearest first, as IwSurface::GlobalPointSolve finds them.
    long Feet(const IwVector3d& point, double tolerance, std::vector<IwSurfaceSolution>& feet);
    // The nearest foot of point; found is false when there is none. On a cylinder wall the
    // nearest point in closed form is the answer when it lies within the domain. Else start, when
    // given, is where a nearby point had its foot (the previous point along a curve): when the
    // search from there ends within kNearEnough × tolerance of the point, that foot is the answer
    // and the grid is not consulted. A search from start held at a seam bound goes on from the
    // other bound too, and the nearer foot is kept: the foot may lie just across the seam, where
    // the held one still passes within tolerance (near a pole). A foot from the grid farther than
    // tolerance is sought again from a finer grid (m_fine).
    long Nearest(const IwVector3d& point, double tolerance, const IwVector2d* start, bool& found,
                 IwSurfaceSolution& foot);

    // The share of the tolerance within which a foot stands for the nearest one: the nearest
    // foot is no farther from the point, so the two lie within the tolerance of each other.
    static constexpr double kNearEnough = 0.5;

    enum class Answer { Unknown, Yes, No };
    // Whether the finer grid found a nearer foot for the first point it was asked about: what
    // Nearest leaves behind that changes its later answers. A drop recalled instead of made
    // sets it as the drop left it.
    Answer FineAnswer() const { return m_fineFindsMore; }
    void SetFineAnswer(Answer answer) { m_fineFindsMore = answer; }

    // Forgets the grids kept from earlier fills, which a grid of the same surface, domain and
    // sampling takes instead of evaluating its points.
    static void ForgetKeptGrids();

private:
    long Build();
    // Whether the surface is one parallelogram over the domain (degree 1 both ways, not
    // rational, no knot inside, opposite sides equal): then the distance is convex, every point
    // has one foot, and its projection onto the parallelogram's plane seeds the search alone.
    // Else whether it is a cylinder wall. Read once.
    long ReadShape();
    // The projection of target onto the parallelogram's plane, kept on the parallelogram;
    // whether it fell inside, where it is the foot itself.
    bool Project(const IwVector3d& target, IwSurfaceSolution& projected) const;
    // The foot of target where the surface is a parallelogram and the projection falls inside;
    // projected says whether it was found so.
    long ProjectedFoot(const IwVector3d& target, bool& projected, IwSurfaceSolution& foot);
    // Surface points on a grid of parameter points, us by vs, points[i * vs.size() + j]. A row
    // (fixed u) or column (fixed v) whose points all coincide lies on a collapsed side (a pole):
    // there the one point of the surface neighbours every point of the next row or column.
    struct Grid {
        std::vector<double> us;
        std::vector<double> vs;
        std::vector<IwVector3d> points;
        std::vector<char> collapsedRows;
        std::vector<char> collapsedColumns;
    };
    // The points of grid sampled perSpan times in each knot span, at least minimum times in
    // each direction, unless made before.
    long Fill(Grid& grid, unsigned perSpan, unsigned minimum);
    // Marks the rows and columns of grid whose points coincide.
    static void MarkCollapsedLines(Grid& grid);
    // Points of grid nearer to target than their eight neighbours, nearest first, at most 32;
    // the projection for a parallelogram. A point of a collapsed row or column must also be no
    // farther than every point of the rows or columns beside it: else the surface falls towards
    // the target away from the pole, and the pole's copies (one per grid line through it) would
    // each seed a search that the nearer grid point already seeds.
    long Seeds(const Grid& grid, const IwVector3d& target, std::vector<IwSurfaceSolution>& seeds);
    // uv moved to the other bound of each closed direction on whose bound it lies; false when it
    // lies on none.
    bool AcrossSeams(const IwVector2d& uv, IwVector2d& across);

    const IwSurface& m_surface;
    IwExtent2d m_domain;
    bool m_built = false;
    bool m_shapeRead = false;
    bool m_parallelogram = false;
    bool m_cylindrical = false;
    bool m_periodsRead = false;
    double m_periods[2] = {0.0, 0.0};
    CylinderPatch m_cylinder;
    IwVector3d m_corner; // at the domain's minimum, with the sides along u and v from there
    IwVector3d m_sideU;
    IwVector3d m_sideV;
    Grid m_grid;
    // A finer grid, made only for a point whose search from the first ends farther than the
    // tolerance: on a much folded surface the first grid may hold no point near its true foot.
    Grid m_fine;
    Answer m_fineFindsMore = Answer::Unknown;
    std::vector<double> m_squared;       // scratch of Seeds: the grid points' squared distances
    std::vector<double> m_besideRows;    // scratch of Seeds: the least of the rows beside each
    std::vector<double> m_besideColumns; // collapsed row, and of the columns beside each column
};

// The closed directions of surface over domain: period[k] (0 u, 1 v) receives the domain's
// length in a direction in which the surface is closed (IwSurface::IsClosed), else 0. Read once
// within a SharedFootGrid scope of the surface and domain.
void ClosedPeriods(const IwSurface& surface, const IwExtent2d& domain, double period[2]);

// A side of a domain along which the surface collapses to a point (IwSurface::IsSingularity at
// the side's middle): that middle, the direction that collapses there, and the point.
struct CollapsedSide {
    IwVector2d uv;
    IwSurfParamType direction;
    IwVector3d point;
};

// The collapsed sides of surface over domain at tolerance. Read once within a SharedFootGrid
// scope of the surface and domain for the tolerance asked last.
long CollapsedSides(const IwSurface& surface, const IwExtent2d& domain, double tolerance,
                    std::vector<CollapsedSide>& sides);

// While alive, the point solves and curve drops on this thread onto surface over domain
// (IwSurface::GlobalPointSolve, IwSurface::DropCurve) share one seeding grid and one reading of
// the closed directions: for operations that ask many of them of one surface that does not
// change meanwhile (the uses of a face). Scopes nest; one opened inside a scope of the same
// surface and domain joins it.
class SharedFootGrid {
public:
    SharedFootGrid(const IwSurface& surface, const IwExtent2d& domain);
    ~SharedFootGrid();
    SharedFootGrid(const SharedFootGrid&) = delete;
    SharedFootGrid& operator=(const SharedFootGrid&) = delete;

    // The innermost scope of surface over domain, or null.
    static SharedFootGrid* For(const IwSurface& surface, const IwExtent2d& domain);

    FootGrid& Grid() { return m_joined ? m_joined->Grid() : m_grid; }
    // The closed directions as ClosedPeriods reads them, read once.
    void Periods(double period[2]);
    // The collapsed sides as CollapsedSides reads them, read once for each tolerance in turn.
    long Sides(double tolerance, std::vector<CollapsedSide>& sides);

private:
    const IwSurface& m_surface;
    IwExtent2d m_domain;
    FootGrid m_grid;
    bool m_periodsRead = false;
    double m_periods[2] = {0.0, 0.0};
    bool m_sidesRead = false;
    double m_sidesTolerance = 0.0;
    std::vector<CollapsedSide> m_sides;
    SharedFootGrid* m_joined; // the scope of the same surface and domain this one joined
    SharedFootGrid* m_outer;
};

// The nearest foot of point on surface over domain (IwSurface::GlobalPointSolve); found is false
// when there is none.
long NearestFoot(const IwSurface& surface, const IwExtent2d& domain, const IwVector3d& point,
                 double tolerance, bool& found, IwSurfaceSolution& foot);

} // namespace nmtlib
