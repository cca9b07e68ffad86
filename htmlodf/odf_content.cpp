// The body side of the OpenDocument element dispatch (also header and
// footer content): paragraphs and headings with their styles, spaces,
// tabs, line breaks, hyperlinks, spans, sections, lists, footnotes and
// endnotes, bookmarks and references, index marks, the tab stops of the
// table of contents, page fields and the fields shown as their text.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/list_style.h"
#include "docmodel/styles.h"
#include "docmodel/text_frames.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/index_entries.h"
#include "docmodel/tab_list.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "docstruct/hyperlink_table.h"

namespace {

// Instruction id that StartHyperlink and EndHyperlink write into the paragraph's text. The value
// beside it is the link's index in the document's hyperlink table, and 0 ends the link.
constexpr int kHyperlinkId = 19;
// Set among the pending paragraph flags when a section element ends, beside the page break flags
// that a paragraph's style can ask for.
constexpr uint32_t kSectionBreakFlag = 0x10;
// A paragraph is cut once its text grows past this many units, so that a
// document without paragraph breaks still fits the model's paragraphs.
constexpr int kParagraphSplitUnits = 16000;
// Upper limit for the count of one text:s element, so that a huge number in the file cannot fill
// the paragraph with spaces.
constexpr int kMaxSpaces = 1024;
// Built-in style whose paragraph format a new note's frame is based on.
constexpr uint32_t kTextFootnoteStyle = TEXT_ID(16320);
// The meta data's dates, beside the summary texts.
constexpr int kCreationDate = -1;
// Like kCreationDate this is negative, which lets EndMetaElement tell the dates from the summary
// texts with a single test for an offset below zero.
constexpr int kSavedDate = -2;

OpenDocumentParse& S() { return OdfState(); }

// Ends a paragraph that grew too long; the next part starts with the
// character properties in force.
void SplitLongParagraph() {
    // The test comes after the append, so a paragraph can pass the limit by the size of the last
    // piece: 15990 units plus a piece of 30 gives 16020 and is then cut, while exactly 16000 stays
    // whole. A piece, such as a field record, is therefore never divided here.
    OpenDocumentParse& s = S();
    if (s.paragraphText.length <= kParagraphSplitUnits) return;
    EndOdfParagraph();
    // Needed because the next part is a new paragraph with no start element of its own; nothing
    // else here would give its first run the properties the text had before the cut.
    s.runCharProperties = s.paragraphCharProperties;
}

// Common way in for plain text and finished field records. Bookmarks, note marks and index entries
// go to AppendOdfText directly, so they do not trigger the length check; the paragraph is then cut
// at the next call that makes it.
void AppendUnits(const uint16_t* units, int n) {
    AppendOdfText(&S().paragraphText, units, n, 1);
    SplitLongParagraph();
}

void AppendUnit(uint16_t unit) { AppendUnits(&unit, 1); }

// Picks the paragraph format in three steps: the named style if the file holds it, else the
// default paragraph style, else a style made up here from the document's first paragraph format.
// The heading level has to be in the parse state before any of them is applied, and is cleared at
// the end so that the next plain paragraph does not take it over.
void StartParagraph(const char** attributes) {
    OpenDocumentParse& s = S();
    // A heading's level: text:outline-level, or text:level in the older form.
    if (FindOdfAttributeValue(attributes, kOdfATextOutlineLevel))
        s.headingLevel = GetOdfIntAttribute(attributes, kOdfATextOutlineLevel, 0);
    else if (FindOdfAttributeValue(attributes, kOdfATextLevel))
        s.headingLevel = GetOdfIntAttribute(attributes, kOdfATextLevel, 0);
    wchar_t name[129];
    // A style the file names but does not hold counts as none.
    if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, 129) &&
        FindOdfStyle(name, kOdfFamilyParagraph)) {
        ApplyOdfNamedStyle(name, kOdfFamilyParagraph, 1, 0);
    } else if (OdfStyle* standard = FindOdfDefaultStyle(kOdfFamilyParagraph)) {
        // A paragraph without a style has the default style's.
        ApplyOdfParagraphStyle(standard);
    } else if (s.currentTarget) {
        // A paragraph without a style has the document's default format at
        // the format's own text size (as a paragraph whose style sets no
        // size has), not the one before it; an unstyled heading is numbered
        // at its own level and an unstyled list paragraph from its list.
        OdfStyle plain;
        // The whole style is zeroed so that each property not set below reads as absent. The two
        // indexes set to -1 need their own value, since zero would point at an entry.
        std::memset(static_cast<void*>(&plain), 0, sizeof plain);
        plain.family = kOdfFamilyParagraph;
        plain.paraFormat = s.document->paraFormats.items[0];
        GiveOdfFormatDefaults(s.document, &plain.paraFormat);
        plain.modelStyleIndex = -1;
        plain.masterPage = -1;
        ApplyOdfParagraphStyle(&plain);
    }
    // The level has done its work once the style is applied. Left standing, it would make a
    // following text:p look like a heading.
    s.headingLevel = 0;
}

// Builds a table entry from the attributes and opens the link in the paragraph's text. The link's
// own text gathers in elementText and is written by EndHyperlink, so the start instruction is
// already in place when it arrives.
void StartHyperlink(const char** attributes) {
    OpenDocumentParse& s = S();
    HyperlinkTableEntry entry;
    // Clears the unused fields too, so that no leftover stack contents get into the entry handed
    // to FindOrAddHyperlink.
    std::memset(&entry, 0, sizeof entry);
    entry.kind = 5;
    wchar_t text[kLinkAddressUnits + 1];
    GetOdfStringAttribute(attributes, kOdfAXlinkHref, L"", text, kLinkAddressUnits + 1);
    // "#name" is a place in this document.
    if (text[0] == '#') SetLinkField(entry.location, kLinkLocationUnits, text + 1);
    else SetLinkField(entry.address, kLinkAddressUnits, text);
    GetOdfStringAttribute(attributes, kOdfAOfficeName, L"", text, kLinkNameUnits + 1);
    SetLinkField(entry.name, kLinkNameUnits, text);
    s.elementText.length = 0;
    // An element with neither address nor location makes no table entry. Index 0 stands for no
    // link, so its text is kept but no start or end instruction is written around it.
    const int index = entry.address[0] || entry.location[0] ? FindOrAddHyperlink(s.document, &entry) : 0;
    s.hyperlinkOpen = index > 0 ? index : 0;
    if (s.hyperlinkOpen) AppendOdfFormatInstruction(&s.paragraphText, kHyperlinkId, s.hyperlinkOpen);
    // A link's own character style (the colour links are shown in) holds
    // for its text as a span's would.
    wchar_t style[129];
    s.linkStylePushed = 0;
    if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", style, 129)) {
        const int before = s.spanDepth;
        ApplyOdfNamedStyle(style, kOdfFamilyText, 1, 1);
        // Whether a style really was pushed shows only in the span depth, as the name may not lead
        // to a style. EndHyperlink takes back a style only if this is set; otherwise it would undo
        // one that belongs to a span around the link.
        s.linkStylePushed = s.spanDepth > before;
    }
}

