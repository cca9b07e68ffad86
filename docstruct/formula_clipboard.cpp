// A text on the clipboard in its 8-bit and UTF-16 forms, for the result of
// a calculation the user copies.
#include <cwchar>

#include "base/code_pages.h"
#include "base/memory.h"
#include "docstruct/formula.h"
#include "graphics/clipboard_buffer.h"

namespace {

bool PutBytes(UINT format, const void* bytes, uint32_t count) {
    ClipboardBuffer* buffer = CreateClipboardBuffer(format);
    if (!buffer) return false;
    if (WriteClipboardBuffer(buffer, bytes, count) != int32_t(count)) {
        count = 0;
    }
    return PutClipboardBuffer(buffer) != 0 && count > 0;
}

}  // namespace

bool CopyTextToClipboard(const wchar_t* text) {
    if (!OpenClipboardWindow(nullptr)) return false;
    ClearClipboard();
    const int length = int(wcslen(text));
    // One byte per character plus the terminator; characters without an
    // 8-bit form become the code page's default character.
    auto* bytes = static_cast<char*>(AllocMem(uint32_t(length) * 2 + 2));
    bool placed = false;
    if (bytes) {
        const int n = length ? WideToMultiByte(0, text, length, bytes, length * 2 + 1) : 0;
        bytes[n < 0 ? 0 : n] = 0;
        placed = PutBytes(CF_TEXT, bytes, uint32_t(n < 0 ? 1 : n + 1));
        FreeMem(bytes);
    }
    PutBytes(CF_UNICODETEXT, text, uint32_t(length + 1) * sizeof(wchar_t));
    CloseClipboardWindow();
    return placed;
}
