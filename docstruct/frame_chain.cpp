/*
 * Links text frames into chains that share one story, cuts them again and keeps undo steps for
 * both. Each frame points to its neighbours; LinkTextFrames and UnlinkTextFrames change those
 * pointers and then let RenumberFrameChain spread the story and sequence numbers along the rest of
 * the chain. The same FrameChainUndo record serves undo and redo, because each of the two
 * functions rewrites it to describe the change it has just made. A story replaced by a link is
 * held by that record, or deleted when there is none.
 */
#include "docstruct/frame_chain.h"

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/view_notifications.h"
#include "docstruct/inline_object.h"
#include "services/language_file.h"

namespace {

// Bounds the walks in IsChainLoop and RenumberFrameChain, so links that form a ring cannot keep
// them running.
constexpr int kMaxChainLength = 10000;

// A frame's sequence number lives in its shared-story word: 0 for the
// first frame (which owns the story), the place in the chain for the others.
void SetSequence(FrameObject* frame, int sequence) { frame->storyShared = sequence; }

void Relayout(Document* doc, Story* story) {
    auto invalidate = GetViewNotifications().invalidateParagraphLayout;
    if (invalidate && story && story->first) invalidate(doc, story, story->first);
}

}  // namespace

int FrameChainSequence(const FrameObject* frame) { return frame ? frame->storyShared : 0; }

// A frame linked to itself is caught at the first step, and a chain longer than the limit counts
// as a loop too.
bool IsChainLoop(const FrameObject* frame, const FrameObject* candidate) {
    int steps = 0;
    for (const FrameObject* f = frame; f; f = f->previousFrame) {
        if (f == candidate || f->type != kObjectFrame || ++steps > kMaxChainLength) return true;
    }
    return false;
}

// Numbering goes on from the given frame, whose own story and number must already be right. Given
// a frame with number 1, the next two get 2 and 3.
FrameObject* RenumberFrameChain(FrameObject* frame) {
    if (!frame) return nullptr;
    FrameObject* last = frame;
    int sequence = FrameChainSequence(frame);
    for (FrameObject* f = frame->nextFrame; f && sequence < kMaxChainLength; f = f->nextFrame) {
        f->story = frame->story;
        SetSequence(f, ++sequence);
        last = f;
    }
    return last;
}

int LinkTextFrames(Document* doc, FrameObject* frame, FrameObject* next, FrameChainUndo* undo, int relayout) {
    // Both ends must be free: a link in use has to be cut first. The loop test walks back from the
    // frame, which finds next if it is the head of the same chain.
    if (!doc || !frame || !next || frame->nextFrame || next->previousFrame || IsChainLoop(frame, next)) return 0;
    Story* old = next->story;
    if (undo) {
        undo->linked = 1;
        undo->frame = frame;
        undo->next = next;
        undo->keptStory = old;
    }
    frame->nextFrame = next;
    next->previousFrame = frame;
    // Next may lead a chain of its own; all its frames move over to this story.
    RenumberFrameChain(frame);
    // The second frame's own text goes (kept by the undo step when there is one).
    if (old && old != frame->story && !undo) DeleteStory(old);
    if (relayout) {
        const FrameObject* first = frame;
        while (first->previousFrame) first = first->previousFrame;
        Relayout(doc, first->story);
    }
    return 1;
}

// The frames before the cut keep the shared story with its whole text; the part cut off gets
// another one.
int UnlinkTextFrames(Document* doc, FrameObject* frame, FrameChainUndo* undo, int relayout) {
    if (!doc || !frame) return 0;
    FrameObject* next = frame->nextFrame;
    // Nothing to cut counts as success, and the undo record is left untouched.
    if (!next) return 1;
    // Read before the record is rewritten below. Ownership passes to the frame, and clearing the
    // field keeps FreeFrameChainUndo from deleting a story in use.
    Story* kept = undo ? undo->keptStory : nullptr;
    if (undo) {
        undo->linked = 0;
        undo->frame = frame;
        undo->next = next;
        undo->keptStory = nullptr;
    }
    frame->nextFrame = nullptr;
    next->previousFrame = nullptr;
    Story* story = kept ? kept : NewStory(doc, kStoryFrame, next, 0);
    next->story = story;
    // Next is now a first frame. Its story and number 0 must be in place before the renumbering,
    // which copies both onward: numbers 1 and 2 become 0 and 1.
    SetSequence(next, 0);
    RenumberFrameChain(next);
    if (relayout) {
        const FrameObject* first = frame;
        while (first->previousFrame) first = first->previousFrame;
        // Both stories are laid out again: the first has lost room and the second has a new chain.
        Relayout(doc, first->story);
        Relayout(doc, story);
    }
    return 1;
}

