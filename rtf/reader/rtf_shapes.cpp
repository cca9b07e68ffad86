// Shapes of the RTF reader: the shape and shape-group words record each
// shape's anchor and open its parts (instance, property names and values,
// text); when a shape's instance ends, its property set becomes a drawing
// object through the Office Drawing mapping, placed on the body's or the
// section's drawing page with its anchor and wrapping, or into the group
// that encloses it.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/ole_frame.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "officedrawing/shape_objects.h"
#include "officedrawing/shape_properties.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"
#include "rtf/reader/rtf_reader.h"
#include "rtf/reader/rtf_shape_state.h"
#include "services/language_file.h"

namespace {

enum ShapeWord : int {
    kNonshppict = 400,
    kShp = 577,
    kShpbottom = 578,
    kShpbxcolumn = 579,
    kShpbxignore = 580,
    kShpbxmargin = 581,
    kShpbxpage = 582,
    kShpbyignore = 583,
    kShpbymargin = 584,
    kShpbypage = 585,
    kShpbypara = 586,
    kShpfblwtxt = 587,
    kShpfhdr = 588,
    kShpgrp = 589,
    kShpinst = 590,
    kShpleft = 591,
    kShplid = 592,
    kShplockanchor = 593,
    kShppict = 594,
    kShpright = 595,
    kShprslt = 596,
    kShptop = 597,
    kShptxt = 598,
    kShpwr = 599,
    kShpwrk = 600,
    kShpz = 601,
    kSn = 604,
    kSp = 606,
    kSv = 612,
};

constexpr int kPictureProperty = 93;
constexpr int kFillPictureProperty = 149;
// A value longer than this is read to its end but not kept.
constexpr int32_t kMaxValueUnits = 4 << 20;
// Shape text nested in shape text deeper than this is dropped.
constexpr int kMaxTextDepth = 8;

// The body state kept while a shape's text is read into its frame.
struct RtfShapeTextRecord {
    RtfBodyState saved;
    RtfFramePosition framePosition, previousFramePosition;
    Story* frameStory;
    Story* frameHome;
    FrameObject* frame;
};

RtfShapeState* State(RtfReader* r) {
    if (!r->shapeReader) r->shapeReader = new (std::nothrow) RtfShapeState;
    return r->shapeReader;
}

int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

RtfShapeAnchor AnchorOf(RtfReader* r, const RtfShapeState& s) {
    RtfShapeAnchor a;
    a.left = s.shapeLeft, a.top = s.shapeTop, a.right = s.shapeRight, a.bottom = s.shapeBottom;
    a.z = s.shapeZ, a.belowText = s.shapeBelowText, a.lockAnchor = s.shapeLockAnchor;
    a.hRef = s.shapeHorizontalReference, a.vRef = s.shapeVerticalReference, a.hPos = s.shapeHorizontalPosition, a.vPos = s.shapeVerticalPosition;
    a.wrap = s.shapeWrap, a.wrapSide = s.shapeWrapSide;
    a.anchorParagraph = GetRtfAnchorParagraphIndex(r);
    return a;
}

// The shape fields from the identifier to the wrapping go after each shape.
void ClearShapeFields(RtfShapeState* s) {
    s->shapeId = s->shapeLeft = s->shapeTop = s->shapeRight = s->shapeBottom = s->shapeZ = 0;
    s->shapeInHeader = s->shapeBelowText = s->shapeLockAnchor = 0;
    s->shapeWrap = s->shapeWrapSide = s->shapeHorizontalPosition = s->shapeVerticalPosition = 0;
    s->shapeHorizontalReference = s->shapeVerticalReference = -1;
    s->shapeHorizontalWordIgnored = s->shapeVerticalWordIgnored = 0;
    std::memset(s->groupRect, 0, sizeof s->groupRect);
    std::memset(s->childRect, 0, sizeof s->childRect);
}

void FreeTextFrame(RtfReader* r, RtfShapeState* s) {
    if (s->textFrame) FreeInlineObject(r->document, s->textFrame);
    s->textFrame = nullptr;
}

// The position rules of the layout from the shape's words and properties:
// alignment 1..5 (left, centre, right, inside, outside) or an offset,
// relative to the margin (0), the page (1), the column or paragraph (2) or
// the character or line (3).
int32_t Alignment(int32_t pos) {
    static const int32_t kAlignments[6] = {kAlignStart, kAlignStart, kAlignCentre, kAlignEnd, kAlignInside, kAlignOutside};
    return pos >= 0 && pos <= 5 ? kAlignments[pos] : kAlignStart;
}
int32_t Reference(int32_t value) {
    return value == 0 ? kRefMargins : value == 1 ? kRefPage : value == 3 ? kRefAnchor : kRefColumn;
}
// Text frames of group members get their share of the placed group's size.
void SizeMemberFrames(GroupObject* group, int32_t width, int32_t height, int depth) {
    if (!group || depth > kMaxGroupNesting) return;
    for (int i = 0; i < group->MemberCount(); ++i) {
        DrawObject* member = group->Member(i);
        if (!member) continue;
        const GroupAnchor& a = member->groupAnchor;
        const int32_t w = std::max(1, int32_t(std::clamp((a.right - a.left) * width, 1.0, 1e9)));
        const int32_t h = std::max(1, int32_t(std::clamp((a.bottom - a.top) * height, 1.0, 1e9)));
        if (member->hostIsTextFrame && member->hostItem) member->hostItem->width = w, member->hostItem->height = h;
        SizeMemberFrames(AsGroupObject(member), w, h, depth + 1);
    }
}

// A top-level object placed by its anchor, with a host frame that says
// where the layout puts it: with the body's objects, or with those of
// headers and footers, which go to their section's page when the import
// ends. The text frame, when given, is the host. 0, or 1 when it could not
// be placed (the object is then dropped).
int PlaceTopLevel(RtfReader* r, DrawObject* object, const RtfShapeAnchor& a, FrameObject* text) {
    Document* doc = r->document;
    RtfShapeState* s = r->shapeReader;
    const auto* hf = static_cast<const RtfHeaderFooterRecord*>(RtfDestinationRecord(r->groupState, kDestHeader, kDestFooter));
    const int section = r->currentSection >= 0 && r->currentSection < doc->sections.count ? r->currentSection : 0;
    // First-page headers and footers are text boxes of the body: their
    // shapes stand with the body's at the section's first paragraph.
    const bool firstPage = hf && hf->hfFirstPage;
    if (firstPage || hf) {
        if (doc->sections.count <= 0) return 1;
        const bool titlePage = doc->sections.items[section].titlePage || (section == r->currentSection && r->titlePage);
        if (firstPage && !titlePage) return 1;
    }
    DrawingPage* page = hf && !firstPage ? r->headerObjects : r->bodyObjects;
    if (!page) return 1;
    int32_t width = Units(a.right - a.left), height = Units(a.bottom - a.top);
    // A level or upright line keeps one unit across.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int32_t size[2] = {width, height};
    FrameObject* host = text ? text : CreateFrameObject(doc, size, kObjectHostItem, 0);
    if (!host) return 1;
    host->width = width, host->height = height;
    if (firstPage) {
        host->placementFlags = kHostPositionPending;
        host->placementParagraph = CountParagraphsToSection(doc, section);
    } else if (hf) {
        host->placementFlags = kHostAllPending | (!hf->hfIsHeader ? kHostInFooter : 0);
        // The empty paragraphs a header starts with go when the import ends.
        int count = 0;
        for (const Paragraph* p = hf->story ? hf->story->first : nullptr; p && p->next; p = p->next)
            if (count > 0 || p->length > 1) ++count;
        host->placementParagraph = count;
        host->headerKind = int16_t(hf->hfSide > 0 ? 1 : 0);
    } else {
        host->placementFlags = kHostPositionPending;
        host->placementParagraph = a.anchorParagraph < 0 ? 0 : a.anchorParagraph;
    }
    const int32_t hPos = a.hPos >= 1 && a.hPos <= 5 ? a.hPos : 0;
    const int32_t vPos = a.vPos >= 1 && a.vPos <= 5 ? a.vPos : 0;
    host->horizontalSpec[0] = Alignment(hPos);
    host->horizontalSpec[1] = Reference(a.hRef < 0 ? 2 : a.hRef);
    host->horizontalSpec[2] = hPos < 2 ? Units(a.left) : 0;
    // The column of a shape in a cell is its cell, which the layout places
    // it from as from the table's left edge.
    if (!hf && hPos < 2 && host->horizontalSpec[1] == kRefColumn) host->horizontalSpec[2] += RtfCellOffsetInRow(r);
    if (!hf && RtfTableOpen(r)) {
        int row = 0, cell = 0;
        GetRtfTableCellPosition(r, &row, &cell);
        object->tableRow = std::max(row, 0);
    }
    host->verticalSpec[0] = Alignment(vPos);
    host->verticalSpec[1] = Reference(a.vRef < 0 ? 2 : a.vRef);
    host->verticalSpec[2] = vPos < 2 ? Units(a.top) : 0;
    if (firstPage && (a.vRef < 0 || a.vRef == 2)) {
        // Relative to its paragraph of the header or footer, which the
        // layout finds in the section's first-page box.
        host->verticalSpec[1] = kRefColumn;
        host->placementFlags |= kHostByFirstPageBox | (hf->hfIsHeader ? 0 : kHostInFooter);
        int paragraphs = 0;
        for (const Paragraph* p = hf->story ? hf->story->first : nullptr; p && p->next; p = p->next) ++paragraphs;
        host->headerKind = int16_t(std::min(paragraphs, 32767));
    }
    host->headerSection = int16_t(section);
    if (!a.belowText) host->flags |= 0x8000;  // painted over the text
    const uint32_t wrap = TextWrapOfCode(a.wrap);
    if (wrap) {
        host->placementFlags |= wrap;
        host->wrapSideWord = (host->wrapSideWord & ~3u) | uint32_t(a.wrapSide >= 1 && a.wrapSide <= 3 ? a.wrapSide : 0);
        for (int i = 0; i < 4; ++i) host->wrapDistances[i] = int16_t(std::clamp(object->wrapDistances[i], 0, 32767));
    }
    object->SetBounds(RECT{0, 0, width, height});
    SizeMemberFrames(AsGroupObject(object), width, height, 0);
    object->hostItem = host;
    if (!AddDrawingObject(page, object)) {
        object->hostItem = nullptr;
        if (!text) FreeInlineObject(doc, host);
        return 1;
    }
    s->zOrders[object] = a.z < 0 ? 0 : a.z;
    return 0;
}

// A finished object: into the group being filled, or onto its page.
void PlaceObject(RtfReader* r, DrawObject* object, const RtfShapeAnchor& a, FrameObject* text) {
    RtfShapeState* s = r->shapeReader;
    if (s->groupStackCount > 0) {
        if (text) {
            object->hostItem = text;
            object->hostIsTextFrame = true;
        }
        if (!s->groupStackObjects[s->groupStackCount - 1]->AddMember(object) && text) {
            object->hostItem = nullptr;
            FreeInlineObject(r->document, text);
        }
        return;
    }
    if (PlaceTopLevel(r, object, a, text) && text) {
        object->hostItem = nullptr;
        FreeInlineObject(r->document, text);
    }
}

// The first member of a group begins: the group's own words are complete,
// and the group is pushed with its coordinate space.
void PushGroup(RtfReader* r, RtfShapeState* s) {
    GroupObject* group = s->groupObject;
    if (s->groupStackCount > 0) {
        // A nested group's share of the enclosing group's space.
        const int32_t* p = s->groupStackRects[s->groupStackCount - 1];
        const double w = double(p[2]) - p[0], h = double(p[3]) - p[1];
        auto part = [](double v, double origin, double extent) { return extent != 0 ? (v - origin) / extent : 0.0; };
        group->groupAnchor = {part(s->childRect[0], p[0], w), part(s->childRect[1], p[1], h),
                              part(s->childRect[2], p[0], w), part(s->childRect[3], p[1], h)};
    } else {
        s->outerGroupAnchor = AnchorOf(r, *s);
    }
    s->groupStackObjects[s->groupStackCount] = group;
    std::memcpy(s->groupStackRects[s->groupStackCount], s->groupRect, sizeof s->groupRect);
    ++s->groupStackCount;
    s->groupObject = nullptr;
    std::memset(s->groupRect, 0, sizeof s->groupRect);
}

int BeginShape(RtfReader* r, bool group) {
    RtfShapeState* s = State(r);
    if (!s) return 1;
    SetRtfDestination(r, kDestSkipped);
    if (s->shapeIsGroup && s->groupObject) {
        if (s->groupStackCount >= s->groupStackCapacity) {
            // Deeper nesting is dropped with its members.
            s->groupObject->Release();
            s->groupObject = nullptr;
        } else {
            PushGroup(r, s);
        }
    } else if (s->shapeProperties) {
        // A shape begun inside another's instance: the file is malformed,
        // and the outer shape goes; the document reads on.
        DeleteShapePropertySet(s->shapeProperties, 1);
        s->shapeProperties = nullptr;
        s->blips.Clear();
    }
    if (s->groupObject) {
        // A group whose members never came.
        s->groupObject->Release();
        s->groupObject = nullptr;
    }
    FreeTextFrame(r, s);
    ClearShapeFields(s);
    s->shapeIsGroup = group ? 1 : 0;
    if (group) {
        s->groupObject = new (std::nothrow) GroupObject;
    } else {
        s->shapeProperties = new (std::nothrow) ShapePropertySet;
    }
    return 0;
}

// One unit more of the collected text; past the limit, or without
// memory, the rest of the value is read but not kept.
void CollectRtfUnit(RtfReader* r, wchar_t c) {
    if (r->collectLength + 2 > r->collectCapacity) {
        if (r->collectCapacity >= kMaxValueUnits) return;
        const int32_t capacity = r->collectCapacity ? r->collectCapacity * 2 : 4096;
        void* block = r->collectBuffer ? ReallocMem(r->collectBuffer, uint32_t(capacity) * 2, kMemNoZero)
                                       : AllocMem(uint32_t(capacity) * 2, kMemNoZero);
        if (!block) return;
        r->collectBuffer = static_cast<wchar_t*>(block);
        r->collectCapacity = capacity;
    }
    r->collectBuffer[r->collectLength++] = c;
    r->collectBuffer[r->collectLength] = 0;
}

// The raw text of a property value into the collect buffer, up to its
// closing brace (which is left for the group loop), nested braces kept,
// line breaks dropped.
int ReadValueText(RtfReader* r) {
    r->collectLength = 0;
    int depth = 0;
    for (;;) {
        uint16_t c = ReadRtfChar(r);
        if (c == 0xFFFF || r->inputFailed) break;
        if (c == 0 && r->fileSize > 0 && r->charCount >= r->fileSize) break;
        if (c == '\\') {
            // An escaped character is taken with its backslash.
            const uint16_t d = ReadRtfChar(r);
            if (d == 0xFFFF) break;
            CollectRtfUnit(r, L'\\');
            if (d != '\r' && d != '\n') CollectRtfUnit(r, wchar_t(d));
            continue;
        }
        if (c == '}') {
            if (depth == 0) {
                UnreadRtfChar(r);
                break;
            }
            --depth;
        } else if (c == '{') {
            ++depth;
        }
        if (c == '\r' || c == '\n') continue;
        CollectRtfUnit(r, wchar_t(c));
    }
    return 0;
}

int BeginShapeText(RtfReader* r) {
    RtfShapeState* s = State(r);
    if (!s) return 1;
    if (s->textDepth >= kMaxTextDepth) return SetRtfDestination(r, kDestIgnored);
    if (!s->textFrame) {
        const int32_t size[2] = {std::max(Units(s->shapeRight - s->shapeLeft), 1), std::max(Units(s->shapeBottom - s->shapeTop), 1)};
        s->textFrame = CreateFrameObject(r->document, size, kObjectHostItem, 0);
        if (s->textFrame) EmptyRtfFrameStory(r->document, s->textFrame->story);
    }
    if (!s->textFrame) return SetRtfDestination(r, kDestIgnored);
    ++s->textDepth;
    return BeginRtfTextFrameGroup(r, kDestShapeText, s->textFrame);
}

// Everything the shape left goes, ready for the next one.
void ResetAfterShape(RtfShapeState* s) {
    DeleteShapePropertySet(s->shapeProperties, 1);
    s->shapeProperties = nullptr;
    s->blips.Clear();
    s->textFrame = nullptr;
    s->propertyIndex = 0;
    ClearShapeFields(s);
}

// The end of a shape's instance: the property set becomes its object; the
// end of a group's instance places the finished group.
int FinishRtfShape(RtfReader* r) {
    RtfShapeState* s = r->shapeReader;
    if (!s) return 0;
    if (s->shapeProperties) {
        ShapePropertySet* set = s->shapeProperties;
        if (s->groupStackCount > 0) {
            set->anchorKind = 2;
            const int32_t* space = s->groupStackRects[s->groupStackCount - 1];
            for (int i = 0; i < 4; ++i) set->groupRect[i] = space[i];
        } else {
            set->anchorKind = 0;
        }
        // A text box of a writer that names no type.
        if (!(set->shapeFlags & fsp::fHaveSpt) && s->textFrame) set->spt = 202;
        DrawObject* object = ShapePropertiesToObject(set, &s->blips);
        if (object) {
            if (object->name.GetLength()) NoteRtfObjectName(r, object->name.GetText());
            FrameObject* text = s->textFrame;
            // Objects of the OLE layer show their picture and hold the
            // object read inside the shape; a text frame is not theirs.
            const int type = object->GetTypeCode();
            const bool ole = type >= kTypeOleFrameFirst && type <= 58;
            if (ole && r->objSite) {
                DrawingContainer* drawing = DocumentDrawingContainer(r->document);
                if (OleFrameObject* frame = AsOleFrame(object); frame && drawing && drawing->oleContainer)
                    frame->SetOleItem(drawing->oleContainer, r->objSite);
                r->objSite = nullptr;
                r->objInserted = 1;
            }
            if (OleFrameObject* frame = ole ? AsOleFrame(object) : nullptr) frame->keptKind = r->objKind;
            if (text && (type == kTypePictureFrame || ole)) {
                FreeInlineObject(r->document, text);
                text = nullptr;
            }
            s->textFrame = nullptr;
            PlaceObject(r, object, AnchorOf(r, *s), text);
            object->Release();
        } else {
            FreeTextFrame(r, s);
        }
    } else if (s->groupStackCount > 0 && !s->groupObject) {
        GroupObject* group = s->groupStackObjects[--s->groupStackCount];
        s->groupStackObjects[s->groupStackCount] = nullptr;
        std::memset(s->groupStackRects[s->groupStackCount], 0, sizeof s->groupStackRects[0]);
        if (group->MemberCount() > 0) {
            const RtfShapeAnchor anchor = s->groupStackCount == 0 ? s->outerGroupAnchor : RtfShapeAnchor{};
            if (s->groupStackCount == 0) {
                PlaceTopLevel(r, group, anchor, nullptr);
            } else {
                s->groupStackObjects[s->groupStackCount - 1]->AddMember(group);
            }
        }
        group->Release();
        FreeTextFrame(r, s);
    } else if (s->groupObject) {
        // A group that ends before any member began.
        s->groupObject->Release();
        s->groupObject = nullptr;
        FreeTextFrame(r, s);
    }
    ResetAfterShape(s);
    r->shapeOpen = 0;
    return 0;
}

}  // namespace

int HandleRtfShapeWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    const int32_t value = RtfParameter(r);
    if (r->keywordIndex == kShppict) {
        // The picture form of a shape is read as a picture in the text.
        if (g->outer) {
            g->destination = g->outer->destination;
            g->destinationState = g->outer->destinationState;
            g->destinationStart = r->textLength;
        }
        return 0;
    }
    if (r->keywordIndex == kNonshppict) return SetRtfDestination(r, kDestIgnored);
    if (r->keywordIndex == kShp || r->keywordIndex == kShpgrp) {
        r->shapeOpen = 1;
        return BeginShape(r, r->keywordIndex == kShpgrp);
    }
    RtfShapeState* s = State(r);
    if (!s) return 1;
    const int index = r->keywordIndex;
    // A picture's own properties go to the picture (a shape's stay the
    // shape's); without a set of its own they are passed over.
    if ((g->flags & kRtfInPicture) && (index == kSp || index == kSn || index == kSv) && !RtfPictureProperties(r))
        return SetRtfDestination(r, kDestIgnored);
    if ((g->flags & kRtfInPicture) && index == kSv) {
        SetRtfDestination(r, kDestShapeValue);
        return ReadValueText(r);
    }
    switch (index) {
    case kShpbottom: s->shapeBottom = value; break;
    case kShpbxignore: s->shapeHorizontalWordIgnored = 1; break;
    case kShpbyignore: s->shapeVerticalWordIgnored = 1; break;
    case kShpbxcolumn: s->shapeHorizontalReference = 2; break;
    case kShpbxmargin: s->shapeHorizontalReference = 0; break;
    case kShpbxpage: s->shapeHorizontalReference = 1; break;
    case kShpbymargin: s->shapeVerticalReference = 0; break;
    case kShpbypage: s->shapeVerticalReference = 1; break;
    case kShpbypara: s->shapeVerticalReference = 2; break;
    case kShpfblwtxt: s->shapeBelowText = value; break;
    case kShpfhdr: s->shapeInHeader = value; break;
    case kShpinst: return SetRtfDestination(r, kDestShapeInstance);
    case kShpleft: s->shapeLeft = value; break;
    case kShplid:
        if (!(g->flags & kRtfInPicture)) {
            s->shapeId = value;
            if (s->shapeProperties) s->shapeProperties->spid = value;
        }
        break;
    case kShplockanchor: s->shapeLockAnchor = 1; break;
    case kShpright: s->shapeRight = value; break;
    case kShprslt:
        r->shapeOpen = 0;
        // The shape's result is what writers leave for readers without
        // shapes: its text and pictures stand in for the shape, and go.
        return SetRtfDestination(r, kDestIgnored);
    case kShptop: s->shapeTop = value; break;
    case kShptxt: return BeginShapeText(r);
    case kShpwr: s->shapeWrap = value; break;
    case kShpwrk: s->shapeWrapSide = value; break;
    case kShpz: s->shapeZ = value == 0 ? -1 : value; break;
    case kSn: return SetRtfDestination(r, kDestShapeName);
    case kSp: return SetRtfDestination(r, kDestShapeProperty);
    case kSv:
        SetRtfDestination(r, kDestShapeValue);
        if (s->propertyIndex == kPictureProperty || s->propertyIndex == kFillPictureProperty) {
            // A picture value in a picture group is read as one (its size
            // is not bounded by the value text's); written as bare text,
            // it is parsed when the value ends.
            s->pictureTarget = s->propertyIndex;
            const uint16_t next = ReadRtfChar(r);
            UnreadRtfChar(r);
            if (next == '{') {
                g->flags |= kRtfInShapePicture;
                return 0;
            }
        }
        return ReadValueText(r);
    default: break;  // the words that ignore the anchor's relation
    }
    return 0;
}