// The order matters: first the gathered text, then the instruction that ends the link, then the
// link's character style is taken back. The length check comes last, so that a cut it makes falls
// after the link's end and not between its text and the closing instruction.
void EndHyperlink() {
    OpenDocumentParse& s = S();
    AppendOdfText(&s.paragraphText, s.elementText.text, s.elementText.length, 1);
    s.elementText.length = 0;
    if (s.hyperlinkOpen) AppendOdfFormatInstruction(&s.paragraphText, kHyperlinkId, 0);
    s.hyperlinkOpen = 0;
    if (s.linkStylePushed) ApplyOdfNamedStyle(nullptr, kOdfFamilyText, 0, 0);
    s.linkStylePushed = 0;
    SplitLongParagraph();
}

// Maps style:num-format to the model's number style: "I" gives 1, "i" gives 2, and a missing or
// different format, such as "1" or "a", gives 0.
int PageNumberStyle(const char** attributes) {
    const char* format = FindOdfAttributeValue(attributes, kOdfAStyleNumFormat);
    if (format && std::strcmp(format, "I") == 0) return 1;
    if (format && std::strcmp(format, "i") == 0) return 2;
    return 0;
}

// Turns the field left open by the start element into a record. The kinds are 1 for the page
// number, 14 for the page count, and the file name, document information and user kinds set by
// StartTextField; those last three also need a format of at least 0. Any other kind, such as the
// -1 for fields the model lacks, writes the text gathered in elementText.
void EndField() {
    OpenDocumentParse& s = S();
    if (s.fieldKind == 1 || s.fieldKind == 14) {
        uint16_t record[64];
        int size = 64;
        const int made = s.fieldKind == 1 ? MakePageNumberField(record, &size, 0, s.fieldFormat)
                                          : MakeNumberStyleField(record, &size, -1, 0, s.fieldFormat);
        // If the record cannot be made nothing is added, not even the text the document holds for
        // the field.
        if (made) AppendUnits(record, size);
    } else if ((s.fieldKind == kFieldFileName || s.fieldKind == kFieldDocumentInfo || s.fieldKind == kFieldUserInfo) &&
               s.fieldFormat >= 0) {
        uint16_t record[kTextFieldUnits];
        int size = kTextFieldUnits;
        const int made = s.fieldKind == kFieldFileName      ? MakeFileNameField(record, &size, s.fieldFormat)
                         : s.fieldKind == kFieldDocumentInfo ? MakeDocumentInfoField(record, &size, s.fieldFormat)
                                                             : MakeUserInfoField(record, &size, s.fieldFormat);
        if (made) AppendUnits(record, size);
    } else {
        // Shown as the text the document holds for it.
        AppendUnits(s.elementText.text, s.elementText.length);
    }
    s.elementText.length = 0;
    s.fieldKind = 0;
}

// The elements that StartTextField opens and EndField closes. Both the start and the end dispatch
// ask this, so an element listed here goes through the pair together. A field with no counterpart
// in the model belongs here too, since EndField writes its text.
bool IsTextField(int id) {
    switch (id) {
    case kOdfETextSenderFirstname:
    case kOdfETextSenderLastname:
    case kOdfETextSenderInitials:
    case kOdfETextSenderTitle:
    case kOdfETextSenderPosition:
    case kOdfETextSenderEmail:
    case kOdfETextSenderPhonePrivate:
    case kOdfETextSenderFax:
    case kOdfETextSenderCompany:
    case kOdfETextSenderPhoneWork:
    case kOdfETextSenderStreet:
    case kOdfETextSenderCity:
    case kOdfETextSenderPostalCode:
    case kOdfETextSenderCountry:
    case kOdfETextSenderStateOrProvince:
    case kOdfETextAuthorName:
    case kOdfETextAuthorInitials:
    case kOdfETextTitle:
    case kOdfETextSubject:
    case kOdfETextInitialCreator:
    case kOdfETextKeywords:
    case kOdfETextDescription:
    case kOdfETextChapter:
    case kOdfETextFileName:
    case kOdfETextTemplateName: return true;
    default: return false;
    }
}

// The fields the model has for the element: the file name, the document
// information of the meta data, and the user's name parts for the sender;
// the other sender details and the author's initials stay the text the
// document holds.
void StartTextField(int id, const char** attributes) {
    OpenDocumentParse& s = S();
    s.elementText.length = 0;
    // The -1 defaults mean a field shown as its text. They stay for elements that fall to the
    // switch's default, for example the chapter or the sender's city.
    s.fieldKind = -1;
    s.fieldFormat = -1;
    switch (id) {
    case kOdfETextFileName:
    case kOdfETextTemplateName: {
        const char* display = FindOdfAttributeValue(attributes, kOdfATextDisplay);
        s.fieldKind = kFieldFileName;
        // Format 1 is for a display of "full" or "path"; other values and a missing attribute give
        // 0.
        s.fieldFormat = display && (std::strcmp(display, "full") == 0 || std::strcmp(display, "path") == 0) ? 1 : 0;
        return;
    }
    case kOdfETextTitle: s.fieldFormat = 0; break;
    case kOdfETextSubject: s.fieldFormat = 1; break;
    case kOdfETextInitialCreator:
    case kOdfETextAuthorName: s.fieldFormat = 2; break;
    case kOdfETextKeywords: s.fieldFormat = 3; break;
    case kOdfETextDescription: s.fieldFormat = 4; break;
    case kOdfETextSenderLastname: s.fieldKind = kFieldUserInfo, s.fieldFormat = 0; return;
    case kOdfETextSenderFirstname: s.fieldKind = kFieldUserInfo, s.fieldFormat = 1; return;
    case kOdfETextSenderInitials: s.fieldKind = kFieldUserInfo, s.fieldFormat = 2; return;
    // Cases that break out of the switch are document information fields and get their kind below
    // it; those that return have already set their kind, or keep -1.
    default: return;
    }
    s.fieldKind = kFieldDocumentInfo;
}

bool IsDateField(int id) {
    return id == kOdfETextDate || id == kOdfETextTime || id == kOdfETextCreationDate || id == kOdfETextCreationTime;
}

