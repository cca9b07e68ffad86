/*
 * Turns a mouse hit into what the user sees: a cursor, a tooltip and a hint in the status line.
 * HoverInText takes the hit, tries a comment's tip before a revision's, then picks a cursor slot
 * and sets it last. The tip functions only build the tooltip's text and hand it over; HoverInText
 * makes the tip appear or go. Two flags, shared by all views, tell whether the format-copy tool
 * runs and whether a hover tip is up.
 */
#include "view/view_hover.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "base/memory.h"
#include "controls/button_popup_hold.h"
#include "controls/tool_tip.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/comment_commands.h"
#include "docstruct/comments.h"
#include "dialogs/prompt_dialog.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "docstruct/para_format_revisions.h"
#include "docstruct/revision_descriptions.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"
#include "view/format_cursor.h"
#include "docstruct/hyperlink_table.h"
#include "view/view_carets.h"
#include "view/browse_reference_hint.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "drawing/object_mode.h"
#include "view/view_objects.h"
#include "view/view_state.h"
#include "view/view_windows.h"
#include "view/view_shell_hooks.h"

namespace {

constexpr int kSlotText = 1;
constexpr int kSlotOutline = 4;
constexpr int kSlotSelectionBar = 5;
constexpr int kSlotArrow = 6;
constexpr int kSlotVertical = 12;
constexpr int kSlotLink = 15;
constexpr int kSlotFormatCopy = 17;
constexpr uint16_t kDocShowsComments = 0x400;  // second option word
constexpr uint16_t kDocHidesComments = 0x40;
constexpr int kCommentHeaderUnits = 150;

bool gFormatCopyTool = false;
// Set while the tip on screen is one HoverInText put up, so that moving on hides that tip and
// leaves other code's tips alone.
bool gHoverTipShown = false;

bool TipsAllowed(const View* view) { return view->window && GetFocus() == view->window && view->active; }

// A popup menu, or a button held down for the popup it opened: the popup
// is not to be covered by a tooltip.
bool PopupRunning() { return CallViewShell(&ViewShellHooks::isPopupMenuActive) != 0 || IsButtonHeldForPopup() != 0; }

const TextRun* RunOfHit(const HitResult& hit) {
    const Paragraph* p = hit.position.paragraph;
    if (!p || hit.position.runIndex >= p->runCount) return nullptr;
    return &p->runs[hit.position.runIndex];
}

// Orientations 1 and 3 are the quarter turns. The low 12 bits of areaColumn name the area, so
// 0x2003 asks for area 3. A hit without a run or page information answers false and gets the
// ordinary text cursor.
bool RunsVertically(const HitResult& hit) {
    const TextRun* run = RunOfHit(hit);
    if (!run || !hit.story) return false;
    PositionPageInfo info{};
    if (GetPositionPageInfo(hit.story, run->areaColumn & 0x0FFF, hit.page, &info) < 0) return false;
    return info.orientation == 1 || info.orientation == 3;
}

int TextSlot(const HitResult& hit) { return RunsVertically(hit) ? kSlotVertical : kSlotText; }

const CharFormat* FormatOfHit(const Document* doc, const HitResult& hit) {
    const TextRun* run = RunOfHit(hit);
    if (!run || run->charFormat >= doc->charFormats.count) return nullptr;
    return &doc->charFormats.items[run->charFormat];
}

void ShowObjectName(const InlineObject* object) {
    SetItemTextOnStrips(1, intptr_t(object && object->name[0] ? object->name : L""), 0);
}

// The hiding bit wins: with both 0x400 and 0x40 set, comments count as hidden.
bool CommentsShown(const Document* doc) {
    return (doc->optionsB & kDocShowsComments) && !(doc->optionsB & kDocHidesComments);
}

// True means that the tip's text is ready, not that it is on screen. `orNormalWrapped` also admits
// view mode 2 with view state 14 when the document's options hide comments; text and object hits
// pass it, table cells do not.
bool CommentTip(View* view, const HitResult& hit, bool orNormalWrapped) {
    Document* doc = view->document;
    const bool shown = CommentsShown(doc) || (orNormalWrapped && doc->viewMode == 2 && GetViewState(view, 14));
    if (!shown) return false;
    InlineObject* frame = FindCommentAtHit(doc, &hit);
    return frame && ShowCommentToolTip(view, frame);
}

// Revision numbers above 0 mark a tracked change. The paragraph's format is looked at even if the
// run has no valid character format, so a change to the paragraph alone still counts.
bool RunHasChange(const Document* doc, const HitResult& hit) {
    const CharFormat* f = FormatOfHit(doc, hit);
    if (f && (f->insertionRevision > 0 || f->deletionRevision > 0 || f->formatRevision > 0)) return true;
    const Paragraph* p = hit.position.paragraph;
    return p && p->paraFormat < doc->paraFormats.count && doc->paraFormats.items[p->paraFormat].formatRevision > 0;
}

}  // namespace

