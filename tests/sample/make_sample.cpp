// Writes the sample document that the run command opens when it is given
// no file: a native document of a few pages of text, written with the
// test-only native writer and read back once to be sure it loads.
//   make_sample OUTPUT.qld
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "shell/document_heaps.h"
#include "tests/support/native_writer.h"

namespace {

std::vector<uint16_t> Units(const std::wstring& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

NativeParagraph Paragraph(const std::wstring& text) {
    NativeParagraph p;
    p.text = Units(text);
    // One run over the whole text in the default character format; the
    // layout places it anew.
    p.runs = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint16_t(p.text.size()), 0, 0}};
    return p;
}

std::vector<NativeParagraph> SampleText() {
    static const wchar_t* kChapters[] = {L"Welcome to Quillora Viewer", L"Opening documents", L"Reading on screen",
                                         L"Printing"};
    static const wchar_t* kSentences[] = {
        L"This sample document was written when the program was built, so that the viewer has something to show "
        L"when it is started without a file.",
        L"Documents open from the File menu, from the command line, by dropping files on the window or when "
        L"another program asks for them.",
        L"Each document gets a window of its own; the Window menu arranges them and lists them all.",
        L"The viewer reads its own documents, Word documents, RTF and plain text files."};
    std::vector<NativeParagraph> paragraphs;
    for (int chapter = 0; chapter < 4; ++chapter) {
        paragraphs.push_back(Paragraph(std::to_wstring(chapter + 1) + L". " + kChapters[chapter]));
        for (int i = 0; i < 14; ++i) {
            std::wstring text;
            for (int s = 0; s < 4; ++s) text += std::wstring(kSentences[(i + s + chapter) % 4]) + L" ";
            paragraphs.push_back(Paragraph(text));
        }
    }
    NativeParagraph end;
    end.runs = {{0}};
    paragraphs.push_back(end);
    return paragraphs;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fwprintf(stderr, L"usage: make_sample OUTPUT.qld\n");
        return 2;
    }
    const int version = 315;
    NativeFileSpec recipe;
    recipe.major = uint16_t(version / 100);
    recipe.minor = uint16_t(version % 100);
    recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
    const uint32_t at = 12 + 10 + 8 * 2 + 2;
    recipe.records.push_back({4, 0, NativeBodyText(SampleText(), version, false, false, false, at)});
    const std::string bytes = BuildNativeFile(recipe);
    HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD put = 0;
    const bool written = WriteFile(file, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
    CloseHandle(file);
    if (!written) return 1;
    Document* doc = NewDocument(nullptr, 0);
    wchar_t path[261];
    wcsncpy(path, argv[1], 260);
    path[260] = 0;
    wchar_t full[261];
    if (!GetFullPathNameW(argv[1], 261, full, nullptr)) return 1;
    wcscpy(path, full);
    const int result = doc ? LoadDocumentByType(doc, path, 0, 1) : 0;
    FreeDocument(doc);
    if (result != 1) fwprintf(stderr, L"make_sample: the sample does not load (%d)\n", result);
    return result == 1 ? 0 : 1;
}