// Dates and times: a field that shows its value in the picture of the
// named date style.
void StartDateField(int id, const char** attributes) {
    OpenDocumentParse& s = S();
    s.elementText.length = 0;
    s.fieldValue = 0;
    // The picture used when the element names no date style, the style is not found, or its
    // picture is empty.
    std::wcscpy(s.fieldDateFormat, L"dd-mm-yyyy");
    wchar_t name[501];
    if (GetOdfStringAttribute(attributes, kOdfAStyleDataStyleName, L"", name, 501)) {
        const OdfStyle* style = FindOdfStyle(name, kOdfFamilyDateStyle);
        if (style && style->dateFormat[0]) std::wcscpy(s.fieldDateFormat, style->dateFormat);
    }
    bool isTime = false;
    if (const char* v = FindOdfAttributeValue(attributes, kOdfATextDateValue)) s.fieldValue = ParseOdfDateTimeValue(v);
    if (const char* v = FindOdfAttributeValue(attributes, kOdfATextTimeValue)) {
        // Read after the date value, so with both attributes present the time value wins and the
        // field counts as a time.
        s.fieldValue = ParseOdfDateTimeValue(v);
        isTime = true;
    }
    const bool fixed = OdfValueIs(FindOdfAttributeValue(attributes, kOdfATextFixed), "true");
    if (id == kOdfETextCreationDate) s.fieldFormat = 0;
    else if (id == kOdfETextCreationTime) s.fieldFormat = 1;
    else s.fieldFormat = fixed ? (isTime ? 3 : 2) : (isTime ? 5 : 4);
    s.fieldKind = 2;
}

// The date field being read, in its date style's picture, holding its
// value: 1 when built (*size its units), 0 when *size is too small (it
// then holds the units needed).
int MakeDateFieldRecord(uint16_t* out, int* size) {
    const OpenDocumentParse& s = S();
    if (!MakeDateTimeField(out, size, s.fieldDateFormat, s.fieldFormat, 0)) return 0;
    // The value can be set only in a finished record, which is why a failed build returns before
    // this line. The call that merely asks for the size passes no buffer and must not get here.
    SetFieldLong(out, kDateTimeByte, s.fieldValue);
    return 1;
}

// Works in two passes: the first has no buffer and only fills in the size needed, the second
// builds the record. A record of 1024 units or more is left out, as it would not fit the local
// buffer.
void EndDateField() {
    OpenDocumentParse& s = S();
    int size = 0;
    MakeDateFieldRecord(nullptr, &size);
    if (size > 0 && size < 1024) {
        uint16_t record[1024];
        if (MakeDateFieldRecord(record, &size)) AppendUnits(record, size);
    }
    s.elementText.length = 0;
    s.fieldKind = 0;
}

// A reference to a bookmark or a reference mark that shows its target's
// page or chapter number becomes a reference field, which keeps the text
// the document holds for it for a target that is missing or has no
// number; a reference of any other format shows that text.
void StartReference(const char** attributes, bool referenceMark) {
    OpenDocumentParse& s = S();
    s.elementText.length = 0;
    // referenceAsText has three states: 0 no reference open, 1 show the gathered text, 2 build a
    // reference field. It starts at 1, so each early return below leaves a reference that still
    // shows the document's text.
    s.referenceAsText = 1;
    wchar_t read[kOdfReferenceTargetUnits], name[kOdfReferenceTargetUnits];
    if (!GetOdfStringAttribute(attributes, kOdfATextRefName, L"", read, kOdfReferenceTargetUnits) || !read[0]) return;
    const char* format = FindOdfAttributeValue(attributes, kOdfATextReferenceFormat);
    // A missing format is let through and later counts as a page reference; only a format that is
    // given and is neither page nor chapter stays text.
    if (format && !OdfValueIs(format, "page") && !OdfValueIs(format, "chapter")) return;
    // Must form the name just as InsertOdfBookmark does, prefix included, because the substitute
    // names are recorded under that form.
    if (referenceMark) swprintf(name, kOdfReferenceTargetUnits, L"Ref_%ls", read);
    else std::wcscpy(name, read);
    // If the mark's name was changed when it was stored, this gives the stored name. With no
    // substitute recorded so far the name is copied unchanged.
    LookUpSubstituteName(name, referenceMark ? 1 : 0, s.referenceTarget, kOdfReferenceTargetUnits);
    s.referenceShow = format && OdfValueIs(format, "chapter") ? kReferenceShowText : kReferenceShowPage;
    s.referenceAsText = 2;
}

void EndReference() {
    OpenDocumentParse& s = S();
    if (s.referenceAsText == 2) {
        uint16_t record[kReferenceFieldUnits] = {};
        int size = kReferenceFieldUnits;
        if (MakeReferenceField(record, &size, kReferenceBookmark, s.referenceShow, s.referenceTarget)) {
            // The document's own text stands where the target gives none.
            int n = 0;
            wchar_t* kept = FieldTextAt(record, kReferenceResultUnit);
            // The bound leaves room for the closing zero, so longer text is cut. Units below 0x20,
            // such as tabs and line breaks, are left out of the kept result.
            for (int i = 0; i < s.elementText.length && n + 1 < kReferenceResultUnits; ++i)
                if (s.elementText.text[i] >= 0x20) kept[n++] = wchar_t(s.elementText.text[i]);
            if (n > 0) {
                kept[n] = 0;
                // Set only when some text was kept; an empty result is not marked as one to keep.
                SetFieldByte(record, kReferenceStateByte, kReferenceKeepsResult);
            }
            AppendUnits(record, size);
        } else {
            AppendUnits(s.elementText.text, s.elementText.length);
        }
    } else if (s.referenceAsText) {
        AppendUnits(s.elementText.text, s.elementText.length);
    }
    s.referenceAsText = 0;
    s.elementText.length = 0;
}

// An index entry of the name (its first 43 characters).
void InsertIndexEntry(const uint16_t* text, int length) {
    std::wstring name(reinterpret_cast<const wchar_t*>(text), size_t(length < 43 ? length : 43));
    uint16_t record[72];
    int room = 72;
    // Appended without the length check. If the escape cannot be made, for instance because it
    // needs more than the 72 units, the entry is left out.
    if (MakeNameEscape(record, &room, name.c_str())) AppendOdfText(&S().paragraphText, record, room, 0);
}

// Ends the range opened by an index mark's start element. The flag makes an end element without a
// start do nothing, and clearing it stops the gathering before the entry is inserted.
void EndIndexMark() {
    OpenDocumentParse& s = S();
    if (!s.collectIndexText) return;
    s.collectIndexText = 0;
    InsertIndexEntry(s.indexText.text, s.indexText.length);
    s.indexText.length = 0;
}