int EndRtfShapeGroup(RtfReader* r, RtfReaderGroupState* g) {
    RtfShapeState* s = r->shapeReader;
    int failed = 0;
    switch (g->destination) {
    case kDestShapeName:
        FindRtfShapeProperty(r, g);
        break;
    case kDestShapeValue:
        if (s && (!(g->flags & kRtfInShapePicture) || (g->flags & kRtfInPicture)) && r->collectLength > 0)
            ApplyRtfShapePropertyValue(r, r->collectBuffer, r->collectLength);
        r->collectLength = 0;
        break;
    case kDestShapeText:
        failed = EndRtfTextFrameGroup(r, g);
        if (s && s->textDepth > 0) --s->textDepth;
        break;
    case kDestShapeInstance: failed = FinishRtfShape(r); break;
    default: break;
    }
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
    return failed;
}

int BeginRtfTextFrameGroup(RtfReader* r, int kind, FrameObject* frame) {
    SetRtfDestination(r, kind);
    if (AllocRtfDestinationData(r, sizeof(RtfShapeTextRecord))) return SetRtfDestination(r, kDestIgnored);
    auto* record = static_cast<RtfShapeTextRecord*>(RtfDestinationRecord(r->groupState, kind));
    record->frame = frame;
    // A table or a positioned paragraph of the body does not go on inside
    // the text.
    SaveRtfBodyState(r, &record->saved);
    record->framePosition = r->framePosition;
    record->previousFramePosition = r->previousFramePosition;
    record->frameStory = r->frameStory;
    record->frameHome = r->frameHome;
    ClearRtfFramePosition(&r->framePosition);
    ClearRtfFramePosition(&r->previousFramePosition);
    r->frameStory = r->frameHome = nullptr;
    return 0;
}