int GetObjectDisplayText(const InlineObject* object, wchar_t* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    if (!object) return 0;
    if (!object->name[0]) return GetObjectTypeLabel(out, capacity, object);
    int n = 0;
    // kObjectNameUnits bounds a name that fills its whole field without a terminator; capacity - 1
    // leaves room for the one written below. With capacity 5, "Picture" becomes "Pict".
    while (n < capacity - 1 && n < kObjectNameUnits && object->name[n]) {
        out[n] = object->name[n];
        ++n;
    }
    out[n] = 0;
    return 1;
}

// selectedFrame is consulted only while the cursor is of the frame kind; a selection in the
// drawing layer comes second.
bool ShowSelectedObjectStatus(View* view) {
    const InlineObject* object = nullptr;
    if (view->cursorKind == kCursorFrame) object = view->selectedFrame;
    if (!object)
        if (const LayerSelection* s = GetViewLayerSelection(view)) object = s->selected;
    if (!object) return false;
    wchar_t name[256], text[300];
    GetObjectDisplayText(object, name, 256);
    if (!FormatMeasureMessage(text, 300, TEXT_ID(25018), 0, name)) return false;
    SetItemTextOnStrips(1, intptr_t(text), 0);
    return true;
}

void SetFormatCopyToolActive(bool active) { gFormatCopyTool = active; }
bool IsFormatCopyToolActive() { return gFormatCopyTool; }

wchar_t* BuildCommentExcerpt(const Story* story, int column) {
    std::wstring out;
    bool cut = false;
    int line = column;
    // Line breaks count towards the limit too, and none is added once it is reached. `cut` is set
    // by the first unit that no longer fits, so exactly 1345 units get no dots. With `column` 10
    // the first line breaks after 80 characters, later ones after 90.
    auto put = [&](wchar_t c) {
        if (int(out.size()) >= kCommentExcerptUnits) {
            cut = true;
            return;
        }
        out.push_back(c);
        if (++line == kCommentExcerptLine && int(out.size()) < kCommentExcerptUnits) {
            out.push_back(L'\n');
            line = 0;
        }
    };
    // The paragraph without a successor is left out, so a story of one paragraph gives an empty
    // string.
    for (const Paragraph* p = story ? story->first : nullptr; p && p->next && !cut; p = p->next) {
        for (int i = 0; i < p->length && !cut;) {
            const uint16_t u = p->text[i];
            if (u >= kEscFormat && u <= kEscMarker) {
                // Escape sequences are skipped whole. A length of 0 or less still advances by one
                // unit, or the loop would never end.
                const int n = EscapeUnitsAt(p->text, i);
                i += n > 0 ? n : 1;
                continue;
            }
            put(wchar_t(u));
            ++i;
        }
        if (!cut) put(L' ');
    }
    if (cut) out += L"...";
    auto* text = static_cast<wchar_t*>(AllocMem(uint32_t((out.size() + 1) * sizeof(wchar_t))));
    if (!text) return nullptr;
    std::memcpy(text, out.c_str(), (out.size() + 1) * sizeof(wchar_t));
    return text;
}

bool ShowCommentToolTip(View* view, InlineObject* commentFrame) {
    if (!view || !commentFrame || PopupRunning() || !view->window || GetFocus() != view->window) return false;
    Document* doc = view->document;
    const int index = GetCommentOfFrame(doc, commentFrame);
    if (index < 0 || index >= doc->comments.count) return false;
    wchar_t line[kCommentHeaderUnits - 4] = L"";
    FormatCommentHeader(doc, &doc->comments.items[index], line, kCommentHeaderUnits - 4, nullptr, 1);
    std::wstring text = L"\\b7 ";
    text += line;
    text += L"\\b4 \n";
    if (text.size() > kCommentHeaderUnits) text.resize(kCommentHeaderUnits);
    // Only an object of the frame type may be cast to reach a story; for another type the excerpt
    // is empty and the tip shows the header alone.
    const Story* story = commentFrame->type == kObjectFrame ? static_cast<FrameObject*>(commentFrame)->story : nullptr;
    wchar_t* excerpt = BuildCommentExcerpt(story, 0);
    if (!excerpt) return false;
    text += L" ";
    text += excerpt;
    FreeMem(excerpt);
    SetToolTipText(nullptr, text.c_str());
    return true;
}

