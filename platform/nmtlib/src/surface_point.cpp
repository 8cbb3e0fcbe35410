#include "IwBSplineSurface.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "record_numbers.h"
#include "sampling.h"
#include "surface_foot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

// The local derivative picture at a parameter point: the surface point, its distance from the
// target and its first derivatives; the second ones when curved.
struct Local {
    IwVector3d point;
    IwVector3d su;
    IwVector3d sv;
    double distance;
    bool curved = false;
    IwVector3d suu;
    IwVector3d suv;
    IwVector3d svv;
};

// Gauss-Newton steps taken before the search reads the surface's curvature too: a point off
// the surface, where the distance's own curvature slows Gauss-Newton to a crawl, then takes
// Newton steps. A point near the surface settles within these steps.
constexpr int kGaussNewtonSteps = 4;

// Refines seeds of one point into the feet of its perpendiculars.
class FootFinder {
public:
    FootFinder(const IwSurface& surface, const IwExtent2d& domain, const IwVector3d& target,
               double tolerance)
        : m_surface(surface), m_domain(domain), m_target(target),
          m_tolerance(std::max(tolerance, 1e-9 * (1.0 + target.Length()))),
          m_size(domain.GetMin().DistanceBetween(domain.GetMax())),
          m_pointFirst(dynamic_cast<const IwBSplineSurface*>(&surface) != nullptr) {}

    long Find(const std::vector<IwSurfaceSolution>& seeds,
              std::vector<IwSurfaceSolution>& feet) const {
        feet.clear();
        for (const IwSurfaceSolution& seed : seeds) {
            IwSurfaceSolution foot;
            bool isFoot = false;
            if (const long status = Refine(seed.uv, foot, isFoot); status != IW_SUCCESS)
                return status;
            if (isFoot && !Known(feet, foot))
                feet.push_back(foot);
        }
        std::stable_sort(feet.begin(), feet.end(),
                         [](const auto& a, const auto& b) { return a.distance < b.distance; });
        return IW_SUCCESS;
    }

    // The nearest of the seeds' feet, the seeds taken nearest first: the first foot inside the
    // domain within nearEnough of the target stands for the nearest (the two lie within twice
    // that of each other), and the seeds after it are not refined. A foot held at a side may lie
    // just across a seam from the nearest one, so it does not end the search. found is false
    // when no seed gives a foot.
    long Nearest(const std::vector<IwSurfaceSolution>& seeds, double nearEnough, bool& found,
                 IwSurfaceSolution& nearest) const {
        found = false;
        for (const IwSurfaceSolution& seed : seeds) {
            IwSurfaceSolution foot;
            bool isFoot = false;
            if (const long status = Refine(seed.uv, foot, isFoot); status != IW_SUCCESS)
                return status;
            if (!isFoot || (found && foot.distance >= nearest.distance))
                continue;
            found = true;
            nearest = foot;
            if (foot.distance <= nearEnough && Inside(foot.uv))
                break;
        }
        return IW_SUCCESS;
    }

    // Gauss-Newton on the distance from uv, then Newton where the surface gives its curvature,
    // kept in the domain: a parameter held at a side whose step points outward stays there while
    // the other one moves. isFoot says whether it settled on a foot.
    long Refine(IwVector2d uv, IwSurfaceSolution& foot, bool& isFoot) const {
        Local local;
        if (const long status = At(uv, false, local); status != IW_SUCCESS)
            return status;
        bool curvature = true;
        // A step that moves the surface point by less than this is rounding noise: the search
        // has settled.
        const double settled = 1e-13 * (1.0 + m_target.Length());
        for (int iteration = 0; iteration < 100; ++iteration) {
            const bool curved = curvature && iteration >= kGaussNewtonSteps;
            if (curved && !local.curved) {
                if (const long status = At(uv, true, local); status != IW_SUCCESS)
                    return status;
                curvature = local.curved;
            }
            const IwVector2d step = Step(uv, local);
            const double movement = (local.su * step.x + local.sv * step.y).Length();
            if (step.Length() <= 1e-15 * (1.0 + m_size) || movement <= settled)
                break;
            bool moved = false;
            for (double share = 1.0; share > 1e-9 && share * movement > settled; share *= 0.5) {
                const IwVector2d next = m_domain.ClampPoint2d(uv + step * share);
                if (bool nearer = true; curved && m_pointFirst) {
                    if (const long status = NoFarther(next, local.distance, nearer);
                        status != IW_SUCCESS)
                        return status;
                    if (!nearer)
                        continue;
                }
                Local trial;
                if (const long status = At(next, curved, trial); status != IW_SUCCESS)
                    return status;
                if (trial.distance <= local.distance) {
                    moved = next.x != uv.x || next.y != uv.y;
                    uv = next;
                    local = trial;
                    break;
                }
            }
            if (!moved)
                break;
        }
        foot = {uv, local.point, local.distance};
        isFoot = WithinTolerance(uv, local);
        return IW_SUCCESS;
    }

private:
    // Whether the surface point at uv lies no farther from the target than distance. A
    // B-spline's point alone is the one its evaluation with derivatives gives, bit for bit, so
    // a Newton trial that this turns down is turned down without its second derivatives (about
    // half of them are, near the foot, where rounding decides).
    long NoFarther(const IwVector2d& uv, double distance, bool& noFarther) const {
        IwVector3d point;
        const long status = m_surface.EvaluatePoint(uv, point);
        noFarther = point.DistanceBetween(m_target) <= distance;
        return status;
    }

