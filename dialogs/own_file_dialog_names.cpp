// The own file dialog's name field: quoted lists, relative paths against
// the selected folder, "." and ".." segments, drives and share roots,
// folders that navigate, wildcards that choose a file type, and the
// extension and replace rules of the open and save kinds.
#include <cwchar>
#include <cwctype>

#include "base/memory.h"
#include "base/paths.h"
#include "controls/combo_box.h"
#include "controls/list_box.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "dialogs/own_file_dialog.h"
#include "nativefmt/native_openable.h"


namespace {

// Both output buffers passed to BuildTypedPath must hold this many characters.
constexpr int kPathCapacity = 600;

void CopyText(wchar_t* out, int capacity, const wchar_t* text) {
    wcsncpy(out, text ? text : L"", size_t(capacity - 1));
    out[capacity - 1] = 0;
}

bool IsFile(const wchar_t* path) {
    const DWORD a = GetFileAttributesW(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Roots are tested first and need no attributes; anything else must exist and be a directory.
bool IsFolderPath(const wchar_t* path) {
    if (IsDriveOrShareRoot(path)) return true;
    const DWORD a = GetFileAttributesW(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Removes "." segments and ".." segments with the one before them; the
// root (up to `keep` characters) stays.
void CollapseDots(wchar_t* path, size_t keep) {
    wchar_t* segments[128];
    int count = 0;
    wchar_t rest[kPathCapacity];
    // The segments point into this copy, because path itself is cut and rebuilt below. For
    // "C:\a\.\b\..\c" with keep 3 the segments a and c remain, giving "C:\a\c".
    CopyText(rest, kPathCapacity, path + keep);
    for (wchar_t* s = rest; s && *s;) {
        while (*s == L'\\') ++s;
        if (!*s) break;
        wchar_t* end = wcschr(s, L'\\');
        if (end) *end = 0;
        if (wcscmp(s, L"..") == 0) {
            // A ".." with nothing left before it is dropped, so a path cannot climb above its
            // root.
            if (count) --count;
        } else if (wcscmp(s, L".") != 0 && count < 128) {
            segments[count++] = s;
        }
        s = end ? end + 1 : nullptr;
    }
    path[keep] = 0;
    for (int i = 0; i < count; ++i) {
        const size_t n = wcslen(path);
        // A kept root such as "C:\" already ends in a separator; one such as "\\srv\share" gets it
        // here.
        if (n && path[n - 1] != L'\\' && n + 1 < kPathCapacity) wcscat(path, L"\\");
        if (wcslen(path) + wcslen(segments[i]) < kPathCapacity) wcscat(path, segments[i]);
    }
}

// The first file type whose pattern list equals the pattern (case-folded),
// else the last whose list holds it; -1 for none.
int TypeForPattern(wchar_t* const* patterns, int count, const wchar_t* pattern) {
    for (int i = 0; i < count; ++i)
        if (lstrcmpiW(patterns[i], pattern) == 0) return i;
    // With the lists "*.bmp", "*.bmp;*.png" and "*.*", the pattern "*.bmp" gives 0 from the loop
    // above, as a whole list goes first, and "*.png" gives 1 from the loop below.
    int last = -1;
    for (int i = 0; i < count; ++i) {
        for (const wchar_t* p = patterns[i]; *p;) {
            const wchar_t* end = wcschr(p, L';');
            const size_t n = end ? size_t(end - p) : wcslen(p);
            // The lengths must agree too, or "*.jp" would match the beginning of "*.jpg".
            if (n == wcslen(pattern) && _wcsnicmp(p, pattern, n) == 0) last = i;
            if (!end) break;
            p = end + 1;
        }
    }
    return last;
}

}  // namespace

// Turns typed text into an absolute path in out and gives the root it starts from in root. Nothing
// is checked on disk here; ResolveName does that with the result.
void OwnFileDialog::BuildTypedPath(const wchar_t* text, const wchar_t* selectedFolder, wchar_t* out,
                                   wchar_t* root) const {
    wchar_t typed[kPathCapacity];
    CopyText(typed, kPathCapacity, text);
    root[0] = 0;
    const wchar_t* body = typed;
    // For a share the root is server and share: "\\srv\share\dir\x" gives "\\srv\share". Without a
    // further backslash the whole text is the root.
    if (typed[0] == L'\\' && typed[1] == L'\\' && wcschr(typed + 2, L'\\')) {
        const wchar_t* server = wcschr(typed + 2, L'\\');
        const wchar_t* share = wcschr(server + 1, L'\\');
        const size_t n = share ? size_t(share - typed) : wcslen(typed);
        wmemcpy(root, typed, n);
        root[n] = 0;
    } else if (typed[0] && typed[1] == L':') {
        root[0] = wchar_t(towupper(typed[0]));
        root[1] = L':';
        root[2] = L'\\';
        root[3] = 0;
        // The body begins behind the colon. Comparing it with typed + 2 below is how the later
        // branches know that a drive was typed.
        body = typed + 2;
    } else {
        wcscpy(root, L"\\");
    }
    if (body[0] != L'\\') {
        if (body == typed + 2) {
            // A drive with a relative rest: from that drive's root.
            swprintf(out, kPathCapacity, L"%lc:\\%ls", root[0], body);
        } else {
            // A plain relative name is joined to the selected folder: "a.txt" with "C:\Work"
            // selected gives "C:\Work\a.txt", and the root becomes "C:\".
            swprintf(out, kPathCapacity, L"%ls%ls%ls", selectedFolder,
                     selectedFolder[0] && selectedFolder[wcslen(selectedFolder) - 1] == L'\\' ? L"" : L"\\", body);
            // The selected folder's first component is the root then.
            const wchar_t* cut = wcschr(selectedFolder, L'\\');
            if (selectedFolder[0] == L'\\' && selectedFolder[1] == L'\\' && cut) {
                const wchar_t* server = wcschr(selectedFolder + 2, L'\\');
                const wchar_t* share = server ? wcschr(server + 1, L'\\') : nullptr;
                const size_t n = share ? size_t(share - selectedFolder) : wcslen(selectedFolder);
                wmemcpy(root, selectedFolder, n);
                root[n] = 0;
            } else if (selectedFolder[0] && selectedFolder[1] == L':') {
                swprintf(root, 4, L"%lc:\\", selectedFolder[0]);
            }
        }
    } else if (body == typed + 2) {
        swprintf(out, kPathCapacity, L"%lc:%ls", root[0], body);
    } else {
        CopyText(out, kPathCapacity, typed);
    }
    // Trailing backslashes go, except the one that makes a drive root: "C:\Work\" becomes
    // "C:\Work", but "C:\" stays.
    size_t n = wcslen(out);
    while (n > 1 && out[n - 1] == L'\\' && !(n == 3 && out[1] == L':')) out[--n] = 0;
    // The root stays as it is; the rest loses its "." and ".." segments.
    size_t keep = 0;
    // keep is the length of the part that ".." may not remove: 11 for "\\srv\share\a", 3 for
    // "D:\a" and 1 for "\a".
    if (out[0] == L'\\' && out[1] == L'\\') {
        const wchar_t* server = wcschr(out + 2, L'\\');
        const wchar_t* share = server ? wcschr(server + 1, L'\\') : nullptr;
        keep = share ? size_t(share - out) : wcslen(out);
    } else if (out[0] && out[1] == L':') {
        keep = out[2] == L'\\' ? 3 : 2;
    } else if (out[0] == L'\\') {
        keep = 1;
    }
    CollapseDots(out, keep);
    // A path from the root without a drive gets the current one. Drives count from 1 for A, so 3
    // gives C and "\dir" becomes "C:\dir".
    if (out[0] == L'\\' && out[1] != L'\\') {
        wchar_t withDrive[kPathCapacity];
        swprintf(withDrive, kPathCapacity, L"%lc:%ls", wchar_t(L'A' + GetCurrentDrive() - 1), out);
        CopyText(out, kPathCapacity, withDrive);
    }
}

// Reads the field in three forms: several quoted names, one name in quotes, or plain text. Only
// the first fills results; for the others results stays null and the chosen path is in
// resolvedPath.
int OwnFileDialog::ParseNameField() {
    wchar_t text[kFileNameCapacity + 1];
    GetNameText(text, kFileNameCapacity + 1);
    FreeMem(results);
    results = nullptr;
    resultsLength = 0;
    const size_t n = wcslen(text);
    // The place of the second quote decides: before the last character, as in "a" "b", it means a
    // list; as the last character it closes a single name.
    const wchar_t* second = n > 1 && text[0] == L'"' ? wcschr(text + 1, L'"') : nullptr;
    if (second && second < text + n - 1) {
        // A list of quoted names: every one must resolve to a file.
        auto* list = static_cast<wchar_t*>(AllocMem(uint32_t(kMultiBufferCapacity * sizeof(wchar_t))));
        if (!list) return kNameStays;
        int at = 0;
        for (const wchar_t* p = text; (p = wcschr(p, L'"')) != nullptr;) {
            const wchar_t* end = wcschr(p + 1, L'"');
            if (!end) break;
            wchar_t name[kFileNameCapacity];
            const size_t length = size_t(end - p - 1) < size_t(kFileNameCapacity - 1) ? size_t(end - p - 1) : kFileNameCapacity - 1;
            wmemcpy(name, p + 1, length);
            name[length] = 0;
            p = end + 1;
            if (!name[0]) continue;
            // A folder, a pattern or an unknown name spoils the whole list: it is freed, and
            // results stays null.
            if (ResolveName(name, 1) != kNameChosen) {
                FreeMem(list);
                ShowErrorMessage(window, TEXT_ID(18103));
                return kNameStays;
            }
            // The length counts the closing zero, and the next check keeps one more place for the
            // zero that ends the list. "C:\a" and "C:\b" take 5 each, so resultsLength is 10 and
            // the last zero stands at index 10.
            const int add = int(wcslen(resolvedPath)) + 1;
            if (at + add + 1 >= kMultiBufferCapacity) break;
            wmemcpy(list + at, resolvedPath, size_t(add));
            at += add;
        }
        list[at] = 0;
        results = list;
        resultsLength = at;
        return at ? kNameChosen : kNameStays;
    }
    if (second && second == text + n - 1) {
        text[n - 1] = 0;
        return ResolveName(text + 1, 1);
    }
    return ResolveName(text, 1);
}

// Tries the text in a fixed order: existing file, folder, wildcard, then a missing extension.
// resolvedPath is overwritten on each call, so ParseNameField copies it before resolving the next
// name.
int OwnFileDialog::ResolveName(const wchar_t* text, int extensionHandling) {
    wchar_t selected[kFileNameCapacity], path[kPathCapacity], root[kPathCapacity];
    RealPathOfRow(nullptr, selected);
    BuildTypedPath(text, selected, path, root);
    CopyText(resolvedPath, kFileNameCapacity, path);
    const bool wild = wcspbrk(path, L"*?") != nullptr;
    if (!wild && IsFile(path)) {
        if (IsSaveKind()) goto chosenInSaveKind;
        return kNameChosen;
    }
    if (!wild && IsFolderPath(path)) {
        // Going to a folder ends a typed pattern, so the list returns to the patterns of the
        // chosen type.
        typedSpec[0] = 0;
        if (!SelectFolderPath(root, path)) {
            // A hidden folder has no row: it gets one under its parent.
            wchar_t parent[kPathCapacity];
            CopyText(parent, kPathCapacity, path);
            wchar_t* slash = wcsrchr(parent, L'\\');
            wchar_t name[kFileNameCapacity] = L"";
            if (slash) {
                CopyText(name, kFileNameCapacity, slash + 1);
                *slash = 0;
            }
            if (slash && SelectFolderPath(root, parent)) {
                ListItem* row = SelectedTreeRow();
                ListItem* last = row ? row->firstChild : nullptr;
                while (last && last->next) last = last->next;
                if (row) InsertTreeRow(row, last, name, 0x0C | 0x100);
                SelectFolderPath(root, path);
            }
        }
        SetNameText(L"");
        return kNameShown;
    }
    if (wild) {
        wchar_t folder[kPathCapacity];
        // "C:\Work\*.txt" is split into the folder "C:\Work" and the pattern "*.txt". For
        // "C:\*.txt" only "C:" is left, and the backslash is put back below.
        CopyText(folder, kPathCapacity, path);
        wchar_t* slash = wcsrchr(folder, L'\\');
        if (!slash) return kNameStays;
        *slash = 0;
        if (wcslen(folder) == 2 && folder[1] == L':') wcscat(folder, L"\\");
        if (!IsFolderPath(folder)) return kNameStays;
        CopyText(typedSpec, kFileNameCapacity, slash + 1);
        // If no type holds the pattern, the type box stays as it is and typedSpec alone filters
        // the list.
        const int type = TypeForPattern(patterns, typeCount, typedSpec);
        if (type >= 0) SendDialogControlMessage(window, kOwnTypes, kCbSetCurrent, WPARAM(type), 0);
        wchar_t patterns[kFileNameCapacity];
        // The pattern is held in a local copy and put back after the folder is selected, so the
        // fill below uses it whatever the selection does to typedSpec.
        CopyText(patterns, kFileNameCapacity, typedSpec);
        SelectFolderPath(root, folder);
        CopyText(typedSpec, kFileNameCapacity, patterns);
        FillFileList(1, nullptr, 0);
        // The fill with reset has rewritten the field, so the pattern is shown again last.
        SetNameText(typedSpec);
        return kNameShown;
    }
    if (!extensionHandling) return kNameStays;
    {
        // Only the part behind the last backslash counts, so the dot in "C:\v1.2\readme" is not
        // taken for an extension.
        const wchar_t* last = wcsrchr(path, L'\\');
        const bool hasExtension = wcschr(last ? last : path, L'.') != nullptr;
        if (IsSaveKind() && hasExtension) goto chosenInSaveKind;
        const wchar_t* list = SelectedPatterns();
        // Opening "notes" with the list "*.txt;*.log" tries "notes.txt", then "notes.log", and
        // takes the first that exists. Saving takes "notes.txt" without looking on.
        for (const wchar_t* p = list; *p;) {
            const wchar_t* end = wcschr(p, L';');
            const size_t n = end ? size_t(end - p) : wcslen(p);
            wchar_t pattern[kFileNameCapacity];
            const size_t m = n < size_t(kFileNameCapacity - 1) ? n : kFileNameCapacity - 1;
            wmemcpy(pattern, p, m);
            pattern[m] = 0;
            p = end ? end + 1 : p + n;
            if (m < 2) continue;
            const bool furtherWild = wcspbrk(pattern + 1, L"*?") != nullptr;
            // A pattern such as "*.*" yields no extension to add: saving keeps the name as typed,
            // opening goes on to the next pattern.
            if (furtherWild) {
                if (IsSaveKind()) goto chosenInSaveKind;
                continue;
            }
            wchar_t candidate[kPathCapacity];
            swprintf(candidate, kPathCapacity, L"%ls%ls", path, pattern + 1);
            if (IsSaveKind()) {
                CopyText(resolvedPath, kFileNameCapacity, candidate);
                goto chosenInSaveKind;
            }
            if (IsFile(candidate)) {
                CopyText(resolvedPath, kFileNameCapacity, candidate);
                return kNameChosen;
            }
        }
        if (IsSaveKind()) goto chosenInSaveKind;
        ShowFormattedMessage(window, TEXT_ID(18463), TEXT_ID(1011), MB_OK | MB_ICONEXCLAMATION, text);
        return kNameStays;
    }
chosenInSaveKind : {
    // All save paths meet here, existing files included. A name still without a dot gets the
    // extension of the first pattern, unless that holds a wildcard.
    const wchar_t* last = wcsrchr(resolvedPath, L'\\');
    if (!wcschr(last ? last : resolvedPath, L'.')) {
        const wchar_t* list = SelectedPatterns();
        const wchar_t* end = wcschr(list, L';');
        const size_t n = end ? size_t(end - list) : wcslen(list);
        wchar_t first[kFileNameCapacity] = L"";
        // Skips the leading "*": "*.txt" has n = 5, so 4 characters are copied and the zero goes
        // to index 4. In the length check below, the extra 1 in n covers the closing zero.
        if (n > 1 && n < size_t(kFileNameCapacity)) wmemcpy(first, list + 1, n - 1), first[n - 1] = 0;
        if (first[0] && !wcspbrk(first, L"*?") && wcslen(resolvedPath) + n < size_t(kFileNameCapacity))
            wcscat(resolvedPath, first);
    }
    // The question comes after the extension is added, so it is about the final name. No is the
    // default button, and any answer but Yes keeps the dialog open.
    if (IsFile(resolvedPath)) {
        if (ShowFormattedMessage(window, TEXT_ID(18090), TEXT_ID(18005), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                 resolvedPath) != IDYES)
            return kNameStays;
        // A file that may not be replaced keeps the dialog open; the message says why.
        if (CheckDocumentOpenable(resolvedPath, true)) return kNameStays;
    }
    return kNameChosen;
}
}
