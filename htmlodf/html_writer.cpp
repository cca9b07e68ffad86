// The HTML export's driver: the page's head with its title, meta lines and
// style sheet, the body tag, the walk over the body story and the end of
// the page; the clipboard header with its byte offsets; and the picture
// folders (a temporary folder while writing, a folder beside the page
// afterwards in file mode).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "graphics/colours.h"
#include "htmlodf/html_vocabulary.h"
#include "htmlodf/html_writer.h"
#include "layout/pagination.h"
#include "services/busy_state.h"
#include "services/language_file.h"

namespace {

// Only the first of these text ids is shown by this code itself, with the busy cursor; the
// cannot-create and write-failed ids go back to the caller through WriteHtml's failureText.
constexpr uint32_t kTextWriting = TEXT_ID(16008);
constexpr uint32_t kTextCannotCreate = TEXT_ID(16017);
constexpr uint32_t kTextWriteFailed = TEXT_ID(16019);
constexpr uint32_t kTextPictureFolder = TEXT_ID(16943);

// Returns 0 on success and 1 on failure, like the other helpers here. The header must keep one
// length whatever the numbers are, because WriteHtml writes it twice over the same bytes. %010d
// counts the sign, so -7 prints as -000000007, still ten characters.
int WriteClipboardHeader(FileObject* file, int startHtml, int endHtml, int startFragment, int endFragment) {
    char header[kHtmlClipboardHeaderBytes + 1];
    const int n = std::snprintf(header, sizeof header,
                                "Version:1.0\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n",
                                startHtml, endHtml, startFragment, endFragment);
    return n == kHtmlClipboardHeaderBytes && FileWrite(header, 1, n, file) == n ? 0 : 1;
}

// The picture folders: beside the page, named after it, and a fresh
// temporary folder that the pictures are written to first.
void SetPictureFolders(HtmlWriter* w, const wchar_t* path) {
    // Worked example: C:\docs\page.htm with the pattern %s_pictures gives the folder name
    // page_pictures and the folder C:\docs\page_pictures. Nothing is created here, only names are
    // chosen.
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    const wchar_t* name = slash ? slash + 1 : path;
    wchar_t stem[261] = {};
    std::wcsncpy(stem, name, 260);
    // Only the last extension goes: a.b.htm becomes a.b.
    if (wchar_t* dot = std::wcsrchr(stem, L'.')) *dot = 0;
    wchar_t pattern[128] = {};
    // A pattern without %s is replaced too, because the mark found below is used without a null
    // check.
    if (GetLanguageString(kTextPictureFolder, pattern, 128) <= 0 || !std::wcsstr(pattern, L"%s")) std::wcscpy(pattern, L"%s_pictures");
    // The text's "%s" takes the page's name; nothing else of it is a format.
    const wchar_t* mark = std::wcsstr(pattern, L"%s");
    std::swprintf(w->pictureFolderName, 261, L"%.*ls%ls%ls", int(mark - pattern), pattern, stem, mark + 2);
    // The length includes the backslash, so folder and name join directly. A path without one
    // gives 0 and leaves a relative folder.
    const size_t folderLength = slash ? size_t(slash - path + 1) : 0;
    std::swprintf(w->pictureFolder, 261, L"%.*ls%ls", int(folderLength), path, w->pictureFolderName);
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH, temp);
    // The 16 units kept back leave room for the four digits and a short file name behind them.
    if (n == 0 || n > MAX_PATH - 16) std::wcscpy(temp, L".\\");
    // The step 7919 shares no factor with 10000, so successive tries land on different numbers: a
    // tick count of 123456 gives 3456, then 1375. A plain file of that name also rules a number
    // out, since no folder could be made there.
    for (int i = 0; i < 10000; ++i) {
        const int number = int((GetTickCount() + DWORD(i) * 7919u) % 10000u);
        std::swprintf(w->tempPictureFolder, 261, L"%ls%04d", temp, number);
        if (!FolderExists(w->tempPictureFolder) && !FileExists(w->tempPictureFolder)) break;
    }
}