// The entry template of a table of contents: its tab stops go into the
// paragraph style it names and the styles that take that one as parent.
void StartTocTemplate(const char** attributes) {
    OpenDocumentParse& s = S();
    wchar_t name[kOdfNameUnits];
    s.tocEntryStyle = -1;
    if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, kOdfNameUnits))
        for (int i = 0; i < s.styleCount && s.tocEntryStyle < 0; ++i)
            if (s.styles[i].family == kOdfFamilyParagraph && std::wcscmp(s.styles[i].name, name) == 0) s.tocEntryStyle = i;
    if (s.tocTabs) FreeMem(s.tocTabs);
    // Starts from a list with no source. The list before it is freed first, since a template may
    // start while one is still held.
    s.tocTabs = CopyTabList(nullptr);
}

// Adds the template's tab stops to a copy of the style's own list and points the style at the
// result. The shared list in the document is not changed, because other formats may use it by
// index.
void MergeTocTabs(OdfStyle* style) {
    OpenDocumentParse& s = S();
    Document* doc = s.document;
    const int own = style->paraFormat.tabList;
    TabList* merged = CopyTabList(own > 0 && own < doc->tabLists.count ? &doc->tabLists.items[own] : nullptr);
    // AddTabStop may hand back a different list, so its result replaces the pointer. When it
    // returns null the list so far is kept and that one stop is missing. Stops the style already
    // has stay as they are.
    for (int i = 0; merged && i < s.tocTabs->count; ++i)
        if (TabList* grown = AddTabStop(merged, &s.tocTabs->stops[i], kTabKeepExisting)) merged = grown;
    if (!merged) return;
    const int index = FindOrAddTabList(doc, merged);
    // The merged list belongs to this function and is freed whether or not the table took it; the
    // style keeps only the index.
    FreeMem(merged);
    if (index >= 0) style->paraFormat.tabList = int16_t(index);
}

void EndTocTemplate() {
    OpenDocumentParse& s = S();
    if (s.tocTabs && s.tocEntryStyle >= 0 && s.tocEntryStyle < s.styleCount) {
        // Down the chain of styles that inherit from it, each style once.
        int at = s.tocEntryStyle;
        for (int steps = 0; at >= 0 && steps < s.styleCount; ++steps) {
            MergeTocTabs(&s.styles[at]);
            const wchar_t* parent = s.styles[at].name;
            int next = -1;
            // The search for a child begins after the current style, so the index grows at each
            // step and the walk ends even if the file's parent names form a circle. Only the first
            // child found is followed at each level.
            for (int i = at + 1; i < s.styleCount && next < 0; ++i)
                if (s.styles[i].family == kOdfFamilyParagraph && std::wcscmp(s.styles[i].parentStyleName, parent) == 0)
                    next = i;
            at = next;
        }
    }
    if (s.tocTabs) FreeMem(s.tocTabs);
    s.tocTabs = nullptr;
    s.tocEntryStyle = -1;
}

// Footnotes and endnotes: a frame of its own holds the body, and a mark
// in the text refers to it; the body starts with the mark repeated and a
// space.
void StartNote(int id, const char** attributes) {
    OpenDocumentParse& s = S();
    // The element text:note covers both sorts and tells them apart by its note class, while the
    // older form has an element for each. Only the value "endnote" makes a text:note an endnote.
    const bool endnote = id == kOdfETextEndnote ||
                         (id == kOdfETextNote && OdfValueIs(FindOdfAttributeValue(attributes, kOdfATextNoteClass), "endnote"));
    if (endnote) ++s.endnoteCount;
    else ++s.footnoteCount;
    s.noteIsEndnote = endnote ? 1 : 0;
    // Clears what the last note left behind. The citation element then fills in the label, and
    // StartNoteBody makes the frame, so the label is known before either mark is built.
    s.currentNote = nullptr;
    s.noteLabel[0] = 0;
    s.noteBodyOpen = 0;
}

void StartNoteBody() {
    OpenDocumentParse& s = S();
    Document* doc = s.document;
    // A second body element inside the same note is ignored; otherwise it would replace the note
    // that EndNote is to put its mark for.
    if (s.currentNote) return;
    int format = GetBuiltinStyleFormat(doc, kTextFootnoteStyle);
    if (format < 0) format = 0;
    FrameObject* note = CreateFrameObject(doc, nullptr, kObjectNote | kObjectInText, MakeFrameParaFormat(doc, format));
    if (!note) return;
    if (s.noteIsEndnote) note->flags |= kNoteEndnote;
    MakeUniqueObjectName(note);
    uint16_t mark[kNoteMarkTextLength];
    if (!BuildNoteMarkText(doc, mark, note, s.noteLabel, 0)) {
        // The frame is not yet recorded in the parse state, so it has to be released here. With
        // currentNote still null, EndNote adds no mark to the text.
        FreeInlineObject(doc, note);
        return;
    }
    s.currentNote = note;
    // Switches the target before anything is appended, so that the repeated mark and the space
    // open the note's body and not the paragraph that refers to it.
    EnterOdfStory(note->story);
    s.noteBodyOpen = 1;
    AppendOdfText(&s.paragraphText, mark, kNoteMarkTextLength, 0);
    // The format sets the number apart from the note's text (the office
    // suites put it before the text's indent); a space stands for that.
    const uint16_t space = ' ';
    AppendOdfText(&s.paragraphText, &space, 1, 0);
}

void EndNote() {
    OpenDocumentParse& s = S();
    // Leaves the note's story first: the mark appended below belongs to the text around the note,
    // not at the end of its body.
    if (s.noteBodyOpen) EnterOdfStory(nullptr);
    s.noteBodyOpen = 0;
    if (s.currentNote) {
        uint16_t mark[kNoteMarkTextLength];
        if (BuildNoteMarkText(s.document, mark, s.currentNote, s.noteLabel, 1))
            AppendOdfText(&s.paragraphText, mark, kNoteMarkTextLength, 1);
    }
    s.currentNote = nullptr;
}