FrameChainUndo* RecordFrameChainUndo(Document* doc, int textId) {
    auto* r = reinterpret_cast<FrameChainUndo*>(NewUndoRecord(doc, sizeof(FrameChainUndo), kUndoFrameChain, textId));
    if (!r) return nullptr;
    r->linked = 0;
    r->frame = r->next = nullptr;
    r->keptStory = nullptr;
    return r;
}

// The record is made first because the link fills it in and stores the replaced story there. It is
// committed only when the link was made, and freed otherwise.
int LinkTextFramesWithUndo(Document* doc, FrameObject* frame, FrameObject* next) {
    FrameChainUndo* undo = RecordFrameChainUndo(doc, TEXT_ID(16685));
    const int linked = LinkTextFrames(doc, frame, next, undo, 1);
    if (undo) {
        if (linked) CommitUndoRecord(1, &undo->header);
        else FreeUndoRecord(&undo->header);
    }
    return linked;
}

int UnlinkTextFramesWithUndo(Document* doc, FrameObject* frame) {
    // A frame without a follower succeeds without a cut, so no empty step is recorded.
    const bool cuts = frame && frame->nextFrame;
    FrameChainUndo* undo = cuts ? RecordFrameChainUndo(doc, TEXT_ID(16704)) : nullptr;
    const int done = UnlinkTextFrames(doc, frame, undo, 1);
    if (undo) {
        if (done) CommitUndoRecord(1, &undo->header);
        else FreeUndoRecord(&undo->header);
    }
    return done;
}

namespace {

// A step of a change already made: the record describes it, so that undo
// reverses it.
void RecordChainStep(Document* doc, int linked, FrameObject* frame, FrameObject* next, int textId) {
    // The kept story stays null here, so undoing a recorded link gives the cut-off frame a new
    // story.
    FrameChainUndo* undo = RecordFrameChainUndo(doc, textId);
    if (!undo) return;
    undo->linked = linked;
    undo->frame = frame;
    undo->next = next;
    CommitUndoRecord(1, &undo->header);
}

}  // namespace

void RecordLinkUndo(Document* doc, FrameObject* frame, int textId) { RecordChainStep(doc, 1, frame, nullptr, textId); }

void RecordUnlinkUndo(Document* doc, FrameObject* frame, FrameObject* next, int textId) {
    RecordChainStep(doc, 0, frame, next, textId);
}

// Puts the replacement in the frame's place. Both cuts come before both links, since
// LinkTextFrames refuses a frame whose side is still in use. Each step that succeeds is recorded
// on its own, up to four with the same text.
int UnlinkFrameWithUndo(Document* doc, FrameObject* frame, FrameObject* replacement, int textId) {
    if (!doc || !frame || !replacement || replacement == frame) return 0;
    FrameObject* previous = frame->previousFrame;
    FrameObject* next = frame->nextFrame;
    // The text stays with the chain: the replacement takes the frame's
    // place between its neighbours.
    if (previous) {
        UnlinkTextFrames(doc, previous, nullptr, 1);
        RecordUnlinkUndo(doc, previous, frame, textId);
    }
    if (next) {
        UnlinkTextFrames(doc, frame, nullptr, 1);
        RecordUnlinkUndo(doc, frame, next, textId);
    }
    if (previous && LinkTextFrames(doc, previous, replacement, nullptr, 1)) RecordLinkUndo(doc, previous, textId);
    // The stories the cuts created were temporary: this link deletes the one next received, as no
    // record holds it.
    if (next && LinkTextFrames(doc, replacement, next, nullptr, 1)) RecordLinkUndo(doc, replacement, textId);
    return 1;
}

bool StoryHasNoText(const Story* story) {
    // The chain ends in an empty sentinel paragraph.
    const Paragraph* first = story ? story->first : nullptr;
    // One empty paragraph and the sentinel count as no text; a second empty paragraph before the
    // sentinel already counts as text.
    return first && first->length == 0 && (!first->next || !first->next->next);
}

// Does the opposite of what the record describes. The call flips linked and updates the kept
// story, so applying the record again restores the change. The cast relies on the header being the
// first member.
int ApplyFrameChainUndo(View*, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<FrameChainUndo*>(record);
    Document* doc = record->doc;
    const int done = r->linked ? UnlinkTextFrames(doc, r->frame, r, 1) : LinkTextFrames(doc, r->frame, r->next, r, 1);
    // A step that cannot be reversed stays where it is.
    if (!done) return 0;
    return RefileUndoRecord(record, state);
}

void FreeFrameChainUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<FrameChainUndo*>(record);
    // A story is still here only while the link that replaced it stands; after a cut took it back
    // the field is null.
    if (r->keptStory) DeleteStory(r->keptStory);
    r->keptStory = nullptr;
}

bool HasLinkedFrame(const InlineObject* object, int next) {
    if (!object || object->type != kObjectFrame) return false;
    const auto* frame = static_cast<const FrameObject*>(object);
    return next ? frame->nextFrame != nullptr : frame->previousFrame != nullptr;
}
