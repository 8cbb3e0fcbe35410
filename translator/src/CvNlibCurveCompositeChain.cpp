#include "CvNlibCurveComposite.h"

#include "CvNlibCurveConics.h"
#include "CvNlibCurveShared.h"
#include "CvNlibSurface.h"
#include "CvPointFunctions.h"

#include "iwos_ErrorMessage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Ends closer than this count as meeting.
constexpr double kJoined = 1e-12;
// Ends of parameter-space curves that agree but for whole periods of their surface, to within
// this share of the larger period, meet across the surface's seam.
constexpr double kAcrossSeam = 1e-6;

// d less the whole periods in it; d itself where there is no period.
double LessWholePeriods(double d, double period) {
    return period > 0.0 ? d - period * std::round(d / period) : d;
}

// How far apart two ends lie along the chain. In the parameters of a surface that closes, ends
// that meet across its seam lie only what is left over of the periods apart; any other ends lie
// as far apart as they are.
struct EndGap {
    double periodU = 0.0;
    double periodV = 0.0;

    double operator()(const point& a, const point& b) const {
        const double plain = Distance(a, b);
        const double largest = std::max(periodU, periodV);
        if (largest == 0.0)
            return plain;
        const double across = std::hypot(LessWholePeriods(a.x - b.x, periodU),
                                         LessWholePeriods(a.y - b.y, periodV), a.z - b.z);
        return across <= kAcrossSeam * largest ? across : plain;
    }
};

// The end points of every member, kept up to date as members are reversed.
struct ChainEnds {
    std::vector<point> starts;
    std::vector<point> ends;

    long Read(const CvNlibCurve* const* first, const CvNlibCurve* const* last) {
        for (; first != last; ++first) {
            point s{};
            point e{};
            const long status = (*first)->GetEndPoints(s, e);
            if (status != 1000)
                return status;
            starts.push_back(s);
            ends.push_back(e);
        }
        return 1000;
    }

    // Whether every member, the first after the last included, starts where the one before it
    // ends.
    bool Joined() const {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (Distance(ends[i == 0 ? ends.size() - 1 : i - 1], starts[i]) > kJoined)
                return false;
        }
        return true;
    }
};

} // namespace

long CvNlibCompositeCurve::ShouldReverseBeforeAdding(const point& start, const point& end,
                                                     bool& asGiven) {
    asGiven = true;
    if (m_members.size() == 0)
        return 1000;
    point S{};
    point E{};
    long status = GetEndPoints(S, E);
    if (status != 1000)
        return status;
    const double d1 = Distance(E, start);
    const double d2 = Distance(E, end);
    if (m_members.size() > 1) {
        asGiven = !(d1 > d2);
        return 1000;
    }
    const double d3 = Distance(S, start);
    const double d4 = Distance(S, end);
    if (d1 < d2 && d1 < d3 && d1 < d4)
        return 1000;
    if (d2 < d1 && d2 < d3 && d2 < d4) {
        asGiven = false;
        return 1000;
    }
    // The new curve meets the single member's start: the member turns round to lead to it.
    status = ReverseMember(0);
    if (status != 1000)
        return status;
    asGiven = !(d3 > d4);
    return 1000;
}

long CvNlibCompositeCurve::FixupOrientations(const CvNlibSurface* surface) {
    cv_assert(m_members.size() > 0, kCurveSourceFile, __LINE__);
    const unsigned last = m_members.size() - 1;
    if (last == 0)
        return 1000;
    ChainEnds chain;
    long status = chain.Read(Begin(), End());
    if (status != 1000)
        return status;
    // A chain already joined all round reverses nothing, whatever the surface's periods.
    EndGap gap;
    if (surface && !chain.Joined() &&
        (status = surface->GetPeriods(gap.periodU, gap.periodV)) != 1000) {
        if (status == 1002)
            return status;
        gap = EndGap();
    }
    std::vector<point>& S = chain.starts;
    std::vector<point>& E = chain.ends;
    const auto reverse = [&](unsigned i) {
        const long reversed = ReverseMember(i);
        if (reversed == 1000) {
            std::swap(S[i], E[i]);
            m_orientationSuspect = true;
        }
        return reversed;
    };

    const double keep =
        std::min({gap(E[0], S[1]), gap(E[0], E[1]), gap(S[0], E[last]), gap(S[0], S[last])});
    const double flip =
        std::min({gap(S[0], S[1]), gap(S[0], E[1]), gap(E[0], E[last]), gap(E[0], S[last])});
    if (keep > kJoined && keep > flip && (status = reverse(0)) != 1000)
        return status;

    // F: where the oriented front part ends; B: where the oriented back part, which leads back
    // to the first member, starts.
    point F = E[0];
    point B = S[0];
    unsigned p = 1;
    unsigned q = last;
    while (p < q) {
        const double front = std::min(gap(F, S[p]), gap(F, E[p]));
        const double back = std::min(gap(B, E[q]), gap(B, S[q]));
        if (back < front) {
            const double wrong = gap(B, E[q]);
            if (wrong > kJoined && wrong > gap(B, S[q]) && (status = reverse(q)) != 1000)
                return status;
            B = S[q];
            --q;
        } else {
            const double wrong = gap(F, S[p]);
            if (wrong > kJoined && wrong > gap(F, E[p]) && (status = reverse(p)) != 1000)
                return status;
            F = E[p];
            ++p;
        }
    }
    if (p == q) {
        const double natural = std::min(gap(F, S[p]), gap(B, E[p]));
        if (natural > kJoined && natural > std::min(gap(F, E[p]), gap(B, S[p])))
            return reverse(p);
    }
    return 1000;
}

long CvNlibCompositeCurve::GapFillers(double tolerance, bool closed,
                                      CvStdMap<unsigned, CvNlibCurve*>& fillers) const {
    ChainEnds chain;
    const long status = chain.Read(Begin(), End());
    if (status != 1000)
        return status;
    const unsigned count = static_cast<unsigned>(chain.starts.size());
    for (unsigned i = closed ? 0 : 1; i < count; ++i) {
        const point& before = chain.ends[i == 0 ? count - 1 : i - 1];
        const point& start = chain.starts[i];
        if (!(Distance(before, start) > tolerance))
            continue;
        CvNlibStraight* filler = new CvNlibStraight(before, start);
        if (!filler) {
            iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
            return 1002;
        }
        fillers[i] = filler;
        if (fillers.IsOkay() != 1000) {
            delete filler;
            return 1002;
        }
    }
    return 1000;
}

long CvNlibCompositeCurve::FillInGaps(double tolerance, bool closed) {
    CvStdMap<unsigned, CvNlibCurve*> fillers;
    long status = GapFillers(tolerance, closed, fillers);
    if (fillers.IsOkay() != 1000)
        status = 1002;
    unsigned inserted = 0;
    for (const auto& entry : fillers) {
        if (status == 1000) {
            m_members.insert(m_members.begin() + entry.first + inserted, entry.second);
            status = m_members.IsOkay();
            if (status == 1000) {
                ++inserted;
                continue;
            }
        }
        // Fillers that did not become members are still ours to delete.
        delete entry.second;
    }
    return status;
}