// A bookmark is a point: start elements make it, end elements nothing.
void InsertOdfBookmark(const char** attributes, bool referenceMark) {
    OpenDocumentParse& s = S();
    wchar_t read[301], name[301];
    GetOdfStringAttribute(attributes, kOdfATextName, L"", read, 301);
    if (!read[0]) return;
    // The prefix keeps a reference mark apart from a bookmark of the same name: a mark "Fig"
    // becomes "Ref_Fig", a bookmark stays "Fig".
    if (referenceMark) swprintf(name, 301, L"Ref_%ls", read);
    else std::wcscpy(name, read);
    // A name is entered as used only when a unique one was found. If the search gives up, the name
    // as read is restored and the bookmark is still made with it.
    if (MakeUniqueReferenceName(name, referenceMark ? 1 : 0, 301)) AddReferenceName(name);
    uint16_t record[kBookmarkFieldUnits + 2];
    int length = kBookmarkFieldUnits + 2;
    if (!MakeBookmarkField(record, &length, uint32_t(s.document->bookmarkSequence), name)) return;
    // Counted up only after the record was built, so a failed bookmark uses up no number.
    ++s.document->bookmarkSequence;
    AppendOdfText(&s.paragraphText, record, length, 0);
}

// The summary texts of the meta data; keywords are gathered into one text.
bool EndMetaElement(int id) {
    OpenDocumentParse& s = S();
    int offset;
    switch (id) {
    case kOdfEDcTitle: offset = kSummaryTitle; break;
    case kOdfEDcSubject: offset = kSummarySubject; break;
    case kOdfEMetaInitialCreator: offset = kSummaryAuthor; break;
    case kOdfEMetaKeyword: offset = kSummaryKeywords; break;
    case kOdfEDcDescription: offset = kSummaryComments; break;
    case kOdfEMetaCreationDate: offset = kCreationDate; break;
    case kOdfEDcDate: offset = kSavedDate; break;
    case kOdfEMetaEditingCycles: {
        int cycles = 0;
        for (int i = 0; i < s.elementText.length && s.elementText.text[i] >= '0' && s.elementText.text[i] <= '9'; ++i)
            if (cycles < 100000) cycles = cycles * 10 + (s.elementText.text[i] - '0');
        s.document->tracking.editCycle = cycles;
        s.elementText.length = 0;
        return true;
    }
    default: return false;
    }
    std::wstring text(reinterpret_cast<const wchar_t*>(s.elementText.text), size_t(s.elementText.length));
    if (offset < 0) {
        const int32_t time = ParseOdfIsoDate(text.c_str(), int(text.size()));
        // A date that does not give a positive time leaves the document's present value alone.
        if (time > 0) (offset == kCreationDate ? s.document->creationTime : s.document->modificationTime) = time;
        s.elementText.length = 0;
        return true;
    }
    if (offset == kSummaryKeywords) {
        const size_t room = sizeof s.keywords / sizeof s.keywords[0] - 1;
        // Each keyword element adds to the text gathered so far: "red" and then "blue" give "red,
        // blue". The whole joined text is stored again each time, cut to the size of the buffer.
        std::wstring joined = s.keywords[0] ? std::wstring(s.keywords) + L", " + text : text;
        if (joined.size() > room) joined.resize(room);
        std::wcscpy(s.keywords, joined.c_str());
        text = joined;
    }
    SetSummaryText(s.document, offset, text.c_str());
    s.elementText.length = 0;
    return true;
}

}  // namespace

bool IsSkippedOdfContent(int id) {
    switch (id) {
    case kOdfEDrawCircle:
    case kOdfEDrawMeasure:
    case kOdfEDrawControl:
    case kOdfEOfficeForms: return true;
    default: return false;
    }
}

// A phonetic guide: its base and its reading collected apart, then one
// ruby field in the line.
std::vector<uint16_t>& RubyBase() {
    // Kept in a function-local static rather than the parse state, so it outlives a single
    // document. The ruby start element and EndRuby both clear it, which keeps one guide's text out
    // of the next.
    static std::vector<uint16_t> base;
    return base;
}

std::vector<uint16_t>& RubyReading() {
    static std::vector<uint16_t> reading;
    return reading;
}

// Writes a ruby field if both parts have text. When the reading is empty or the field cannot be
// made, the base alone goes in as plain text; a reading without a base adds nothing. Both buffers
// are copied and cleared first, so every path leaves them empty.
void EndRuby() {
    std::wstring base(RubyBase().begin(), RubyBase().end()), reading(RubyReading().begin(), RubyReading().end());
    RubyBase().clear();
    RubyReading().clear();
    int size = 0;
    // Called without a buffer just to learn the size; the record is then allocated to fit.
    MakeRubyField(nullptr, &size, base.c_str(), reading.c_str(), 0, 0);
    std::vector<uint16_t> record(size_t(size > 0 ? size : 0), 0);
    if (size > 0 && !base.empty() && !reading.empty() && MakeRubyField(record.data(), &size, base.c_str(), reading.c_str(), 0, 0))
        AppendUnits(record.data(), size);
    else if (!base.empty())
        AppendUnits(reinterpret_cast<const uint16_t*>(base.data()), int(base.size()));
}

