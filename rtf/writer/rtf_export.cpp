// The export driver: one call writes a whole document as RTF. The bytes go
// to a temporary file beside the one asked for, which takes its place only
// when everything was written, so that a failed export leaves no partial
// file where the caller looks.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/section.h"
#include "layout/pagination.h"
#include "nativefmt/load_dispatch.h"
#include "rtf/writer/rtf_writer.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"

namespace {

constexpr uint32_t kTextCannotCreate = TEXT_ID(16017);
constexpr uint32_t kTextWriteFailed = TEXT_ID(16019);
constexpr uint32_t kTextWriting = TEXT_ID(16008);
constexpr uint32_t kRtfWordList = LIST_ID(15015);

void ReleaseWriter(RtfWriter* w) {
    FreeRtfDrawingObjects(w);
    FreeLanguageStringList(w->keywordBlock);
    FreeLanguageStringList(w->fieldWordBlock);
    FreeLanguageStringList(w->shapeWords);
    std::free(w->groupStack);
    std::free(w->listNumbers);
    std::free(w->listParagraphs);
    std::free(w->fonts);
    std::free(w->referenceTargets);
    std::free(w->commentIds);
    std::free(w->buffer);
    std::memset(w, 0, sizeof *w);
}

// The temporary file's name: the target's with "~" added, or null when
// that does not fit a path.
bool MakeTemporaryPath(const wchar_t* path, wchar_t* out) {
    const size_t n = std::wcslen(path);
    if (n == 0 || n + 2 > size_t(kMaxPathChars)) return false;
    std::wmemcpy(out, path, n);
    out[n] = L'~';
    out[n + 1] = 0;
    return true;
}

int WriteRtfBody(RtfWriter* w) {
    Document* doc = w->document;
    w->bodyStory = &doc->body;
    // The body starts from the paragraph defaults that the document
    // settings just set.
    w->needParagraphReset = 1;
    const Paragraph* first = doc->body.first;
    if (first && WriteRtfSectionChange(w, first->pageFormat, first->section)) return 1;
    // Readers drop the empty paragraph after the file's last paragraph
    // mark: an empty last paragraph of a file is written with its mark.
    // Pasted RTF is inserted: its empty last paragraph only closes the
    // text, and a mark for it would add an empty line after the copied ones.
    const Paragraph* last = first;
    while (last && last->next && last->next->next) last = last->next;
    bool empty = w->mode != kRtfForPasting && last && last->next && last->prev;
    for (int i = 0; empty && i < last->length && last->text[i]; i += 4) empty = last->text[i] == kEscFormat;
    const int endWord = empty ? rtfkw::kPar : -1;
    if (WriteRtfTextList(w, &doc->body, endWord)) return 1;
    return CloseRtfGroup(w);
}

}  // namespace

int ExportRtf(Document* doc, const wchar_t* path, int32_t mode) {
    HWND frame = GetActiveWindow();
    SetBusyCursor(frame ? frame : GetDesktopWindow(), int(kTextWriting));
    SelectDocumentColours(&doc->colours);

    RtfWriter writer;
    RtfWriter* w = &writer;
    std::memset(w, 0, sizeof writer);
    int count = 0;
    w->keywordBlock = LoadLanguageStringList(kRtfWordList, &count);
    w->keywords = static_cast<const wchar_t* const*>(w->keywordBlock);
    w->keywordCount = w->keywords ? count : 0;
    LoadRtfFieldWords(w);
    w->buffer = static_cast<char*>(std::malloc(kRtfOutputBufferSize));

    wchar_t temporary[kMaxPathChars + 1];
    FileObject* file = nullptr;
    if (w->buffer && w->keywordCount > rtfkw::kContentsSwitch && MakeTemporaryPath(path, temporary))
        file = FileOpen(temporary, L"wb");
    if (!file) {
        ShowLoadMessage(kTextCannotCreate, nullptr);
        ReleaseWriter(w);
        SetBusyCursor(nullptr, 0);
        return 0;
    }
    w->document = doc;
    w->outputFile = file;
    w->mode = mode;
    w->delimited = 1;
    w->lastPageFormat = w->lastSection = w->lastParaFormat = w->lastCharFormat = -1;
    w->codePage = int32_t(GetACP());
    w->defaultLanguage = GetDefaultPageLanguage();

    // Pages, layout-built lists and object places must be current.
    RelayoutToPage(doc, 0x7FFF, 0);
    MarkFirstSection(doc);
    CollectRtfReferenceTargets(w);
    CollectRtfDrawingObjects(w);
    CollectRtfPageObjectAnchors(w);

    // Writing edits nothing: list labels reuse one another's walks back.
    BeginListNumberingPass();
    bool ok = WriteRtfPrologue(w) == 0 && WriteRtfBody(w) == 0;
    EndListNumberingPass();
    ok = ok && FlushRtfOutput(w) == 0 && FileFlush(file) != -1 && FileError(file) == 0;
    FileClose(file);
    if (ok) ok = MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok) {
        ShowLoadMessage(kTextWriteFailed, nullptr);
        RemoveFile(temporary);
    }
    ReleaseWriter(w);
    SetBusyCursor(nullptr, 0);
    return ok ? 1 : 0;
}