int EndRtfTextFrameGroup(RtfReader* r, RtfReaderGroupState* g) {
    auto* record = static_cast<RtfShapeTextRecord*>(RtfDestinationRecord(g, g->destination));
    if (!record) return 0;
    if (r->textLength > g->destinationStart && !CommitRtfParagraph(r)) return 1;
    if (EndRtfTable(r)) return 1;
    RestoreRtfCommitState(r, record->saved);
    r->table = record->saved.table;
    r->framePosition = record->framePosition;
    r->previousFramePosition = record->previousFramePosition;
    r->frameStory = record->frameStory;
    r->frameHome = record->frameHome;
    return 0;
}

Story* GetRtfTextFrameStory(RtfReader* r) {
    for (RtfReaderGroupState* g = r->groupState; g; g = g->outer) {
        if (g->destination != kDestShapeText && g->destination != kDestDrawingText) continue;
        auto* record = static_cast<RtfShapeTextRecord*>(RtfDestinationRecord(g, g->destination));
        return record && record->frame ? record->frame->story : nullptr;
    }
    return nullptr;
}

int PlaceRtfDrawingObject(RtfReader* r, DrawObject* object, const RtfShapeAnchor& anchor, FrameObject* text) {
    if (!State(r)) return 1;
    return PlaceTopLevel(r, object, anchor, text);
}