// Dispatches a start element. The handlers for tracked changes, shapes and tables report whether
// they took the element, and the first to do so ends the search. What is left reaches the second
// switch, which mostly sets up state for OdfContentElementEnd to use: counters, the text buffer
// and the open field.
void OdfContentElementStart(int id, const char** attributes) {
    OpenDocumentParse& s = S();
    if (IsSkippedOdfContent(id)) {
        // Counted instead of set, so that skipped elements inside one another can each be matched
        // by an end.
        ++s.skipDepth;
        return;
    }
    if (StartOdfChangeElement(id, attributes)) return;
    if (StartOdfShapeElement(id, attributes)) return;
    switch (id) {
    case kOdfEDrawFrame: StartOdfFrame(attributes); return;
    case kOdfEDrawImage: ReadOdfImage(attributes); return;
    case kOdfEOfficeBinaryData: s.elementText.length = 0; return;
    case kOdfEDrawObjectOle: ReadOdfEmbeddedObject(attributes); return;
    default: break;
    }
    if (IsTextField(id)) {
        StartTextField(id, attributes);
        return;
    }
    if (IsDateField(id)) {
        StartDateField(id, attributes);
        return;
    }
    if (StartOdfTableElement(id, attributes)) return;
    switch (id) {
    case kOdfETextRuby:
        RubyBase().clear();
        RubyReading().clear();
        s.elementText.length = 0;
        break;
    case kOdfETextP:
    case kOdfETextH: StartParagraph(attributes); break;
    case kOdfETextNote:
    case kOdfETextFootnote:
    case kOdfETextEndnote: StartNote(id, attributes); break;
    case kOdfETextNoteCitation:
    case kOdfETextFootnoteCitation:
    case kOdfETextEndnoteCitation:
        GetOdfStringAttribute(attributes, kOdfATextLabel, L"", s.noteLabel, 30);
        break;
    case kOdfETextNoteBody:
    case kOdfETextFootnoteBody:
    case kOdfETextEndnoteBody: StartNoteBody(); break;
    case kOdfETextBookmarkStart:
    case kOdfETextBookmark: InsertOdfBookmark(attributes, false); break;
    case kOdfETextReferenceMarkStart:
    case kOdfETextReferenceMark: InsertOdfBookmark(attributes, true); break;
    case kOdfETextS: {
        // A text:s without a count is one space. A count of zero or less adds none, as the loop
        // does not run.
        int n = FindOdfAttributeValue(attributes, kOdfATextC) ? GetOdfIntAttribute(attributes, kOdfATextC, 1) : 1;
        if (n > kMaxSpaces) n = kMaxSpaces;
        for (int i = 0; i < n; ++i) AppendUnit(' ');
        break;
    }
    case kOdfETextTabStop:
    case kOdfETextTab: AppendUnit('\t'); break;
    case kOdfETextLineBreak: AppendUnit('\n'); break;
    case kOdfETextA: StartHyperlink(attributes); break;
    case kOdfETextSpan: {
        wchar_t name[129];
        int pushed = 0;
        if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, 129)) {
            const int before = s.spanDepth;
            ApplyOdfNamedStyle(name, kOdfFamilyText, 1, 1);
            pushed = s.spanDepth > before;
        }
        // Spans nested deeper than the array are still counted, so starts and ends stay paired,
        // but nothing is noted for them and nothing is looked up at their end.
        if (s.spanNesting < kOdfSpanDepth) s.spanPushed[s.spanNesting] = uint8_t(pushed);
        ++s.spanNesting;
        break;
    }
    case kOdfETextSection: {
        // A hidden section shows nothing.
        if (OdfValueIs(FindOdfAttributeValue(attributes, kOdfATextDisplay), "none")) {
            s.skipDepth = 1;
            break;
        }
        wchar_t name[129];
        // A section takes over the background of the one around it, or none at the top level. Its
        // own style replaces that only if its shading has pattern 1. The minimum keeps the index
        // inside the array when the sections go deeper than it holds.
        Shading background = s.sectionDepth > 0 ? s.sectionBackgrounds[std::min(s.sectionDepth, kOdfSectionDepth) - 1]
                                                : Shading{};
        const OdfStyle* style = nullptr;
        if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, 129)) {
            ApplyOdfNamedStyle(name, kOdfFamilySection, 1, 0);
            const int found = FindOdfStyleIndex(name, kOdfFamilySection);
            if (found >= 0 && found < s.styleCount) style = &s.styles[found];
            if (style && style->cellFormat.shading.pattern == 1) background = style->cellFormat.shading;
        }
        if (s.sectionDepth < kOdfSectionDepth) {
            s.sectionBackgrounds[s.sectionDepth] = background;
            int16_t* indents = s.sectionIndents[s.sectionDepth];
            const int16_t* outer = s.sectionDepth > 0 ? s.sectionIndents[s.sectionDepth - 1] : nullptr;
            // Indents add up through nested sections: 300 inside an outer 200 is stored as 500, so
            // the innermost entry alone gives the full indent. The sum is clamped to what 16 bits
            // hold.
            for (int side = 0; side < 2; ++side)
                indents[side] = Clamp16((outer ? outer[side] : 0) + (style ? style->sectionIndent[side] : 0));
        }
        ++s.sectionDepth;
        break;
    }
    case kOdfETextList: {
        // A list without a usable style name goes on with the style of the list around it, or 0 at
        // the top. The stack holds 16 levels; a list nested deeper takes the last one, so at a
        // nesting of 20 entry 15 is read.
        int list = s.listNesting > 0 ? s.listStyleStack[(s.listNesting > 16 ? 16 : s.listNesting) - 1] : 0;
        wchar_t name[kOdfListStyleNameUnits];
        if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, kOdfListStyleNameUnits)) {
            const int found = FindListStyleByName(s.document, name);
            if (found != 0xFFFF && found > 0) list = found;
        }
        if (s.listNesting < 16) s.listStyleStack[s.listNesting] = int16_t(list);
        ++s.listNesting;
        break;
    }
    // Counts open items, while listNesting counts open lists. The two have to stay apart, since a
    // list can be open with no item started.
    case kOdfETextListItem: ++s.listDepth; break;
    case kOdfETextListHeader:
        s.inListHeader = 1;
        ++s.listDepth;
        break;
    case kOdfETextTableOfContent: s.inTableOfContent = 1; break;
    case kOdfETextReferenceRef: StartReference(attributes, true); break;
    case kOdfETextBookmarkRef: StartReference(attributes, false); break;
    case kOdfETextAlphabeticalIndexMarkStart:
    case kOdfETextTocMarkStart:
        // From here the text is also gathered for the entry. Emptying the buffer drops what an
        // earlier mark without an end may have left.
        s.collectIndexText = 1;
        s.indexText.length = 0;
        break;
    case kOdfETextAlphabeticalIndexMarkEnd: EndIndexMark(); break;
    case kOdfETextTocMarkEnd:
        s.collectIndexText = 0;  // no mark is made
        s.indexText.length = 0;
        break;
    case kOdfETextAlphabeticalIndexMark: {
        wchar_t value[501];
        if (GetOdfStringAttribute(attributes, kOdfATextStringValue, L"", value, 501) && value[0])
            InsertIndexEntry(reinterpret_cast<const uint16_t*>(value), int(std::wcslen(value)));
        break;
    }
    case kOdfETextTableOfContentEntryTemplate: StartTocTemplate(attributes); break;
    case kOdfETextIndexEntryTabStop:
        // Takes the address of the pointer, as the list may be replaced when it grows. A tab stop
        // outside an entry template has no list to go to and is ignored.
        if (s.tocTabs) AddOdfTabStop(&s.tocTabs, attributes);
        break;
    case kOdfETextPageNumber:
    case kOdfETextPageCount:
        s.fieldKind = id == kOdfETextPageNumber ? 1 : 14;
        s.fieldFormat = PageNumberStyle(attributes);
        s.elementText.length = 0;
        break;
    default: break;
    }
}

