/*
 * Looks through a node's degrees of freedom for two that can together meet two dimensions, and
 * hands back one solution for each. The earlier freedom in the list serves the first dimension and
 * the later one the second; the kind of the first tracker's solution decides what is asked of the
 * second.
 */
#include <iterator>
#include <memory>

#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslDimension.h"
#include "qsl/QslNode.h"
#include "qsl/QslTracker.h"
#include "qsl/QslTrackerSolution.h"

// A pair of mirrored degrees of freedom (each one's tracker the other's guide) satisfies both
// dimensions when one of the two trackers turns about its pivot: the second tracker must turn
// when the first one does not.
bool QslNode::CreateDoubleSolution(QslDimension* d1, QslDimSolution*& s1, QslDimension* d2,
                                   QslDimSolution*& s2) {
    QslTracker* firstTracker = d1->GetTracker(nullptr);
    QslTracker* secondTracker = d2->GetTracker(nullptr);
    for (auto r = mDFs.begin(); r != mDFs.end(); ++r) {
        QslDF* first = *r;
        if (!first->IsFree() || !first->Uses(firstTracker))
            continue;
        bool translate = true;
        for (auto s = std::next(r); s != mDFs.end(); ++s) {
            QslDF* second = *s;
            if (second->mpGuide != first->mpTracker || second->mpTracker != first->mpGuide ||
                !second->IsFree() || !second->Uses(secondTracker))
                continue;
            QslTrackerSolution* followFirst = first->mpTracker == nullptr
                                                  ? nullptr
                                                  : first->mpTracker->Solve(d1, first, translate);
            if (followFirst == nullptr)
                continue;
            auto half = std::make_unique<QslDimSolution>(first, followFirst, QSL_OP_DOUBLE);
            translate = followFirst->mKind != 1;
            std::unique_ptr<QslTrackerSolution> followSecond(
                second->mpTracker == nullptr ? nullptr
                                             : second->mpTracker->Solve(d2, second, translate));
            // At least one of the two must be of kind 1: kinds 1 and 2 pass in either order, while
            // 2 and 2 fail and the search goes on.
            if (followSecond != nullptr && (!translate || followSecond->mKind == 1)) {
                // Both outputs are written only on success, so they keep their old values when
                // false is returned; until this release, half deletes a rejected first solution.
                s1 = half.release();
                s2 = new QslDimSolution(second, followSecond.release(), QSL_OP_DOUBLE);
                return true;
            }
        }
    }
    return false;
}