int TakeRtfShapePicture(RtfReader* r, RtfReaderGroupState* g, PictureRecord* picture) {
    RtfShapeState* s = r->shapeReader;
    if (!(g->flags & kRtfInShapePicture)) return 0;
    // A picture value outside a shape's property set shows nowhere.
    if (!s || !s->shapeProperties || !picture) {
        if (picture) DestroyPictureRecord(picture);
        return 1;
    }
    const int32_t index = s->blips.AddPicture(picture, 0);
    if (index < 0) {
        DestroyPictureRecord(picture);
        return 1;
    }
    const int32_t id = s->pictureTarget == kFillPictureProperty ? prop::fillBlip : prop::pib;
    if (OptionalValue* slot = s->shapeProperties->Slot(id)) slot->Set(index + 1);
    return 1;
}

namespace {

// The text frame an object of the body's page shows its text in: a group
// member's own, or a top-level object's host.
FrameObject* TextFrameOf(DrawObject* object) {
    return object->hostItem ? static_cast<FrameObject*>(object->hostItem) : nullptr;
}

struct ChainWalk {
    Document* doc;
    std::vector<DrawObject*> objects;
};

}  // namespace

void LinkRtfTextBoxes(Document* doc) {
    DrawingPage* page = doc->objectLayer;
    if (!page) return;
    ChainWalk walk{doc, {}};
    for (int i = 0; i < page->count; ++i)
        if (DrawObject* top = page->objects[i])
            top->Visit(
                [](DrawObject* o, void* user) {
                    static_cast<ChainWalk*>(user)->objects.push_back(o);
                    return 1;
                },
                &walk);
    for (DrawObject* from : walk.objects) {
        const int32_t next = from->nextTextBox;
        if (!next) continue;
        from->nextTextBox = 0;
        FrameObject* frame = TextFrameOf(from);
        if (!frame) continue;
        for (DrawObject* to : walk.objects) {
            if (to == from || (to->id != next && to->id != -next)) continue;
            FrameObject* following = TextFrameOf(to);
            // The text flows on from the first box into the second.
            if (following && LinkTextFrames(doc, frame, following, nullptr, 0)) from->id = -from->id;
            break;
        }
    }
}