// A nonzero result means failure, and each || chain stops at the first call that fails, so nothing
// more is written after an error.
int WriteHead(HtmlWriter* w) {
    if (WriteHtmlTag(w, kTagHtml, 0, 0, 0) || WriteHtmlTag(w, kTagHead, 1, 0, 0) ||
        WriteHtmlString(w, L"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"))
        return 1;
    if (w->document && w->document->summary) {
        const wchar_t* s = w->document->summary;
        wchar_t title[61] = {};
        std::wcsncpy(title, s + kSummaryTitle, 60);
        if (WriteHtmlTag(w, kTagTitle, 1, 0, 0) || WriteHtmlEscapedText(w, title, nullptr) ||
            WriteHtmlTag(w, kTagTitle + 1, 0, 1, 0))
            return 1;
        static const struct {
            int offset, room;
            const wchar_t* name;
        } kMeta[] = {{kSummarySubject, 60, L"subject"}, {kSummaryKeywords, 120, L"keywords"},
                     {kSummaryAuthor, 60, L"author"}, {kSummaryComments, kSummaryUnits - kSummaryComments, L"description"}};
        for (const auto& m : kMeta) {
            // The summary is one block of fixed-width fields. Copying the whole room first and
            // then cutting at the first null keeps a completely filled field from running on into
            // the next one.
            std::wstring text(s + m.offset, size_t(m.room));
            text.resize(std::wcslen(text.c_str()));
            if (text.empty()) continue;
            // The list is shared by the tags that carry attributes, so it is emptied before each
            // use; otherwise the name and content of the previous meta line would be added again.
            w->pendingAttributes.clear();
            if (WriteHtmlAttribute(w, kAttrName, m.name, &w->pendingAttributes, 1, 1) ||
                WriteHtmlAttribute(w, kAttrContent, text.c_str(), &w->pendingAttributes, 1, 1) ||
                WriteHtmlTag(w, kTagMeta, 1, 0, 1))
                return 1;
        }
    }
    // On the clipboard the style sheet opens the body, inside the fragment
    // that other programs take.
    return (!w->asClipboard && WriteHtmlStyles(w)) || WriteHtmlTag(w, kTagHead + 1, 1, 0, 0);
}

// Stored colours are the colour index plus one, and 0 means not set: 3 writes index 2, while 0
// writes no attribute.
void AddColour(HtmlWriter* w, int attributeId, int stored) {
    if (stored <= 0) return;
    wchar_t text[16];
    FindHtmlColour(text, stored - 1, 100);
    WriteHtmlAttribute(w, attributeId, text, &w->pendingAttributes, 1, 1);
}

int WriteBodyAttributes(HtmlWriter* w) {
    Document* doc = w->document;
    w->pendingAttributes.clear();
    AddColour(w, kAttrBgcolor, doc->pageColour);
    AddColour(w, kAttrLink, doc->linkColour);
    AddColour(w, kAttrAlink, doc->activeLinkColour);
    AddColour(w, kAttrVlink, doc->visitedLinkColour);
    const wchar_t* picture = doc->backgroundPicture;
    // The temporary folder is made only when a picture needs it. WriteHtml later takes its
    // existence as the sign that there are pictures to move.
    if (picture && picture[0] && (FolderExists(w->tempPictureFolder) || CreateFolderTree(w->tempPictureFolder, 0))) {
        // The copy's name is the writer's own; only its kind comes from
        // the picture's name.
        const bool keep = !NeedsPictureConversion(picture);
        // The dot is looked for after the last backslash, so C:\my.pics\photo counts as having no
        // extension.
        const wchar_t* slash = std::wcsrchr(picture, L'\\');
        const wchar_t* dot = std::wcsrchr(slash ? slash : picture, L'.');
        wchar_t name[32], file[300], reference[600];
        std::swprintf(name, 32, L"background.%ls", keep && dot && CompareWideStrings(dot, L".gif", 0) == 0 ? L"gif" : L"jpg");
        std::swprintf(file, 300, L"%ls\\%ls", w->tempPictureFolder, name);
        // The two calls report success differently: 0 from the copy, 1 from the conversion. If
        // either fails, the page is still written, just without a background.
        const bool written = keep ? CopyFileRaw(picture, file) == 0 : ConvertPictureFile(picture, file, L"JPG") == 1;
        if (written) {
            // A clipboard page has no folder beside it, so it points to the temporary file by full
            // path. A saved page names its final folder relatively, although the file gets there
            // only when WriteHtml moves it at the end.
            if (w->asClipboard) std::swprintf(reference, 600, L"file:///%ls", file);
            else std::swprintf(reference, 600, L"%ls/%ls", w->pictureFolderName, name);
            WriteHtmlAttribute(w, kAttrBackground, reference, &w->pendingAttributes, 1, 1);
        }
    }
    return WriteHtmlTag(w, kTagBody, 1, 0, 1);
}

