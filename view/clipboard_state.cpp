#include "view/clipboard_state.h"

#include <cstdio>
#include <cstring>

#include "base/files_by_name.h"
#include "base/memory.h"
#include "base/paths.h"
#include "dialogs/message_box.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docmodel/list_style.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docmodel/tab_list.h"
#include "graphics/clipboard_buffer.h"
#include "graphics/colours.h"
#include "view/view_refresh.h"
#include "htmlodf/html_writer.h"
#include "rtf/text/plain_text_export.h"
#include "rtf/writer/rtf_writer.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "view/document_life.h"
#include "view/clip_drawing_layer.h"
#include "view/object_clip.h"
#include "docstruct/hyperlink_table.h"
#include "docmodel/page_formats.h"
#include "view/view_cursor.h"

namespace {

ClipboardState gClipboard;
// The drawings anchored in a copied chain, in gClipboard.document.
DrawingPage* gAnchoredDrawings = nullptr;
UINT gProgramFormat, gRtfFormat, gHtmlFormat, gOleFormat;

constexpr uint32_t kTextQuestionTitle = 1011;
constexpr int32_t kPlainTextAnsi = 7;
constexpr int32_t kPlainTextUnicode = 9;
constexpr uint32_t kRtfWordList = LIST_ID(15015);

HWND ClipboardWindow(HWND fallback) { return App().frameWindow ? App().frameWindow : fallback; }

// Another program may hold the clipboard open for a moment: a few short
// tries before giving up.
bool OpenClipboardPatiently(HWND window) {
    for (int i = 0; i < 25; ++i) {
        if (OpenClipboardWindow(window)) return true;
        Sleep(20);
    }
    return false;
}

void FreeHeldData(int32_t kind, void* data, Document* doc) {
    if (!doc || !data) return;
    if (kind == kClipboardParagraphs) FreeParagraphChain(doc, static_cast<Paragraph*>(data));
    else if (kind == kClipboardObject) FreeInlineObject(doc, static_cast<InlineObject*>(data));
    else if (kind == kClipboardTableCells) FreeTable(static_cast<Table*>(data));
    else if (kind == kClipboardDrawingPage) ReleaseDrawingObjectPage(doc, static_cast<DrawingPage*>(data));
}

Paragraph* LastOf(Paragraph* p) {
    while (p && p->next) p = p->next;
    return p;
}

// A document without a window holding a copy of the clipboard's text: the
// chain is put in front of the new body's empty paragraph and joined to it.
Document* DocumentOfClipboardText() {
    const ClipboardState& c = gClipboard;
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return nullptr;
    Paragraph* chain = nullptr;
    if (Paragraph* held = ClipboardChain(&c)) {
        Paragraph* last = nullptr;
        chain = CopyParagraphRange(doc, c.document, held, nullptr, &last, kCopyClearOutlineMark);
    }
    if (!chain) {
        FreeDocument(doc);
        return nullptr;
    }
    Paragraph* last = LastOf(chain);
    SpliceNodeChain(&doc->body, nullptr, chain);
    int offset = 0;
    if (!MergeWithNextParagraph(doc, &doc->body, last, 0, &offset)) {
        FreeDocument(doc);
        return nullptr;
    }
    // The copied objects were made for a detached chain: the writers walk
    // from a table's cells back to its paragraph through the anchors.
    for (Paragraph* p = doc->body.first; p; p = p->next) AnchorParagraphObjects(doc, &doc->body, p);
    // The floating drawings anchored in the text go on the copy's layer,
    // for the writers to place at their paragraphs.
    if (!AddDrawingPageToBodyLayer(c.document, gAnchoredDrawings, doc)) {
        FreeDocument(doc);
        return nullptr;
    }
    return doc;
}

// A document without a window holding a copy of the clipboard's table
// cells as a table of their own, in front of the body's empty paragraph.
Document* DocumentOfClipboardTable() {
    const ClipboardState& c = gClipboard;
    const Table* held = ClipboardTable(&c);
    if (!held || !c.document) return nullptr;
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return nullptr;
    Table* copy = CopyTable(c.document, held, doc, kTableOfObject, nullptr);
    TableObject* object = copy ? CreateTableObject(doc, copy, 0, 0, nullptr) : nullptr;
    Paragraph* para = object ? NewParagraph(doc, kObjectEscUnits, 1) : nullptr;
    if (!para || !FillObjectParagraph(doc, para, object, 1)) {
        if (para) FreeParagraph(doc, para);
        if (object) FreeInlineObject(doc, object);
        else if (copy) FreeTable(copy);
        FreeDocument(doc);
        return nullptr;
    }
    para->length = kObjectEscUnits;
    para->flags |= kParaObject;
    // The table's paragraph starts the body and its section.
    Paragraph* first = doc->body.first;
    const uint16_t starts = kParaOwnPageFormat | kParaSectionStart;
    para->flags = uint16_t(para->flags | (first->flags & starts));
    para->section = first->section;
    para->pageFormat = first->pageFormat;
    first->flags = uint16_t(first->flags & ~starts);
    SpliceNodeChain(&doc->body, nullptr, para);
    AnchorParagraphObjects(doc, &doc->body, para);
    return doc;
}

// What the clipboard holds as a document of its own, for the writers.
Document* DocumentOfClipboard() {
    if (gClipboard.kind == kClipboardTableCells) return DocumentOfClipboardTable();
    return DocumentOfClipboardText();
}

// The RTF writer spells its words from the language file's list: without
// it there is no RTF to give (and no message to show while another program
// waits for the data).
bool RtfWordsAvailable() {
    int count = 0;
    void* block = LoadLanguageStringList(kRtfWordList, &count);
    FreeLanguageStringList(block);
    return block && count > 0;
}

// Copied text and copied table cells are given as text, RTF and HTML.
bool CanRenderText() {
    const int32_t kind = gClipboard.kind;
    return (kind == kClipboardParagraphs || kind == kClipboardTableCells) && gClipboard.data && gClipboard.document;
}

bool CanRenderRtf() { return CanRenderText() && RtfWordsAvailable(); }

// A buffer that is not handed to the clipboard.
void DropClipboardBuffer(ClipboardBuffer* b) {
    if (b->memory) {
        GlobalUnlock(b->memory);
        GlobalFree(b->memory);
    }
    FreeMem(b);
}

// A table of flat records copied into a block of the target's small pool;
// an empty table stays empty. False without memory.
template <typename T>
bool CopyFlatTable(Document* target, DocTable<T>& to, const DocTable<T>& from) {
    T* copy = nullptr;
    if (from.count > 0 && from.items) {
        copy = static_cast<T*>(GrowDocumentTable(target, nullptr, 0, int(sizeof(T)), from.count, true));
        if (!copy) return false;
        std::memcpy(static_cast<void*>(copy), from.items, size_t(from.count) * sizeof(T));
    }
    to.items = copy;
    to.count = copy ? from.count : 0;
    return true;
}

bool CopyFormatTables(Document* target, const Document* source) {
    if (!CopyFlatTable(target, target->fonts, source->fonts) ||
        !CopyFlatTable(target, target->charFormats, source->charFormats) ||
        !CopyFlatTable(target, target->paraFormats, source->paraFormats) ||
        !CopyFlatTable(target, target->charStyles, source->charStyles) ||
        !CopyFlatTable(target, target->paraStyles, source->paraStyles) ||
        !CopyFlatTable(target, target->sections, source->sections) ||
        !CopyFlatTable(target, target->pageFormats, source->pageFormats) ||
        !CopyFlatTable(target, target->numberingDefs, source->numberingDefs) ||
        !CopyFlatTable(target, target->borderFormats, source->borderFormats) ||
        !CopyFlatTable(target, target->objectFormats, source->objectFormats) ||
        !CopyFlatTable(target, target->attributeSets, source->attributeSets))
        return false;
    // The header and footer frames and the drawing layer stay the source's.
    for (int i = 0; i < target->sections.count; ++i) {
        Section& section = target->sections.items[i];
        section.frameSets = nullptr;
        section.frameSetCount = 0;
        section.objectLayer = nullptr;
    }
    if (source->hyperlinks.count > 0) {
        target->hyperlinks.items = CopyHyperlinkTable(target, source->hyperlinks.items, source->hyperlinks.count);
        if (!target->hyperlinks.items) return false;
        target->hyperlinks.count = source->hyperlinks.count;
    }
    target->tabLists = {};
    if (source->tabLists.count > 0) {
        target->tabLists.items = CopyTabListTable(target, source->tabLists.items, source->tabLists.count);
        if (!target->tabLists.items) return false;
        target->tabLists.count = source->tabLists.count;
    }
    target->listStyles = {};
    if (source->listStyles.count > 0) {
        target->listStyles.items = CopyListStyleArray(target, source->listStyles.items, source->listStyles.count);
        if (!target->listStyles.items) return false;
        target->listStyles.count = source->listStyles.count;
    }
    FreeDocumentColours(&target->colours);
    if (source->colours.count > 0) {
        target->colours.list = CopyColourList(source->colours.list, source->colours.count);
        if (!target->colours.list) return false;
        target->colours.count = source->colours.count;
    }
    return true;
}

}  // namespace