// An object's change is described alone. For text the run's change comes first, and the
// paragraph's format change is used only when the run yields no text.
bool ShowRevisionToolTip(View* view, Paragraph* paragraph, int run, InlineObject* object) {
    if (!view || PopupRunning() || !view->window || GetFocus() != view->window) return false;
    Document* doc = view->document;
    if (!doc->tracking.showMarksOnScreen) return false;
    std::wstring text;
    // Each describer is called twice: without a buffer it tells the length, then it fills one of
    // length + 1 units. A length of 20 makes a buffer of 21, cut afterwards at the first
    // terminator. An empty result counts as failure, so that the next source gets its turn.
    auto take = [&](int length, auto write) {
        if (length <= 0) return false;
        text.assign(size_t(length) + 1, L'\0');
        write(text.data(), length + 1);
        text.resize(wcslen(text.c_str()));
        return !text.empty();
    };
    bool made = false;
    if (object) {
        made = take(DescribeObjectRevision(doc, object, nullptr, 0),
                    [&](wchar_t* out, int size) { DescribeObjectRevision(doc, object, out, size); });
    } else if (paragraph) {
        made = take(BuildRunRevisionTooltip(doc, paragraph, run, nullptr, 0),
                    [&](wchar_t* out, int size) { BuildRunRevisionTooltip(doc, paragraph, run, out, size); });
        if (!made && paragraph->paraFormat < doc->paraFormats.count) {
            const ParaFormat* f = &doc->paraFormats.items[paragraph->paraFormat];
            made = take(BuildParaFormatRevisionTooltip(doc, f, nullptr, 0),
                        [&](wchar_t* out, int size) { BuildParaFormatRevisionTooltip(doc, f, out, size); });
        }
    }
    if (!made) return false;
    SetToolTipText(nullptr, text.c_str());
    return true;
}

int HoverInText(View* view, const HitResult& hit, bool* hinted) {
    if (hinted) *hinted = false;
    Document* doc = view->document;
    const bool tips = TipsAllowed(view);
    bool tipShown = false;
    int slot = 0;
    const bool objectSelection = (view->flags & kViewObjectSelection) != 0;
    auto hint = [&] {
        if (hinted) *hinted = true;
    };
    // In object selection mode, hits other than objects leave slot 0 and the cursor stays; the tip
    // code below still runs and takes down an old tip.
    if (!objectSelection || hit.kind == kHitObject) {
        switch (hit.kind) {
            case kHitOutlineSymbol: slot = kSlotOutline; break;
            case kHitSelectionBar: slot = kSlotSelectionBar; break;
            case kHitNothing: slot = kSlotArrow; break;
            case kHitCell:
                slot = kSlotText;
                if (tips) tipShown = CommentTip(view, hit, false);
                break;
            case kHitNone:
            case kHitNearText: slot = TextSlot(hit); break;
            case kHitText:
            case kHitObject: {
                if (tips) {
                    tipShown = CommentTip(view, hit, true);
                    if (!tipShown && hit.kind == kHitText && RunHasChange(doc, hit))
                        tipShown = ShowRevisionToolTip(view, hit.position.paragraph, hit.position.runIndex, nullptr);
                    else if (!tipShown && hit.kind == kHitObject && hit.object)
                        tipShown = ShowRevisionToolTip(view, nullptr, 0, hit.object);
                }
                const bool selected = hit.story && IsPositionSelected(view, hit.story, &hit.position);
                const CharFormat* f = hit.kind == kHitText ? FormatOfHit(doc, hit) : nullptr;
                // Hyperlink index 0 means no link. Selected text gets neither the link cursor nor
                // the hint.
                if (!selected && f && f->hyperlink > 0 && f->hyperlink < doc->hyperlinks.count) {
                    ShowHyperlinkInStatusLine(&doc->hyperlinks.items[f->hyperlink]);
                    hint();
                    slot = kSlotLink;
                } else if (!selected && ShowReferenceHintForHit(view, hit)) {
                    hint();
                    slot = kSlotLink;
                } else if (hit.kind == kHitObject) {
                    ShowObjectName(hit.object);
                    hint();
                    slot = kSlotArrow;
                } else {
                    slot = TextSlot(hit);
                }
                break;
            }
            default: break;
        }
    }
    if (tips) {
        if (tipShown) {
            ShowToolTip(nullptr, GetToolTipWindow(), nullptr, true, 0);
            gHoverTipShown = true;
        } else if (gHoverTipShown) {
            HideToolTip(0, false);
            gHoverTipShown = false;
        }
    }
    if (slot) {
        // Replaced last, so hints and tips are the same while the tool runs. Links and the arrow
        // keep their cursors; for the replaced slots the return value becomes 17 too.
        if (gFormatCopyTool && (slot == kSlotText || slot == kSlotOutline || slot == kSlotSelectionBar ||
                                slot == kSlotVertical))
            slot = kSlotFormatCopy;
        SetCursor(GetViewCursorSlot(slot));
    }
    return slot;
}