// Closes from the inside out: inline tags, lists, border box, form, then the page. The html
// closing tag must come last, because WriteHtml counts back over it to find the end of the
// fragment.
int WriteEnd(HtmlWriter* w) {
    if (CloseHtmlInlineTags(w) || CloseHtmlLists(w) || CloseHtmlBorderBox(w)) return 1;
    if (w->open[kOpenForm]) {
        w->open[kOpenForm] = 0;
        if (WriteHtmlTag(w, kTagForm + 1, 1, 0, 0)) return 1;
    }
    return WriteHtmlTag(w, kTagBody + 1, 1, 0, 0) || WriteHtmlTag(w, kTagHtml + 1, 1, 0, 0);
}

}  // namespace

// Returns 1 on success and 0 on failure, the reverse of the helpers above. A missing document or
// path also returns 0 but leaves failureText at 0.
int WriteHtml(Document* doc, const wchar_t* path, int32_t asClipboard, uint32_t* failureText) {
    if (failureText) *failureText = 0;
    if (!doc || !path || !path[0]) return 0;
    HWND frame = GetActiveWindow();
    SetBusyCursor(frame ? frame : GetDesktopWindow(), int(kTextWriting));
    wchar_t full[MAX_PATH + 1] = {};
    // On success the result is the length; when the buffer is too small it is the size needed,
    // hence the upper check. In both failure cases the path is used as given.
    const DWORD fullLength = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    if (fullLength == 0 || fullLength >= MAX_PATH) std::wcsncpy(full, path, MAX_PATH);
    FileObject* file = FileOpen(full, L"wb");
    if (!file) {
        if (failureText) *failureText = kTextCannotCreate;
        SetBusyCursor(nullptr, 0);
        return 0;
    }
    HtmlWriter writer;
    HtmlWriter* w = &writer;
    w->document = doc;
    w->file = file;
    w->asClipboard = asClipboard ? 1 : 0;
    w->dpiX = HtmlScreenDpi(LOGPIXELSX);
    w->dpiY = HtmlScreenDpi(LOGPIXELSY);
    // Custom colours live in the selected document colour list, so this comes before any colour is
    // written.
    SelectDocumentColours(&doc->colours);
    // Tables need their laid-out cell widths.
    RelayoutToPage(doc, 0x7FFF, 0);
    // Reserves the header's bytes with placeholder numbers; the real offsets are known only after
    // the page is complete.
    bool ok = !w->asClipboard || WriteClipboardHeader(file, 0, 0, 0, -7) == 0;
    SetPictureFolders(w, full);
    ok = ok && WriteHead(w) == 0;
    const int startFragment = FileTell(file);
    // Writing edits nothing: list labels reuse one another's walks back.
    BeginListNumberingPass();
    ok = ok && WriteBodyAttributes(w) == 0 && (!w->asClipboard || WriteHtmlStyles(w) == 0) &&
         WriteHtmlStory(w, &doc->body) == 0;
    // Stands outside the && chain so that the numbering pass is ended after a failed write too.
    EndListNumberingPass();
    ok = ok && WriteEnd(w) == 0;
    // Flushing here brings out errors still held in the buffer before the old picture folder is
    // emptied below.
    ok = ok && FileFlush(file) != -1 && FileError(file) == 0;
    std::free(w->styleEntries);
    if (ok && !w->asClipboard) {
        // The pictures move beside the page; the results do not matter now.
        if (FolderExists(w->pictureFolder)) DeleteFolderFiles(w->pictureFolder, 1);
        if (FolderExists(w->tempPictureFolder)) {
            if (!FolderExists(w->pictureFolder)) CreateFolderTree(w->pictureFolder, 0);
            MoveFolderFiles(w->tempPictureFolder, w->pictureFolder);
        } else if (FolderExists(w->pictureFolder)) {
            // This export made no pictures, so the folder emptied above is removed as well.
            RemoveFolder(w->pictureFolder);
        }
    }
    if (ok && w->asClipboard) {
        // Offsets are exact byte positions, the ends one past the last byte.
        const int length = FileTell(file);
        // The closing tag has 7 bytes and its line break 2: a length of 5000 gives 4991.
        const int endFragment = length - 9;  // before "\r\n</html>"
        FileSeek(file, 0, 0);
        WriteClipboardHeader(file, kHtmlClipboardHeaderBytes, length, startFragment, endFragment);
        FileSeek(file, 0, 2);
    }
    if (!ok && !w->asClipboard && FolderExists(w->tempPictureFolder)) {
        DeleteFolderFiles(w->tempPictureFolder, 1);
        RemoveFolder(w->tempPictureFolder);
    }
    // The file is closed before RemoveFile, as Windows does not normally delete a file that is
    // still open.
    FileClose(file);
    if (!ok) {
        RemoveFile(full);
        if (failureText) *failureText = kTextWriteFailed;
    }
    SetBusyCursor(nullptr, 0);
    return ok ? 1 : 0;
}
