/*
 * Records the earlier positions of nodes, lines and circles so that a change can be taken back.
 * Begin makes this list the one recording, the Keep overloads add to whichever list is recording,
 * and Undo writes the entries back and then stops. Stamps mark the entities already dealt with in
 * the current recording.
 */
#include "qsl/QslUndoList.h"

#include <algorithm>

#include "qsl/QslCirTracker.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslNode.h"

namespace {

template <typename Entity, typename Geometry>
void Erase(std::vector<std::pair<Entity*, Geometry>>& list, const QslEntity* entity) {
    std::erase_if(list, [entity](const auto& entry) {
        // Compared as base pointers, because the list holds derived types.
        return static_cast<const QslEntity*>(entry.first) == entity;
    });
}

} // namespace

void QslUndoList::Begin() {
    Stop();
    mpRecording = this;
    // A new stamp makes the marks of earlier recordings out of date without visiting the entities.
    ++mStamp;
}

void QslUndoList::Undo() {
    for (auto& [node, position] : mNodes)
        node->GetPoint() = position;
    for (auto& [tracker, locus] : mLines)
        tracker->GetLine() = locus;
    for (auto& [tracker, locus] : mCircles)
        tracker->GetCircle() = locus;
    Stop();
}

void QslUndoList::Stop() {
    // Stopping a list that is not recording empties it but leaves the active one in charge.
    if (mpRecording == this)
        mpRecording = nullptr;
    mNodes.clear();
    mLines.clear();
    mCircles.clear();
}

void QslUndoList::Keep(QslNode* node, const g_point& position) {
    if (mpRecording == nullptr)
        return;
    static_cast<QslEntity*>(node)->mUndoStamp = mStamp;
    mpRecording->mNodes.emplace_back(node, position);
}

void QslUndoList::Keep(QslLinTracker* tracker, const line& locus) {
    if (mpRecording == nullptr)
        return;
    static_cast<QslEntity*>(tracker)->mUndoStamp = mStamp;
    mpRecording->mLines.emplace_back(tracker, locus);
}

void QslUndoList::Keep(QslCirTracker* tracker, const circle& locus) {
    if (mpRecording == nullptr)
        return;
    static_cast<QslEntity*>(tracker)->mUndoStamp = mStamp;
    mpRecording->mCircles.emplace_back(tracker, locus);
}

// Called from the destructor of the entity's own class, while it can still be told apart, so
// that nothing the rest of its destruction does lists it again.
void QslUndoList::Forget(QslEntity* entity) {
    if (mpRecording == nullptr)
        return;
    // Without the current stamp the entity has no entry, so the search is spared.
    if (entity->mUndoStamp == mStamp) {
        Erase(mpRecording->mNodes, entity);
        Erase(mpRecording->mLines, entity);
        Erase(mpRecording->mCircles, entity);
    }
    entity->mUndoStamp = mStamp;
}