ClipboardState* GetClipboardState() { return &gClipboard; }

Document* NewDocumentWithFormatsOf(const Document* source) {
    if (!source) return nullptr;
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return nullptr;
    FreeDocumentLayout(doc);
    if (!CopyFormatTables(doc, source)) {
        FreeDocument(doc);
        return nullptr;
    }
    return doc;
}

void RegisterClipboardFormats() {
    gProgramFormat = RegisterClipboardFormatName("QLVDOC");
    gRtfFormat = RegisterClipboardFormatName("Rich Text Format");
    gHtmlFormat = RegisterClipboardFormatName("HTML Format");
    gOleFormat = RegisterClipboardFormatName("CLDOC-OLE");
}

UINT ProgramClipboardFormat() {
    if (!gProgramFormat) RegisterClipboardFormats();
    return gProgramFormat;
}
UINT RtfClipboardFormat() { return ProgramClipboardFormat() ? gRtfFormat : 0; }
UINT HtmlClipboardFormat() { return ProgramClipboardFormat() ? gHtmlFormat : 0; }
UINT OleClipboardFormat() { return ProgramClipboardFormat() ? gOleFormat : 0; }

void FreeCommentCopies(Document* source, Comment* comments, int count, InlineObject** frames, wchar_t** authors,
                       int authorCount) {
    FreeCommentTable(comments, count);
    for (int i = 0; frames && i < count; ++i) FreeInlineObject(source, frames[i]);
    PoolFree(frames);
    for (int i = 0; authors && i < authorCount; ++i) PoolFree(authors[i]);
    PoolFree(authors);
}