    // The picture at uv; with curved, the second derivatives too where the surface gives them.
    long At(const IwVector2d& uv, bool curved, Local& local) const {
        if (IwVector3d out[9];
            curved && m_surface.EvaluateToTotalOrder(uv, 2, 0, 0, out) == IW_SUCCESS) {
            local = {out[0], out[3], out[1], out[0].DistanceBetween(m_target),
                     true,   out[6], out[4], out[2]};
            return IW_SUCCESS;
        }
        IwVector3d out[4];
        const long status = m_surface.Evaluate(uv, 1, 1, 0, 0, 1, out);
        local = {out[0], out[2], out[1], out[0].DistanceBetween(m_target), false, {}, {}, {}};
        return status;
    }

    IwVector2d Step(const IwVector2d& uv, const Local& local) const {
        const IwVector3d r = local.point - m_target;
        const double g = r.Dot(local.su);
        const double h = r.Dot(local.sv);
        double a = local.su.LengthSquared();
        double b = local.su.Dot(local.sv);
        double c = local.sv.LengthSquared();
        if (local.curved) {
            // Newton's Hessian of half the squared distance, where it curves upward.
            const double na = a + r.Dot(local.suu);
            const double nb = b + r.Dot(local.suv);
            const double nc = c + r.Dot(local.svv);
            if (na > 0 && nc > 0 && na * nc - nb * nb > 0) {
                a = na;
                b = nb;
                c = nc;
            }
        }
        const double damping = 1e-14 * (a + c) + 1e-300;
        const double determinant = (a + damping) * (c + damping) - b * b;
        double du = (-g * (c + damping) + h * b) / determinant;
        double dv = (-h * (a + damping) + g * b) / determinant;
        const bool holdU = Outward(uv.x, du, m_domain.GetUInterval());
        const bool holdV = Outward(uv.y, dv, m_domain.GetVInterval());
        if (holdU || holdV) {
            du = holdU ? 0.0 : -g / (a + damping);
            dv = holdV ? 0.0 : -h / (c + damping);
        }
        return {du, dv};
    }

    static bool Outward(double value, double step, const IwExtent1d& range) {
        return (value <= range.GetMin() && step < 0) || (value >= range.GetMax() && step > 0);
    }

    // A foot: along each parameter the perpendicular's foot lies here, or beyond a side by at
    // most the tolerance (measured in model space).
    bool WithinTolerance(const IwVector2d& uv, const Local& local) const {
        const IwVector3d r = local.point - m_target;
        return Settled(uv.x, r.Dot(local.su), local.su.Length(), m_domain.GetUInterval()) &&
               Settled(uv.y, r.Dot(local.sv), local.sv.Length(), m_domain.GetVInterval());
    }

    bool Settled(double value, double slope, double speed, const IwExtent1d& range) const {
        if (!(speed > 0))
            return true;
        // How far, in model space, the foot lies in the direction of decreasing distance.
        const double ahead = -slope / speed;
        if (value <= range.GetMin() && ahead < 0)
            return -ahead <= m_tolerance;
        if (value >= range.GetMax() && ahead > 0)
            return ahead <= m_tolerance;
        return std::abs(ahead) <= m_tolerance;
    }

