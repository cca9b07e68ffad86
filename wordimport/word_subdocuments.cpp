// Subdocuments of a master document: each is read in place by a nested
// import, or shown as its path carrying a link to the file. A file is
// opened only when it is to be read; one that is already being read (the
// file itself, a master above it) is linked, and nesting stops at a fixed
// depth.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <new>

#include "base/base_hooks.h"
#include "base/compound_file.h"
#include "base/files_by_name.h"
#include "base/paths.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "services/language_file.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"
#include "wordformat/word_small_records.h"
#include "wordformat/word_string_tables.h"
#include "wordimport/word_importer.h"

namespace {

constexpr uint32_t kTextProductName = TEXT_ID(16001);
constexpr uint32_t kTextSubdocumentNotOpened = TEXT_ID(16970);
constexpr uint32_t kTextWordTitle = TEXT_ID(19184);
constexpr int kMaxSubdocumentDepth = 9;
constexpr int kPathUnits = 262;

bool SameFile(const wchar_t* a, const wchar_t* b) {
    wchar_t fullA[kPathUnits] = {}, fullB[kPathUnits] = {};
    GetFullPath(fullA, a);
    GetFullPath(fullB, b);
    return _wcsicmp(fullA, fullB) == 0;
}

// The subdocument's path as the file system has it: tried on the master's
// drive, in the master's folder and below it when the stored path names
// nothing.
void ResolveSubdocumentPath(const wchar_t* master, const wchar_t* stored, wchar_t* out) {
    wcsncpy(out, stored, kPathUnits - 1);
    out[kPathUnits - 1] = 0;
    if (FileExists(stored) || !master) return;
    wchar_t drive[kPathUnits] = {}, folder[kPathUnits] = {}, name[kPathUnits] = {}, extension[kPathUnits] = {};
    const int masterParts = SplitPath(master, drive, folder, name, extension);
    wchar_t sDrive[kPathUnits] = {}, sFolder[kPathUnits] = {}, sName[kPathUnits] = {}, sExtension[kPathUnits] = {};
    const int storedParts = SplitPath(stored, sDrive, sFolder, sName, sExtension);
    wchar_t candidate[kPathUnits * 2] = {};
    if (stored[0] == L'\\' && stored[1] != L'\\' && (masterParts & (kPathHasDrive | kPathIsNetwork))) {
        _snwprintf(candidate, kPathUnits - 1, L"%ls%ls", drive, stored);
        if (FileExists(candidate)) return (void)wcsncpy(out, candidate, kPathUnits - 1);
    }
    MakePath(candidate, drive, folder, sName, sExtension);
    if (FileExists(candidate)) return (void)wcsncpy(out, candidate, kPathUnits - 1);
    if (!(storedParts & (kPathHasDrive | kPathIsNetwork)) && stored[0] != L'\\') {
        _snwprintf(candidate, kPathUnits - 1, L"%ls%ls%ls", drive, folder, stored);
        if (FileExists(candidate)) return (void)wcsncpy(out, candidate, kPathUnits - 1);
    }
}

// The file is read already by this import or one of its masters, or the
// chain is as deep as it may go.
bool AlreadyBeingRead(const WordImporter* im, const wchar_t* path) {
    int depth = 0;
    for (const WordImporter* at = im; at; at = at->master, ++depth)
        if (depth >= kMaxSubdocumentDepth || (at->path && SameFile(at->path, path))) return true;
    return false;
}

// The path as text carrying a link to the file, in a paragraph of its own.
int InsertSubdocumentLink(WordImporter* im, const wchar_t* path, uint32_t fc, int32_t piece, int paraFormat,
                          Pap* pap, Chp* chp, CharFormat* endFormat, int* charFormat) {
    if (!path || !path[0]) return 0;
    if (im->textLength > 0 && !CommitParagraph(im, *charFormat, paraFormat, pap)) return 0;
    HyperlinkTableEntry entry{};
    SetLinkField(entry.address, kLinkAddressUnits, path);
    const int index = FindOrAddHyperlink(im->document, &entry);
    if (index < 0) return 0;
    // One field level more, whose text carries the link.
    const uint32_t level = im->fields.depth + 1;
    im->fields.depth = level;
    if (level <= uint32_t(kFieldLevels)) im->fields.hyperlinks[level] = index;
    int ok = ApplyRunFormat(im, fc, piece, paraFormat, pap, chp, endFormat, charFormat);
    if (ok) {
        const size_t n = wcslen(path);
        for (size_t i = 0; ok && i < n; ++i) {
            const uint16_t unit = uint16_t(path[i]);
            ok = AppendImportText(im, &unit, 1);
        }
    }
    if (level <= uint32_t(kFieldLevels)) im->fields.hyperlinks[level] = 0;
    im->fields.depth = level - 1;
    if (ok) ok = ApplyRunFormat(im, fc, piece, paraFormat, pap, chp, endFormat, charFormat);
    return ok && CommitParagraph(im, *charFormat, paraFormat, pap);
}

}  // namespace