void ReleaseClipboardComments() {
    ClipboardState& c = gClipboard;
    FreeCommentCopies(c.document, c.comments, c.commentCount, c.commentFrames, c.authorNames, c.authorCount);
    c.comments = nullptr;
    c.commentFrames = nullptr;
    c.authorNames = nullptr;
    c.commentCount = c.authorCount = 0;
}

void SetClipboardAnchoredDrawings(DrawingPage* page) {
    if (gAnchoredDrawings) ReleaseDrawingObjectPage(gClipboard.document, gAnchoredDrawings);
    gAnchoredDrawings = page;
}

void ReleaseClipboardData() {
    ReleaseClipboardComments();
    const ClipboardState held = gClipboard;
    SetClipboardAnchoredDrawings(nullptr);
    gClipboard = ClipboardState{};
    FreeHeldData(held.kind, held.data, held.document);
    if (held.ownsDocument && held.document) FreeDocument(held.document);
}

int DetachClipboardFromDocument() {
    ClipboardState& c = gClipboard;
    if (!c.document) return 1;
    // The comment copies live in the source's pools and go with it.
    ReleaseClipboardComments();
    Document* own = NewDocumentWithFormatsOf(c.document);
    void* copy = nullptr;
    DrawingPage* drawings = nullptr;
    if (own && gAnchoredDrawings && !(drawings = CopyDrawingPageToDocument(c.document, gAnchoredDrawings, own))) {
        FreeDocument(own);
        own = nullptr;
    }
    if (own) {
        if (c.kind == kClipboardParagraphs)
            copy = CopyParagraphRange(own, c.document, static_cast<Paragraph*>(c.data), nullptr, nullptr, 0);
        else if (c.kind == kClipboardTableCells)
            copy = CopyTable(c.document, static_cast<Table*>(c.data), own, kTableOfObject, nullptr);
        else if (c.kind == kClipboardObject)
            copy = CopyInlineObject(own, c.document, static_cast<const InlineObject*>(c.data), 0);
        else if (c.kind == kClipboardDrawingPage)
            copy = CopyDrawingPageToDocument(c.document, static_cast<const DrawingPage*>(c.data), own);
    }
    if (!copy) {
        if (own) {
            ReleaseDrawingObjectPage(own, drawings);
            FreeDocument(own);
        }
        ReleaseClipboardData();
        return 0;
    }
    const int32_t kind = c.kind;
    ReleaseClipboardData();
    gClipboard.kind = kind;
    gClipboard.data = copy;
    gClipboard.document = own;
    gClipboard.ownsDocument = 1;
    gAnchoredDrawings = drawings;
    return 1;
}

void ReleaseClipboardOfDocument(const Document* doc) {
    if (doc && gClipboard.document == doc && !gClipboard.ownsDocument) DetachClipboardFromDocument();
}

int AnnounceClipboardFormats(HWND window, UINT format) {
    if (!OpenClipboardPatiently(ClipboardWindow(window))) return 0;
    ClearClipboard();
    SetClipboardDelayed(ProgramClipboardFormat());
    // Text formats are promised only for content they can be made of.
    if (format == CF_TEXT && !CanRenderText()) format = 0;
    if (format) SetClipboardDelayed(format);
    if (format == CF_TEXT) {
        if (CanRenderRtf()) SetClipboardDelayed(RtfClipboardFormat());
        SetClipboardDelayed(HtmlClipboardFormat());
        SetClipboardDelayed(CF_UNICODETEXT);
    }
    CloseClipboardWindow();
    return 1;
}