    bool Inside(const IwVector2d& uv) const {
        return m_domain.GetMin().x < uv.x && uv.x < m_domain.GetMax().x &&
               m_domain.GetMin().y < uv.y && uv.y < m_domain.GetMax().y;
    }

    bool Known(const std::vector<IwSurfaceSolution>& feet, const IwSurfaceSolution& foot) const {
        return std::any_of(feet.begin(), feet.end(), [&](const IwSurfaceSolution& other) {
            return other.uv.DistanceBetween(foot.uv) <= 1e-9 * (1.0 + m_size);
        });
    }

    const IwSurface& m_surface;
    const IwExtent2d& m_domain;
    const IwVector3d& m_target;
    double m_tolerance; // at least a rounding margin
    double m_size;      // the domain's diagonal
    bool m_pointFirst;  // a Newton trial's point is tested before its derivatives are asked
};

} // namespace

long nmtlib::FootGrid::ReadShape() {
    if (m_shapeRead)
        return IW_SUCCESS;
    if (m_surface.GetDegree(IW_SP_U) != 1 || m_surface.GetDegree(IW_SP_V) != 1 ||
        m_surface.IsRational()) {
        m_cylindrical = m_cylinder.Read(m_surface);
        m_shapeRead = true;
        return IW_SUCCESS;
    }
    std::vector<double> uBreaks;
    std::vector<double> vBreaks;
    if (const long status = DomainBreaks(m_surface, m_domain, uBreaks, vBreaks);
        status != IW_SUCCESS)
        return status;
    if (uBreaks.size() != 2 || vBreaks.size() != 2) {
        m_shapeRead = true;
        return IW_SUCCESS;
    }
    IwVector3d corners[4];
    for (int k = 0; k < 4; ++k)
        if (const long status =
                m_surface.EvaluatePoint(m_domain.Evaluate(k & 1, k >> 1), corners[k]);
            status != IW_SUCCESS)
            return status;
    m_corner = corners[0];
    m_sideU = corners[1] - corners[0];
    m_sideV = corners[2] - corners[0];
    const double size = m_sideU.Length() + m_sideV.Length();
    const double area = m_sideU.Cross(m_sideV).Length();
    m_parallelogram =
        (corners[3] - corners[2] - m_sideU).Length() <= 1e-12 * (1.0 + size + m_corner.Length()) &&
        area > 1e-9 * size * size;
    m_shapeRead = true;
    return IW_SUCCESS;
}

long nmtlib::FootGrid::Build() {
    if (m_built)
        return IW_SUCCESS;
    if (const long status = ReadShape(); status != IW_SUCCESS)
        return status;
    if (!m_parallelogram)
        if (const long status = Fill(m_grid, 4, 16); status != IW_SUCCESS)
            return status;
    m_built = true;
    return IW_SUCCESS;
}

namespace {

// The grids made lately, each with the numbers of its surface, domain and sampling: a surface
// whose curves are dropped one at a time, each drop with a grid of its own, has it made once.
struct KeptGrid {
    std::vector<double> key;
    std::vector<double> us;
    std::vector<double> vs;
    std::vector<IwVector3d> points;
};

constexpr std::size_t kKeptGrids = 8;

std::deque<KeptGrid>& KeptGrids() {
    thread_local std::deque<KeptGrid> kept;
    return kept;
}

} // namespace

void nmtlib::FootGrid::ForgetKeptGrids() {
    KeptGrids().clear();
}

