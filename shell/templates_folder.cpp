/*
 * Finds the folder and files that new documents start from, and lets the user pick one in a
 * dialog. LoadTemplateFolder or SetTemplateFolder must fill the shared folder buffer first,
 * because full template paths are made by putting it before a relative one. The dialog lists one
 * folder at a time: the top level once its controls are ready, a subfolder when its row is
 * expanded. Selecting a file reads its description and records its relative path, and OK turns
 * that into the full path handed to the caller.
 */
#include "shell/templates_folder.h"

#include <cstdio>
#include <cwchar>

#include "base/file_layer.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "controls/list_box.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "nativefmt/file_detect.h"
#include "nativefmt/native_reader.h"
#include "services/application_record.h"
#include "services/language_table.h"
#include "services/program_folders.h"
#include "services/settings.h"

namespace {

constexpr uint32_t kTemplateSection = TEXT_ID(16783);
constexpr uint32_t kDefaultTemplateKey = TEXT_ID(16785);
constexpr uint32_t kTemplateFolderKey = TEXT_ID(16786);
constexpr uint16_t kNativeDocumentKind = 14;
constexpr uint16_t kSummaryRecordType = 23;
// A longer folder is not listed; 248 characters plus a backslash and a pattern fit the
// 300-character search buffers.
constexpr int kMaxListedFolder = 248;
constexpr int kSummaryFieldCount = 5;
// Field widths in characters, in file order. They add up to 556, the block size read in
// ReadSummaryDescription.
constexpr int kSummaryFields[kSummaryFieldCount] = {60, 60, 60, 120, 256};
// A file row has both bits of 6 set and a folder row has 8, so the two kinds share no bit and can
// be told apart by masking.
constexpr uint16_t kTemplateFileFlags = 6;
constexpr uint16_t kTemplateFolderFlags = 8;

// Names are appended to this directly, so the code that fills it also sees to the trailing
// backslash.
wchar_t gTemplateFolder[261];
// The dialog's description item points here while it runs, and the text stays readable after the
// dialog has closed.
wchar_t gChosenDescription[kTemplateDescriptionCapacity];

// Takes null as empty and cuts text that is too long. The capacity must be at least 1, since the
// last place always gets the terminator.
void CopyText(wchar_t* out, int capacity, const wchar_t* text) {
    wcsncpy(out, text ? text : L"", size_t(capacity - 1));
    out[capacity - 1] = 0;
}

bool FolderExists(const wchar_t* path) {
    const DWORD a = GetFileAttributesW(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void AddBackslash(wchar_t* path, int capacity) {
    const size_t n = wcslen(path);
    // An empty path stays empty, because a lone backslash would mean the root of the drive. With a
    // capacity of 261, a path of 259 characters still gets its backslash and one of 260 does not.
    if (n && path[n - 1] != L'\\' && int(n) + 1 < capacity) wcscat(path, L"\\");
}

// Reads exactly `count` bytes; false on a short read.
bool ReadExactly(FileObject* file, uint8_t* buffer, int32_t count) {
    return FileRead(buffer, 1, count, file) == count;
}

// The fifth field of the summary block at the file's position.
void ReadSummaryDescription(FileObject* file, int version, wchar_t* description) {
    // From version 315 on, a character takes two bytes, so the 556 characters fill 1112 bytes;
    // older files use one byte each.
    const bool wide = version >= 315;
    const int32_t size = wide ? 1112 : 556;
    uint8_t block[1112];
    if (!ReadExactly(file, block, size)) return;
    MemoryReader reader(block, size);
    int offset = 0;
    for (int f = 0; f < kSummaryFieldCount - 1; ++f) offset += kSummaryFields[f];
    // The four fields before the description take 60 + 60 + 60 + 120 = 300 characters, so it
    // starts at byte 600 in wide files and at byte 300 in narrow ones.
    reader.Seek(wide ? offset * 2 : offset);
    int out = 0;
    for (int i = 0; i < kSummaryFields[4] && out < kTemplateDescriptionCapacity - 1; ++i) {
        wchar_t c;
        if (wide) {
            uint16_t u;
            if (!reader.ReadU16(&u)) break;
            c = wchar_t(u);
        } else {
            uint8_t b;
            if (!reader.ReadU8(&b)) break;
            char narrow = char(b);
            if (!b) break;
            // Narrow text is read as code page 1252 whatever the system's own code page is, one
            // byte at a time.
            if (MultiByteToWideChar(1252, 0, &narrow, 1, &c, 1) != 1) c = L'?';
        }
        // A zero ends the text before the field's full width. Carriage returns are dropped, so a
        // line break keeps only its line feed.
        if (!c) break;
        if (c != L'\r') description[out++] = c;
    }
    description[out] = 0;
}

}  // namespace

// ---------------------------------------------------------------- folders

void LoadTemplateFolder(const wchar_t* programPath) {
    // Serves twice: as the default when the setting is missing, and as the second choice when the
    // stored folder no longer exists.
    wchar_t fallback[261];
    CopyText(fallback, 261, GetProgramFolder(kFolderMakerDocuments));
    AddBackslash(fallback, 261);
    GetSettingString(SettingId(kTemplateSection), SettingId(kTemplateFolderKey), fallback, gTemplateFolder, 261);
    AddBackslash(gTemplateFolder, 261);
    if (FolderExists(gTemplateFolder)) return;
    if (FolderExists(fallback)) {
        CopyText(gTemplateFolder, 261, fallback);
        return;
    }
    // Last resort is the program's own folder: the path is cut after its last backslash, so
    // "C:\App\prog.exe" gives "C:\App\".
    CopyText(gTemplateFolder, 261, programPath);
    wchar_t* slash = wcsrchr(gTemplateFolder, L'\\');
    if (slash) slash[1] = 0;
}

const wchar_t* TemplateFolder() { return gTemplateFolder; }

int SetTemplateFolder(const wchar_t* folder) {
    // A missing folder changes neither the buffer nor the setting.
    if (!folder || !FolderExists(folder)) return 0;
    CopyText(gTemplateFolder, 261, folder);
    AddBackslash(gTemplateFolder, 261);
    WriteSettingString(SettingId(kTemplateSection), SettingId(kTemplateFolderKey), gTemplateFolder);
    return 1;
}

void GetDefaultTemplateName(wchar_t* out, int length) {
    wchar_t language[64] = L"", name[128] = L"", fallback[200];
    GetInterfaceLanguageName(language);
    // Drops a bracketed addition, so a name like "German (Austria)" gives the subfolder "German".
    if (wchar_t* cut = wcsstr(language, L" (")) *cut = 0;
    GetLanguageString(TEXT_ID(16315), name, 128);
    // The default is a path relative to the template folder, built from the interface language and
    // a translated file name, so it differs between languages until a setting replaces it.
    swprintf(fallback, 200, L"%ls\\%ls", language, name);
    CopyText(out, length, fallback);
    GetSettingString(SettingId(kTemplateSection), SettingId(kDefaultTemplateKey), fallback, out, length);
}

int GetDefaultTemplateSubfolder(wchar_t* out, int length) {
    wchar_t name[261];
    GetDefaultTemplateName(name, 261);
    out[0] = 0;
    wchar_t* slash = wcsrchr(name, L'\\');
    // "German\Normal.qld" yields "German\" and 1. A bare file name or an absolute path has no
    // subfolder of the template folder, so the output stays empty.
    if (!slash || IsAbsolutePath(name)) return 0;
    slash[1] = 0;
    CopyText(out, length, name);
    return 1;
}

// ------------------------------------------------------------ descriptions

int ReadTemplateDescription(const wchar_t* path, wchar_t* description) {
    FileObject* file = FileOpen(path, L"rb");
    if (!file) return 0;
    uint8_t header[kNativeFileHeaderSize];
    if (ReadExactly(file, header, kNativeFileHeaderSize)) {
        MemoryReader h(header, kNativeFileHeaderSize);
        uint32_t magic = 0;
        uint16_t blockOffset = 0, kind = 0, minor = 0, major = 0;
        h.ReadU32(&magic);
        h.ReadU16(&blockOffset);
        h.ReadU16(&kind);
        h.ReadU16(&minor);
        h.ReadU16(&major);
        // With a null description the file is only opened and its header read, which is how
        // callers test that a file is readable.
        if (magic == kNativeMagic && kind == kNativeDocumentKind && description) {
            // Major 3 and minor 15 give 315, the form that ReadSummaryDescription compares.
            const int version = major * 100 + minor;
            description[0] = 0;
            uint8_t block[10];
            uint32_t check = 0;
            uint16_t entries = 0;
            // The block holds the check word at byte 0 and the number of table entries at byte 8.
            // After a short read the count stays 0 and the loop below does nothing.
            if (ReadExactly(file, block, 10)) {
                MemoryReader b(block, 10);
                b.ReadU32(&check);
                b.Seek(8);
                b.ReadU16(&entries);
            }
            for (uint16_t i = 0; check == kNativeCheckWord && i < entries; ++i) {
                // Each entry is 8 bytes: the record type at 0 and the record's file offset at 4.
                uint8_t entry[8];
                if (!ReadExactly(file, entry, 8)) break;
                MemoryReader e(entry, 8);
                uint16_t type = 0;
                uint32_t at = 0;
                e.ReadU16(&type);
                e.Seek(4);
                e.ReadU32(&at);
                if (type != kSummaryRecordType) continue;
                // The seek takes a signed offset, so larger values are refused. It also leaves the
                // entry table, which is why the loop ends at the first summary entry.
                if (at <= 0x7FFFFFFF && FileSeek(file, int32_t(at), SEEK_SET) == 0)
                    ReadSummaryDescription(file, version, description);
                break;
            }
        }
    }
    FileClose(file);
    return 1;
}

const wchar_t* ChosenTemplateDescription() { return gChosenDescription; }

// ------------------------------------------------------- the template list

namespace {

// The row added last, passed along with the next one. FillTemplateList clears it first so that a
// row from another folder's filling is not carried over.
ListItem* gPreviousAdded = nullptr;

ListItem* AddListRow(HWND dialog, int list, ListItem* parent, const wchar_t* name, uint16_t flags) {
    ListItem row = {};
    row.flags = flags;
    row.parent = parent;
    row.self = gPreviousAdded;
    row.text = const_cast<wchar_t*>(name);
    auto* added = reinterpret_cast<ListItem*>(
        SendDialogControlMessage(dialog, list, kLbTreeInsert, 0, reinterpret_cast<LPARAM>(&row)));
    // A failed insertion keeps the earlier row as the predecessor of the next.
    if (added) gPreviousAdded = added;
    return added;
}

// The folder must end in a backslash, since pattern and file name are joined straight to it.
void AddMatchingFiles(HWND dialog, int list, ListItem* parent, const wchar_t* folder, const wchar_t* pattern) {
    wchar_t search[300];
    swprintf(search, 300, L"%ls%ls", folder, pattern);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(search, &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        // A folder can match the pattern too, for example one named "old.dot"; FillTemplateList
        // adds folders itself.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        wchar_t path[600];
        swprintf(path, 600, L"%ls%ls", folder, found.cFileName);
        // Files that can't be opened for reading are left out of the list.
        if (ReadTemplateDescription(path, nullptr))
            AddListRow(dialog, list, parent, found.cFileName, kTemplateFileFlags);
    } while (FindNextFileW(h, &found));
    FindClose(h);
}

}  // namespace

int FillTemplateList(HWND dialog, int list, ListItem* parent, const wchar_t* folder) {
    // Returns 0 only for a folder that is too long; an empty or missing one still gives 1 with no
    // rows added.
    if (wcslen(folder) > size_t(kMaxListedFolder)) return 0;
    wchar_t base[261];
    CopyText(base, 261, folder);
    AddBackslash(base, 261);
    gPreviousAdded = nullptr;
    AddMatchingFiles(dialog, list, parent, base, L"*.qld");
    AddMatchingFiles(dialog, list, parent, base, L"*.dot");
    wchar_t search[300];
    swprintf(search, 300, L"%ls*", base);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(search, &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            // These two entries would lead the tree back to the same folder or its parent.
            if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L"..")) continue;
            // The folder is marked as having children without looking inside; its rows are added
            // by FillFolderRow when it is expanded.
            AddListRow(dialog, list, parent, found.cFileName, kTemplateFolderFlags | kTreeHasChildren);
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    return 1;
}

// ------------------------------------------------------ the dialog

namespace {

constexpr int kTemplateListId = 10;
constexpr int kDescriptionId = 11;
constexpr int kSetDefaultId = 12;

// State of one dialog run, reached through the user data. The chosen path follows the selection,
// while the result is filled only by OK.
struct NewDocumentRun {
    wchar_t chosen[261];  // relative to the template folder; empty: none
    wchar_t result[261];
};

void ItemPath(const ListItem* item, wchar_t* out) {
    wchar_t relative[261] = L"";
    JoinNodePath(item, L'\\', relative, 261);
    swprintf(out, 261, L"%ls%ls", gTemplateFolder, relative);
}

// Expand callback of the tree: adds the contents of the item's folder as rows below that item.
void FillFolderRow(DialogRecord* container, ControlRecord*, ListItem* item, int) {
    HWND dialog = container ? container->window : nullptr;
    wchar_t path[261];
    ItemPath(item, path);
    FillTemplateList(dialog, kTemplateListId, item, path);
}

LRESULT NewDocumentProc(DialogItem* items, DialogItem*, HWND window, UINT message, WPARAM wParam, LPARAM,
                        uintptr_t userData) {
    auto* run = reinterpret_cast<NewDocumentRun*>(userData);
    DialogItem& description = items[1];
    if (message == kMsgControlsFilled) {
        // The callback is set before any rows exist, so that every folder expanded from here on
        // gets filled.
        SendDialogControlMessage(window, kTemplateListId, kLbTreeSetExpandCallback, 0,
                                 reinterpret_cast<LPARAM>(FillFolderRow));
        FillTemplateList(window, kTemplateListId, nullptr, gTemplateFolder);
        wchar_t name[261];
        GetDefaultTemplateName(name, 261);
        TreePathQuery query = {nullptr, name, L'\\'};
        auto* row = reinterpret_cast<ListItem*>(
            SendDialogControlMessage(window, kTemplateListId, kLbTreeFindPath, 0, reinterpret_cast<LPARAM>(&query)));
        if (row) SendDialogControlMessage(window, kTemplateListId, kLbTreeSelectItem, 0, reinterpret_cast<LPARAM>(row));
        // Runs the selection branch once by hand, so that the description and the chosen path
        // match the starting row, or the state without a file when the default isn't in the list.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(kTemplateListId, kLnSelection), 0);
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    auto* selected = reinterpret_cast<ListItem*>(
        SendDialogControlMessage(window, kTemplateListId, kLbTreeItemAtRowOrCurrent, 0, 0));
    if (id == kTemplateListId && code == kLnSelection) {
        wchar_t path[261];
        run->chosen[0] = 0;
        // Both file bits must be set; a folder row or no row at all leaves the path empty and
        // takes the branch without a template.
        if (selected && (selected->flags & kTemplateFileFlags) == kTemplateFileFlags) ItemPath(selected, path);
        else path[0] = 0;
        if (path[0] && ReadTemplateDescription(path, gChosenDescription)) {
            JoinNodePath(selected, L'\\', run->chosen, 261);
            description.text = gChosenDescription;
            description.flags &= ~kItemDisabled;
        } else {
            // Static because the dialog item keeps the pointer after this call returns.
            static wchar_t folderText[261];
            GetCurrentFolder(folderText, 261);
            description.text = folderText;
            description.flags |= kItemDisabled;
        }
        description.flags |= kItemChanged;
        return 1;
    }
    if (id == IDOK) {
        // OK on a folder row opens or closes that folder and leaves the result empty.
        if (selected && !run->chosen[0] && (selected->flags & kTemplateFolderFlags)) {
            SendDialogControlMessage(window, kTemplateListId, kLbTreeExpand,
                                     (selected->flags & kTreeExpanded) ? 0 : 1, reinterpret_cast<LPARAM>(selected));
            return 0;
        }
        if (!run->chosen[0]) return 0;
        swprintf(run->result, 261, L"%ls%ls", gTemplateFolder, run->chosen);
        return 1;
    }
    if (id == IDCANCEL) return 1;
    if (id == kSetDefaultId && code == 2 && run->chosen[0]) {
        // Stored relative to the template folder, the same form as the built-in default and the
        // one searched for in the tree at start.
        WriteSettingString(SettingId(kTemplateSection), SettingId(kDefaultTemplateKey), run->chosen);
        return 0;
    }
    return 0;
}

}  // namespace

int RunNewDocumentDialog(HWND owner, wchar_t* pathOut, int capacity) {
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kNewDocumentDialog, &count);
    // The procedure uses the second item without a check, so a template with too few controls is
    // refused here.
    if (!items || count < 3) {
        FreeMem(items);
        return 0;
    }
    NewDocumentRun run = {};
    const int code = RunDialogTemplate(App().instance, kNewDocumentDialog, owner, NewDocumentProc, items, count,
                                       reinterpret_cast<uintptr_t>(&run));
    // The text points at a static buffer that the items don't own, so the pointer is dropped
    // before they are freed.
    items[1].text = nullptr;
    FreeMem(items);
    // The output is written only on success; on cancel the caller's buffer stays as it was.
    if (code != IDOK || !run.result[0]) return 0;
    CopyText(pathOut, capacity, run.result);
    return 1;
}