// Closes what OdfContentElementStart opened. Cases that return have dealt with elementText
// themselves; those that break reach the last line, which empties it so that the text of one
// element does not run into the next.
void OdfContentElementEnd(int id) {
    OpenDocumentParse& s = S();
    // Asked only in the meta data part, so that the same elements met in other parts do not change
    // the document's summary.
    if (s.part == kOdfPartMeta && EndMetaElement(id)) return;
    if (EndOdfChangeElement(id)) return;
    if (EndOdfShapeElement(id)) {
        s.elementText.length = 0;
        return;
    }
    if (id == kOdfEOfficeBinaryData) {
        ReadOdfImageData(reinterpret_cast<const wchar_t*>(s.elementText.text), size_t(s.elementText.length));
        s.elementText.length = 0;
        return;
    }
    // Does not return: a later step of this function empties the element text.
    if (id == kOdfEDrawImage) EndOdfImage();
    if (id == kOdfEDrawFrame) {
        EndOdfFrame();
        s.elementText.length = 0;
        return;
    }
    if (EndOdfTableElement(id)) {
        s.elementText.length = 0;
        return;
    }
    if (IsTextField(id) || id == kOdfETextPageNumber || id == kOdfETextPageCount) {
        EndField();
        return;
    }
    if (IsDateField(id)) {
        EndDateField();
        return;
    }
    switch (id) {
    case kOdfETextP:
    case kOdfETextH: {
        EndOdfParagraph();
        // A break after the paragraph is one before the body's next.
        OdfTextTarget* t = s.currentTarget;
        // Only paragraphs of the body pass their break on. In a header, a note or a frame the
        // request is just cleared below.
        if (t && t->breakAfter && t->story == &s.document->body) {
            // With nothing pending yet, the page format and section get -1 first. If something is
            // pending, for instance from a section's end, its values are kept and the break is
            // merely added to the flags.
            if (!s.pendingApply) {
                s.pendingPageFormat = -1;
                s.pendingSection = -1;
            }
            // A breakAfter of 1 asks for a page break; any other value that is not zero gives the
            // second kind.
            s.pendingParagraphFlags |= t->breakAfter == 1 ? kParaBreakPage : kParaBreakKind1;
            s.pendingApply = 1;
        }
        if (t) t->breakAfter = 0;
        break;
    }
    case kOdfETextA: EndHyperlink(); return;
    case kOdfETextRubyBase:
    case kOdfETextRubyText: {
        std::vector<uint16_t>& to = id == kOdfETextRubyBase ? RubyBase() : RubyReading();
        // Replaces rather than adds, so with several base or reading elements in one guide the
        // last one counts.
        to.assign(s.elementText.text, s.elementText.text + s.elementText.length);
        s.elementText.length = 0;
        return;
    }
    case kOdfETextRuby: EndRuby(); return;
    case kOdfETextNote:
    case kOdfETextFootnote:
    case kOdfETextEndnote: EndNote(); break;
    case kOdfETextSpan:
        if (s.spanNesting > 0) {
            --s.spanNesting;
            // Only a span that found its style restores what it changed.
            if (s.spanNesting < kOdfSpanDepth && s.spanPushed[s.spanNesting])
                ApplyOdfNamedStyle(nullptr, kOdfFamilyText, 0, 0);
        }
        break;
    case kOdfETextSection:
        if (s.sectionDepth > 0) --s.sectionDepth;
        // A section's end is not written at once but left pending with its flag, to be applied
        // later; the page format is set to 0 here, unlike the -1 a paragraph's break starts from.
        s.pendingParagraphFlags |= kSectionBreakFlag;
        s.pendingPageFormat = 0;
        s.pendingSection = -1;
        s.pendingApply = 1;
        break;
    case kOdfETextList:
        // The guards on these counters keep an end element without its start from taking them
        // below zero, where they would index before the arrays.
        if (s.listNesting > 0) --s.listNesting;
        break;
    case kOdfETextListItem:
        if (s.listDepth > 0) --s.listDepth;
        break;
    case kOdfETextListHeader:
        s.inListHeader = 0;
        if (s.listDepth > 0) --s.listDepth;
        break;
    case kOdfETextTableOfContent: s.inTableOfContent = 0; break;
    case kOdfETextReferenceRef:
    case kOdfETextBookmarkRef: EndReference(); return;
    case kOdfETextTableOfContentEntryTemplate: EndTocTemplate(); break;
    default: break;
    }
    s.elementText.length = 0;
}

namespace {

// Bookmark and reference-mark names by their case-folded form, so that a
// file with tens of thousands of marks of one name reads in linear time:
// the names in use, the first substitute recorded for a name read (of its
// kind), and where the search for a free suffix ended last for a name read.
struct ReferenceNameIndex {
    // Holds folded names, so "Fig" and "FIG" count as the same name.
    std::unordered_set<std::wstring> used;
    // Keys come from SubstituteKey, values are indexes into the parse state's substituteNames
    // array. The two must be emptied together, or an index would point at an entry of another
    // document.
    std::unordered_map<std::wstring, int> substitutes;
    // Keyed by capacity and the name as read, not folded. The value is the next number to try and
    // the last name given out.
    std::unordered_map<std::wstring, std::pair<int, std::wstring>> resume;
};
// Lives outside the parse state, so it can outlast a document. The functions below take a count of
// zero in the parse state as the sign that its contents no longer hold.
ReferenceNameIndex gReferenceNames;

// Lower-cases a copy in place. All lookups of used and substitute names go through it, which makes
// them ignore case.
std::wstring FoldedName(const wchar_t* name) {
    std::wstring key(name);
    if (!key.empty()) CharLowerBuffW(key.data(), DWORD(key.size()));
    return key;
}

// Puts the kind in front so that bookmarks and reference marks do not share substitutes: kind 1
// with "Ref_Fig" gives "1|ref_fig".
std::wstring SubstituteKey(int kind, const wchar_t* read) { return std::to_wstring(kind) + L"|" + FoldedName(read); }

}  // namespace

int IsReferenceNameUsed(const wchar_t* name) {
    // With no names recorded, the index may still hold those of an earlier document, so it is not
    // asked.
    if (S().referenceNameCount == 0) return 0;
    return gReferenceNames.used.count(FoldedName(name)) ? 1 : 0;
}

// Adds "_number" to the name in place and shortens the name so that the result has at most 19
// characters, or fewer if the capacity demands it. With number 7 the suffix takes 2 and up to 17
// characters stay; with 100 it takes 4 and 15 stay. Returns 0, leaving the name untouched, when
// not even one character could stay.
int AppendNumberSuffix(int number, wchar_t* name, int capacity) {
    wchar_t suffix[16];
    const int n = swprintf(suffix, 16, L"_%d", number);
    const int limit = capacity > 0 && capacity - 1 < 19 ? capacity - 1 : 19;
    const int keep = limit - n;
    if (keep < 1) return 0;
    if (int(std::wcslen(name)) > keep) name[keep] = 0;
    std::wcscat(name, suffix);
    return 1;
}