long nmtlib::FootGrid::Fill(Grid& grid, unsigned perSpan, unsigned minimum) {
    if (!grid.points.empty())
        return IW_SUCCESS;
    std::vector<double> key;
    const bool recallable = AppendSurfaceNumbers(m_surface, key);
    if (recallable) {
        key.insert(key.end(), {m_domain.GetMin().x, m_domain.GetMin().y, m_domain.GetMax().x,
                               m_domain.GetMax().y, double(perSpan), double(minimum)});
        for (const KeptGrid& kept : KeptGrids())
            if (SameNumbers(kept.key, key)) {
                grid.us = kept.us;
                grid.vs = kept.vs;
                grid.points = kept.points;
                MarkCollapsedLines(grid);
                return IW_SUCCESS;
            }
    }
    if (const long status = SurfaceGrid(m_surface, m_domain, perSpan, minimum, grid.us, grid.vs);
        status != IW_SUCCESS)
        return status;
    if (const long status = SurfaceGridPoints(m_surface, grid.us, grid.vs, grid.points);
        status != IW_SUCCESS)
        return status;
    if (recallable) {
        std::deque<KeptGrid>& kept = KeptGrids();
        if (kept.size() == kKeptGrids)
            kept.pop_front();
        kept.push_back({std::move(key), grid.us, grid.vs, grid.points});
    }
    MarkCollapsedLines(grid);
    return IW_SUCCESS;
}

void nmtlib::FootGrid::MarkCollapsedLines(Grid& grid) {
    const std::size_t rows = grid.us.size();
    const std::size_t columns = grid.vs.size();
    auto at = [&](std::size_t i, std::size_t j) -> const IwVector3d& {
        return grid.points[i * columns + j];
    };
    auto coincide = [](const IwVector3d& a, const IwVector3d& b) {
        return a.DistanceBetween(b) <= 1e-12 * (1.0 + a.Length());
    };
    grid.collapsedRows.assign(rows, columns > 1);
    grid.collapsedColumns.assign(columns, rows > 1);
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 1; j < columns && grid.collapsedRows[i]; ++j)
            grid.collapsedRows[i] = coincide(at(i, 0), at(i, j));
    for (std::size_t j = 0; j < columns; ++j)
        for (std::size_t i = 1; i < rows && grid.collapsedColumns[j]; ++i)
            grid.collapsedColumns[j] = coincide(at(0, j), at(i, j));
}

bool nmtlib::FootGrid::Project(const IwVector3d& target, IwSurfaceSolution& projected) const {
    // The least-squares coordinates of target along the sides, kept on the parallelogram.
    const IwVector3d r = target - m_corner;
    const double a = m_sideU.Dot(m_sideU);
    const double b = m_sideU.Dot(m_sideV);
    const double c = m_sideV.Dot(m_sideV);
    const double g = m_sideU.Dot(r);
    const double h = m_sideV.Dot(r);
    const double determinant = a * c - b * b;
    const double su = (c * g - b * h) / determinant;
    const double sv = (a * h - b * g) / determinant;
    const double fu = std::clamp(su, 0.0, 1.0);
    const double fv = std::clamp(sv, 0.0, 1.0);
    const IwVector3d point = m_corner + m_sideU * fu + m_sideV * fv;
    projected = {m_domain.Evaluate(fu, fv), point, point.DistanceBetween(target)};
    return fu == su && fv == sv;
}

long nmtlib::FootGrid::ProjectedFoot(const IwVector3d& target, bool& projected,
                                     IwSurfaceSolution& foot) {
    const long status = ReadShape();
    projected = status == IW_SUCCESS && m_parallelogram && Project(target, foot);
    return status;
}