int AnnounceProgramFormat(HWND window) {
    if (!OpenClipboardPatiently(ClipboardWindow(window))) return 0;
    SetClipboardDelayed(ProgramClipboardFormat());
    CloseClipboardWindow();
    return 1;
}

int RenderClipboardText(UINT format) {
    if (!CanRenderText()) return 0;
    ClipboardBuffer* buffer = CreateClipboardBuffer(format);
    if (!buffer) return 0;
    wchar_t path[MAX_PATH];
    Document* doc = DocumentOfClipboard();
    bool written = false;
    if (doc && MakeTempFileName(L"qlv", path)) {
        // Each format by its own writer, into a temporary file.
        if (format == RtfClipboardFormat()) written = CanRenderRtf() && ExportRtf(doc, path, kRtfForPasting) == 1;
        else if (format == HtmlClipboardFormat()) written = WriteHtml(doc, path, 1) == 1;
        else written = ExportPlainText(doc, path, format == CF_UNICODETEXT ? kPlainTextUnicode : kPlainTextAnsi, 1) == 1;
        if (!written) RemoveFile(path);
    }
    if (doc) FreeDocument(doc);
    FILE* file = written ? _wfopen(path, L"rb") : nullptr;
    if (!file) {
        if (written) RemoveFile(path);
        DropClipboardBuffer(buffer);
        return 0;
    }
    if (format == CF_UNICODETEXT) fseek(file, 2, SEEK_SET);  // the writer's byte-order mark
    uint8_t block[1024];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0)
        if (WriteClipboardBuffer(buffer, block, uint32_t(got)) != int32_t(got)) break;
    PutClipboardByte(buffer, 0);
    if (format == CF_UNICODETEXT) PutClipboardByte(buffer, 0);
    fclose(file);
    RemoveFile(path);
    return PutClipboardBuffer(buffer) ? 1 : 0;
}

namespace {

// The exit question is asked once: the frame's close renders everything
// while the frame still stands, and the frame's destruction asks for the
// rest again, with no window left to hold a second question.
int gExitAnswer = 0;  // 0 not asked, IDYES or IDNO

bool KeepLargeTextAfterExit() {
    if (!gExitAnswer || !App().shuttingDown) {
        // The program waits for the answer: the question belongs to the
        // frame and stands in front, where the user sees it.
        HWND frame = App().frameWindow && IsWindow(App().frameWindow) ? App().frameWindow : nullptr;
        if (frame) SetForegroundWindow(frame);
        gExitAnswer = ShowMessageBox(frame ? frame : GetFocus(), kTextClipboardTooBig, kTextQuestionTitle,
                                     MB_YESNO | MB_ICONQUESTION) == IDYES
                          ? IDYES
                          : IDNO;
    }
    return gExitAnswer == IDYES;
}

}  // namespace

void RenderClipboardFormats(UINT format, int openClipboard) {
    if (gClipboard.kind != kClipboardParagraphs && gClipboard.kind != kClipboardTableCells) return;
    if (openClipboard && !OwnsClipboardFormat(ProgramClipboardFormat())) return;
    if (openClipboard && !OpenClipboardPatiently(ClipboardWindow(nullptr))) return;
    bool go = true;
    if (format == 0 || format == CF_TEXT) {
        RenderClipboardText(CF_TEXT);
        if (format == 0 && openClipboard) {
            // Large text stays after exit only when the user wants it.
            uint32_t size = 0;
            if (ClipboardBuffer* placed = GetClipboardBuffer(CF_TEXT)) {
                size = GetClipboardBufferSize(placed);
                PutClipboardBuffer(placed);  // a read buffer is only let go
            }
            if (size > kLargeClipboardText && !KeepLargeTextAfterExit()) {
                ClearClipboard();
                go = false;
            }
        }
    }
    if (go && (format == 0 || format == CF_UNICODETEXT)) RenderClipboardText(CF_UNICODETEXT);
    if (go && (format == 0 || format == RtfClipboardFormat())) RenderClipboardText(RtfClipboardFormat());
    if (go && (format == 0 || format == HtmlClipboardFormat())) RenderClipboardText(HtmlClipboardFormat());
    if (openClipboard) CloseClipboardWindow();
}

bool HandleFrameClipboardMessage(UINT message, WPARAM wParam) {
    if (message == WM_RENDERFORMAT) RenderClipboardFormats(UINT(wParam), 0);
    else if (message == WM_RENDERALLFORMATS) RenderClipboardFormats(0, 1);
    else return false;
    return true;
}

int OwnsClipboardFormat(UINT format) {
    HWND frame = App().frameWindow;
    return frame && HasClipboardFormat(format) && (GetClipboardOwnerWindow() == frame || IsOwnClipboardMark(frame)) ? 1
                                                                                                               : 0;
}