namespace {

// Remembers that the name read is stored as `used`; false without memory.
bool AddSubstituteName(const std::wstring& read, int kind, const wchar_t* used) {
    OpenDocumentParse& s = S();
    // The array doubles from 8 entries. Pointer and capacity change only after the call succeeded,
    // so without memory the old array stays valid.
    if (s.substituteNameCount >= s.substituteNameCapacity) {
        const int capacity = s.substituteNameCapacity ? s.substituteNameCapacity * 2 : 8;
        auto* grown = static_cast<OdfSubstituteName*>(
            ReallocMem(s.substituteNames, uint32_t(capacity) * sizeof(OdfSubstituteName), 0));
        if (!grown) return false;
        s.substituteNames = grown;
        s.substituteNameCapacity = capacity;
    }
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t(read.size() + 1) * 2, 0));
    if (!copy) return false;
    std::wmemcpy(copy, read.c_str(), read.size() + 1);
    // The first entry of a document drops the keys left from an earlier one, whose indexes no
    // longer mean anything.
    if (s.substituteNameCount == 0) gReferenceNames.substitutes.clear();
    gReferenceNames.substitutes.emplace(SubstituteKey(kind, read.c_str()), s.substituteNameCount);  // keeps the first
    OdfSubstituteName& entry = s.substituteNames[s.substituteNameCount++];
    entry.read = copy;
    entry.kind = kind;
    std::wcsncpy(entry.used, used, 20);
    // wcsncpy writes no closing zero when the source fills all 20 units, so it is set here. Names
    // from MakeUniqueReferenceName have at most 20 characters and fit whole.
    entry.used[20] = 0;
    return true;
}

}  // namespace

// Changes the name in place until it is unused and at most 20 characters long. Suffixes pile up:
// with "Fig" in use the next is "Fig_1", and after that "Fig_1_2". A free name of 30 characters is
// cut to 17 and gets "_1". On failure it returns 0 with the name as read put back. It does not
// mark the name as used; the caller must call AddReferenceName.
int MakeUniqueReferenceName(wchar_t* name, int kind, int capacity) {
    std::wstring read(name);
    // The candidates for a name read come in a fixed order and names in use
    // stay in use, so the search goes on where it ended for the same name.
    const std::wstring resumeKey = std::to_wstring(capacity) + L"|" + read;
    int number = 1;
    if (S().referenceNameCount == 0) gReferenceNames.resume.clear();
    const auto last = gReferenceNames.resume.find(resumeKey);
    if (last != gReferenceNames.resume.end() && int(last->second.second.size()) < capacity) {
        number = last->second.first;
        // Goes on from the last name given out, which is normally in use by now, so the loop adds
        // the next number to it. For a third "Fig" it starts with "Fig_1" and number 2.
        std::wcscpy(name, last->second.second.c_str());
    }
    for (; IsReferenceNameUsed(name) || std::wcslen(name) >= 21; ++number) {
        if (number > 100000 || !AppendNumberSuffix(number, name, capacity)) {
            std::wcsncpy(name, read.c_str(), size_t(capacity - 1));
            name[capacity - 1] = 0;
            return 0;
        }
    }
    // Number is still 1 when the name was free as it stood; there is then no search to go on with.
    if (number > 1) gReferenceNames.resume[resumeKey] = {number, name};
    // Only a changed name is recorded, for references that still carry the name read from the
    // file.
    if (read != name && !AddSubstituteName(read, kind, name)) {
        std::wcsncpy(name, read.c_str(), size_t(capacity - 1));
        name[capacity - 1] = 0;
        return 0;
    }
    return 1;
}

// Copies the stored name for a name read, or the name itself if no substitute is known, and
// returns 1 only for a substitute. The copy is cut to the capacity and always closed with a zero.
// Passing the same buffer as name and out is allowed.
int LookUpSubstituteName(const wchar_t* name, int kind, wchar_t* out, int capacity) {
    const OpenDocumentParse& s = S();
    if (capacity <= 0) return 0;
    const auto found = s.substituteNameCount > 0 ? gReferenceNames.substitutes.find(SubstituteKey(kind, name))
                                                 : gReferenceNames.substitutes.end();
    // The index is checked against the count as well, so an entry of the map that has no match in
    // the array is not followed.
    if (found != gReferenceNames.substitutes.end() && found->second < s.substituteNameCount) {
        const OdfSubstituteName& entry = s.substituteNames[found->second];
        std::wcsncpy(out, entry.used, size_t(capacity - 1));
        out[capacity - 1] = 0;
        return 1;
    }
    if (out != name) {
        std::wcsncpy(out, name, size_t(capacity - 1));
        out[capacity - 1] = 0;
    }
    return 0;
}

// Keeps the name both in the parse state's array, which owns the copy, and in the folded set used
// for lookups. Without memory it returns silently and the name does not count as used.
void AddReferenceName(const wchar_t* name) {
    OpenDocumentParse& s = S();
    if (s.referenceNameCount >= s.referenceNameCapacity) {
        const int capacity = s.referenceNameCapacity ? s.referenceNameCapacity * 2 : 16;
        auto* grown = static_cast<wchar_t**>(ReallocMem(s.referenceNames, uint32_t(capacity) * sizeof(wchar_t*), 0));
        if (!grown) return;
        s.referenceNames = grown;
        s.referenceNameCapacity = capacity;
    }
    const size_t n = std::wcslen(name) + 1;
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t(n * 2), 0));
    if (!copy) return;
    std::wmemcpy(copy, name, n);
    // First name of a document: what the index still holds from an earlier one has to go before
    // the insert, since from then on the count is no longer zero and the set is believed.
    if (s.referenceNameCount == 0) {
        gReferenceNames.used.clear();
        gReferenceNames.resume.clear();
    }
    gReferenceNames.used.insert(FoldedName(name));
    s.referenceNames[s.referenceNameCount++] = copy;
}

// Frees each copied string before the array that holds it, then sets pointers and counts to zero
// so that a second call finds nothing to free. The index is reset along with them, as its entries
// refer to these arrays.
void FreeReferenceNames() {
    OpenDocumentParse& s = S();
    for (int i = 0; i < s.substituteNameCount; ++i) FreeMem(s.substituteNames[i].read);
    FreeMem(s.substituteNames);
    s.substituteNames = nullptr;
    s.substituteNameCount = s.substituteNameCapacity = 0;
    for (int i = 0; i < s.referenceNameCount; ++i) FreeMem(s.referenceNames[i]);
    FreeMem(s.referenceNames);
    s.referenceNames = nullptr;
    s.referenceNameCount = s.referenceNameCapacity = 0;
    gReferenceNames = ReferenceNameIndex();
}