long nmtlib::FootGrid::Seeds(const Grid& grid, const IwVector3d& target,
                             std::vector<IwSurfaceSolution>& seeds) {
    if (const long status = Build(); status != IW_SUCCESS)
        return status;
    seeds.clear();
    if (m_parallelogram) {
        seeds.push_back(IwSurfaceSolution{});
        Project(target, seeds.back());
        return IW_SUCCESS;
    }
    const std::size_t rows = grid.us.size();
    const std::size_t columns = grid.vs.size();
    // Squared distances order the grid points as the distances do, without a root each.
    m_squared.resize(grid.points.size());
    for (std::size_t k = 0; k < grid.points.size(); ++k)
        m_squared[k] = (grid.points[k] - target).LengthSquared();
    // The least squared distance of the rows beside each collapsed row, and of the columns
    // beside each collapsed column.
    const double far = std::numeric_limits<double>::infinity();
    m_besideRows.assign(rows, far);
    m_besideColumns.assign(columns, far);
    for (std::size_t i = 0; i < rows; ++i)
        if (grid.collapsedRows[i])
            for (const std::size_t a : {i - 1, i + 1})
                for (std::size_t j = 0; a < rows && j < columns; ++j)
                    m_besideRows[i] = std::min(m_besideRows[i], m_squared[a * columns + j]);
    for (std::size_t j = 0; j < columns; ++j)
        if (grid.collapsedColumns[j])
            for (const std::size_t b : {j - 1, j + 1})
                for (std::size_t i = 0; b < columns && i < rows; ++i)
                    m_besideColumns[j] = std::min(m_besideColumns[j], m_squared[i * columns + b]);
    // Whether a point no higher than those beside it in its row is no higher than its
    // neighbours in the rows beside it either, nor than the lines beside a collapsed one.
    auto lowest = [&](std::size_t i, std::size_t j) {
        const double here = m_squared[i * columns + j];
        if (m_besideRows[i] < here || m_besideColumns[j] < here)
            return false;
        const std::size_t first = j ? j - 1 : 0;
        const std::size_t last = std::min(j + 1, columns - 1);
        for (const std::size_t a : {i - 1, i + 1})
            for (std::size_t b = first; a < rows && b <= last; ++b)
                if (m_squared[a * columns + b] < here)
                    return false;
        return true;
    };
    auto seedAt = [&](std::size_t i, std::size_t j) {
        if (lowest(i, j))
            seeds.push_back({IwVector2d(grid.us[i], grid.vs[j]), grid.points[i * columns + j],
                             std::sqrt(m_squared[i * columns + j])});
    };
    // Most points have a lower one beside them in their row; only the others are compared with
    // the rest of their neighbourhood. The ends of a row have one neighbour in it.
    for (std::size_t i = 0; i < rows && columns > 0; ++i) {
        const double* row = &m_squared[i * columns];
        if (columns == 1 || !(row[1] < row[0]))
            seedAt(i, 0);
        for (std::size_t j = 1; j + 1 < columns; ++j)
            if (!(row[j - 1] < row[j]) && !(row[j + 1] < row[j]))
                seedAt(i, j);
        if (columns > 1 && !(row[columns - 2] < row[columns - 1]))
            seedAt(i, columns - 1);
    }
    std::stable_sort(seeds.begin(), seeds.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });
    if (seeds.size() > 32)
        seeds.resize(32);
    return IW_SUCCESS;
}

long nmtlib::FootGrid::Feet(const IwVector3d& point, double tolerance,
                            std::vector<IwSurfaceSolution>& feet) {
    bool projected = false;
    IwSurfaceSolution foot;
    if (const long status = ProjectedFoot(point, projected, foot); status != IW_SUCCESS)
        return status;
    if (projected) {
        feet.assign(1, foot);
        return IW_SUCCESS;
    }
    std::vector<IwSurfaceSolution> seeds;
    if (const long status = Seeds(m_grid, point, seeds); status != IW_SUCCESS)
        return status;
    return FootFinder(m_surface, m_domain, point, tolerance).Find(seeds, feet);
}

