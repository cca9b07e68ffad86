// The data source of a mail-merge main document: the file-name table names
// it (entries flagged as data sources); the viewer reads dBASE tables, so a
// ".dbf" of that name is looked for where the entry says and beside the
// document, and the entry's own name is kept when neither exists.
#include <cwchar>

#include "base/files_by_name.h"
#include "base/paths.h"
#include "docmodel/document.h"
#include "pictures/linked_picture_path.h"
#include "wordformat/word_string_tables.h"
#include "wordimport/word_importer.h"

namespace {

constexpr int kPathUnits = 261;

bool IsDataSourceEntry(const WordStringTable* names, uint32_t i) {
    const uint8_t* extra = names->GetExtraData(i);
    return extra && (extra[0] & 2);
}

// The entry's name, at most 260 characters.
void EntryName(const WordStringTable* names, uint32_t i, wchar_t* out) {
    uint32_t n = names->GetEntryLength(i);
    if (n > kPathUnits - 1) n = kPathUnits - 1;
    const wchar_t* text = names->GetEntry(i);
    for (uint32_t k = 0; k < n; ++k) out[k] = text ? text[k] : 0;
    out[n] = 0;
}

// The candidate exists; paths the file names pass the link check first, so
// that opening a document never reaches a device or a foreign share.
bool CandidateExists(const wchar_t* candidate, const wchar_t* documentPath) {
    wchar_t checked[kPathUnits] = {};
    return CheckLinkedPicturePath(candidate, documentPath, checked, kPathUnits) && FileExists(checked);
}

}  // namespace

int FindMailMergeDataSource(WordImporter* im) {
    const WordStringTable* names = im->fileNames;
    if (!names || !names->GetCount() || !((im->dop.bytes[0] >> 2) & 1)) return 0;
    DocumentMergeData* merge = &im->document->merge;
    if (merge->dataSourcePath[0]) return 0;
    const wchar_t* documentPath = im->path ? im->path : L"";
    wchar_t docDrive[kPathUnits], docFolder[kPathUnits], docName[kPathUnits], docExtension[kPathUnits];
    SplitPath(documentPath, docDrive, docFolder, docName, docExtension);
    int first = -1;
    for (uint32_t i = 0; i < names->GetCount(); ++i) {
        if (!IsDataSourceEntry(names, i)) continue;
        if (first < 0) first = int(i);
        wchar_t entry[kPathUnits], drive[kPathUnits], folder[kPathUnits], name[kPathUnits], extension[kPathUnits];
        EntryName(names, i, entry);
        SplitPath(entry, drive, folder, name, extension);
        const wchar_t* dbf = L".dbf";
        wchar_t candidate[kPathUnits];
        if (drive[0]) {
            MakePath(candidate, drive, folder, name, dbf);
        } else {
            wchar_t joined[2 * kPathUnits];
            _snwprintf(joined, 2 * kPathUnits - 1, L"%ls%ls", docFolder, folder);
            joined[kPathUnits - 1] = 0;
            MakePath(candidate, docDrive, joined, name, dbf);
        }
        bool found = CandidateExists(candidate, documentPath);
        if (!found) {
            MakePath(candidate, docDrive, docFolder, name, dbf);
            found = CandidateExists(candidate, documentPath);
        }
        if (found) {
            wcsncpy(merge->dataSourcePath, candidate, kPathUnits - 1);
            merge->dataSourcePath[kPathUnits - 1] = 0;
            return 1;
        }
    }
    if (first < 0) return 0;
    EntryName(names, uint32_t(first), merge->dataSourcePath);
    return 1;
}