const wchar_t* SubdocumentPathAt(WordImporter* im, uint32_t cp) {
    if (!im->masterDocument || !im->fileNames) return nullptr;
    const WordPlc& plc = im->plcfWkb;
    for (int32_t i = 0; i < plc.GetCount(); ++i) {
        if (plc.GetPosition(i) != cp) continue;
        SubdocumentEntry wkb;
        ResetSubdocumentEntry(&wkb);
        const uint32_t size = im->version >= 8 ? 12 : 10;
        if (!plc.GetData(i) || !UnpackSubdocumentEntry(&wkb, plc.GetData(i), size, im->version)) return nullptr;
        const uint32_t name = wkb.fnptFnpd >> 4;
        if (name >= im->fileNames->GetCount()) return nullptr;
        const wchar_t* path = im->fileNames->GetEntry(name);
        return path && path[0] ? path : nullptr;
    }
    return nullptr;
}

int ImportSubdocument(WordImporter* im, const wchar_t* stored, uint32_t fc, int32_t piece, int paraFormat, Pap* pap,
                      Chp* chp, CharFormat* endFormat, int* charFormat) {
    if (!stored || !stored[0]) return 0;
    wchar_t path[kPathUnits];
    ResolveSubdocumentPath(im->path, stored, path);
    if (im->subdocumentsAsLinks || AlreadyBeingRead(im, path))
        return InsertSubdocumentLink(im, path, fc, piece, paraFormat, pap, chp, endFormat, charFormat);
    bool opens = false;
    if (CompoundFile* file = new (std::nothrow) CompoundFile) {
        file->writable = 0;
        opens = file->Open(path, -1) == kCompoundOpened;
        CompoundFile::Release(file);
    }
    if (!opens) {
        wchar_t product[128] = {};
        GetLanguageString(kTextProductName, product, 128);
        BaseFormattedMessage(nullptr, kTextSubdocumentNotOpened, kTextWordTitle, MB_OK | MB_ICONEXCLAMATION, product,
                             path);
        return InsertSubdocumentLink(im, path, fc, piece, paraFormat, pap, chp, endFormat, charFormat);
    }
    // The subdocument's paragraphs follow those of the master read so far.
    if (im->textLength > 0 && !CommitParagraph(im, *charFormat, paraFormat, pap)) return 0;
    WordImporter* nested = new (std::nothrow) WordImporter;
    if (!nested) return 0;
    nested->master = im;
    nested->Import(im->document, path, 0, 1);
    delete nested;
    Document* doc = im->document;
    wcsncpy(doc->fileName, im->path ? im->path : L"", 261);
    doc->fileName[261] = 0;
    Paragraph* last = doc->body.first;
    while (last && last->next && last->next->next) last = last->next;
    im->lastParagraph = last;
    if (!im->paragraphStack.empty()) im->paragraphStack.back() = last;
    im->rereadProperties = 1;
    return 1;
}