long nmtlib::FootGrid::Nearest(const IwVector3d& point, double tolerance, const IwVector2d* start,
                               bool& found, IwSurfaceSolution& foot) {
    if (const long status = ProjectedFoot(point, found, foot); status != IW_SUCCESS || found)
        return status;
    const FootFinder finder(m_surface, m_domain, point, tolerance);
    if (IwVector2d closest; m_cylindrical && m_cylinder.Nearest(point, m_domain, closest)) {
        // Within the domain the nearest point of the cylinder is the nearest foot.
        IwVector3d onSurface;
        if (const long status = m_surface.EvaluatePoint(closest, onSurface); status != IW_SUCCESS)
            return status;
        found = true;
        foot = {closest, onSurface, onSurface.DistanceBetween(point)};
        return IW_SUCCESS;
    }
    if (start) {
        bool isFoot = false;
        IwSurfaceSolution near;
        if (const long status = finder.Refine(*start, near, isFoot); status != IW_SUCCESS)
            return status;
        // Held at a seam bound, the search goes on from the other bound; the foot found there
        // is taken only when clearly nearer, so that a point on the seam keeps the side it was
        // sought from.
        if (IwVector2d across; AcrossSeams(near.uv, across)) {
            bool isOther = false;
            IwSurfaceSolution other;
            if (const long status = finder.Refine(across, other, isOther); status != IW_SUCCESS)
                return status;
            if (isOther && other.distance + 0.01 * tolerance < near.distance) {
                near = other;
                isFoot = true;
            }
        }
        if (isFoot && near.distance <= kNearEnough * tolerance) {
            found = true;
            foot = near;
            return IW_SUCCESS;
        }
    }
    std::vector<IwSurfaceSolution> seeds;
    if (const long status = Seeds(m_grid, point, seeds); status != IW_SUCCESS)
        return status;
    if (const long status = finder.Nearest(seeds, kNearEnough * tolerance, found, foot);
        status != IW_SUCCESS || m_parallelogram || (found && foot.distance <= tolerance))
        return status;
    // No foot within the tolerance: the point lies off the surface, or the grid missed the
    // valley its foot lies in. The finer grid tells, and the nearer of the two feet is kept. A
    // surface on which the finer grid finds no nearer foot the first time it is asked is taken
    // for one the grid sees whole: its later points off it are not sought again.
    if (m_fineFindsMore == Answer::No)
        return IW_SUCCESS;
    bool again = false;
    IwSurfaceSolution other;
    long status = Fill(m_fine, 16, 64);
    if (status == IW_SUCCESS)
        status = Seeds(m_fine, point, seeds);
    if (status == IW_SUCCESS)
        status = finder.Nearest(seeds, kNearEnough * tolerance, again, other);
    const bool nearer = again && (!found || other.distance + tolerance < foot.distance);
    if (status == IW_SUCCESS && m_fineFindsMore == Answer::Unknown)
        m_fineFindsMore = nearer ? Answer::Yes : Answer::No;
    if (status == IW_SUCCESS && nearer) {
        found = true;
        foot = other;
    }
    return status;
}

bool nmtlib::FootGrid::AcrossSeams(const IwVector2d& uv, IwVector2d& across) {
    const bool onBound = m_domain.GetMin().x == uv.x || m_domain.GetMax().x == uv.x ||
                         m_domain.GetMin().y == uv.y || m_domain.GetMax().y == uv.y;
    if (!onBound)
        return false;
    if (!m_periodsRead)
        ClosedPeriods(m_surface, m_domain, m_periods);
    m_periodsRead = true;
    across = uv;
    bool moved = false;
    for (int k = 0; k < 2; ++k) {
        const IwExtent1d range = k == 0 ? m_domain.GetUInterval() : m_domain.GetVInterval();
        double& value = k == 0 ? across.x : across.y;
        if (m_periods[k] <= 0.0 || (value != range.GetMin() && value != range.GetMax()))
            continue;
        value = value == range.GetMin() ? range.GetMax() : range.GetMin();
        moved = true;
    }
    return moved;
}

long IwSurface::GlobalPointSolve(const IwExtent2d& domain, IwSolverOperationType operation,
                                 const IwVector3d& point, double tolerance,
                                 const double* maxDistance, IwSolutionRequest request,
                                 IwTA<IwSurfaceSolution>& solutions) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::GlobalPointSolve");
        injected != IW_SUCCESS)
        return injected;
    if (operation != IW_SO_PERPENDICULAR_FEET || !(tolerance >= 0) || domain.IsEmpty())
        return IW_ERR_GENERAL;
    std::vector<IwSurfaceSolution> feet;
    nmtlib::FootGrid own(*this, domain);
    nmtlib::SharedFootGrid* shared = nmtlib::SharedFootGrid::For(*this, domain);
    nmtlib::FootGrid& grid = shared ? shared->Grid() : own;
    if (request == IW_SR_NEAREST) {
        bool found = false;
        IwSurfaceSolution nearest;
        if (const long status = grid.Nearest(point, tolerance, nullptr, found, nearest);
            status != IW_SUCCESS)
            return status;
        if (found)
            feet.push_back(nearest);
    } else if (const long status = grid.Feet(point, tolerance, feet); status != IW_SUCCESS) {
        return status;
    }
    IwTA<IwSurfaceSolution> result;
    for (const IwSurfaceSolution& foot : feet) {
        if (maxDistance && foot.distance > *maxDistance)
            continue;
        if (const long status = result.Add(foot); status != IW_SUCCESS)
            return status;
        if (request == IW_SR_NEAREST)
            break;
    }
    solutions = std::move(result);
    return IW_SUCCESS;
}