namespace {

uint32_t ZOrderOf(const RtfShapeState* s, const DrawObject* object) {
    if (!s) return 0;
    const auto known = s->zOrders.find(object);
    return known == s->zOrders.end() ? 0 : uint32_t(known->second);
}

// The objects join the page by z-order: each in front of those of a lower
// or equal number and behind those of a higher one; among equal numbers the
// one read later stands in front. The page's own objects keep their order.
void InsertByZOrder(const RtfShapeState* s, DrawingPage* page, const std::vector<DrawObject*>& objects) {
    const int existing = page->count;
    std::vector<DrawObject*> adding;
    adding.reserve(objects.size());
    for (DrawObject* object : objects)
        if (AddDrawingObject(page, object)) adding.push_back(object);
    std::stable_sort(adding.begin(), adding.end(),
                     [s](const DrawObject* a, const DrawObject* b) { return ZOrderOf(s, a) < ZOrderOf(s, b); });
    std::vector<DrawObject*> merged;
    merged.reserve(size_t(page->count));
    size_t next = 0;
    for (int i = 0; i < existing; ++i) {
        DrawObject* own = page->objects[i];
        while (next < adding.size() && ZOrderOf(s, adding[next]) < ZOrderOf(s, own)) merged.push_back(adding[next++]);
        merged.push_back(own);
    }
    while (next < adding.size()) merged.push_back(adding[next++]);
    std::copy(merged.begin(), merged.end(), page->objects);
}

// The staging page lets go of its objects (their new pages hold them).
void EmptyStagingPage(DrawingPage* page) {
    if (!page) return;
    for (int i = 0; i < page->count; ++i) page->objects[i]->Release();
    page->count = 0;
}

}  // namespace

void MoveRtfObjectsToPages(RtfReader* r) {
    Document* doc = r->document;
    const RtfShapeState* s = r->shapeReader;
    if (DrawingPage* staged = r->bodyObjects; staged && staged->count > 0) {
        const std::vector<DrawObject*> objects(staged->objects, staged->objects + staged->count);
        if (DrawingPage* page = BodyDrawingPage(doc)) InsertByZOrder(s, page, objects);
        EmptyStagingPage(staged);
    }
    if (DrawingPage* staged = r->headerObjects; staged && staged->count > 0 && doc->sections.count > 0) {
        // Each to the page of the section whose header or footer it is in.
        std::vector<std::vector<DrawObject*>> bySection(size_t(doc->sections.count));
        for (int i = 0; i < staged->count; ++i) {
            DrawObject* object = staged->objects[i];
            const InlineObject* host = object->hostItem;
            const int section = host && host->headerSection >= 0 && host->headerSection < doc->sections.count
                                    ? host->headerSection
                                    : 0;
            bySection[size_t(section)].push_back(object);
        }
        for (int i = 0; i < doc->sections.count; ++i) {
            if (bySection[size_t(i)].empty()) continue;
            Section& section = doc->sections.items[i];
            if (!section.objectLayer) section.objectLayer = NewDrawingPage();
            if (section.objectLayer) InsertByZOrder(s, section.objectLayer, bySection[size_t(i)]);
        }
        EmptyStagingPage(staged);
    }
}

void FreeRtfShapeState(RtfReader* r) {
    FreeMem(r->collectBuffer);
    r->collectBuffer = nullptr;
    r->collectLength = r->collectCapacity = 0;
    DeleteDrawingPage(r->bodyObjects);
    DeleteDrawingPage(r->headerObjects);
    r->bodyObjects = r->headerObjects = nullptr;
    RtfShapeState* s = r->shapeReader;
    if (!s) return;
    DeleteShapePropertySet(s->shapeProperties, 1);
    if (s->groupObject) s->groupObject->Release();
    for (int i = 0; i < s->groupStackCount; ++i) s->groupStackObjects[i]->Release();
    if (s->textFrame) FreeInlineObject(r->document, s->textFrame);
    if (s->nameBlock) FreeLanguageStringList(s->nameBlock);
    delete s;
    r->shapeReader = nullptr;
}
