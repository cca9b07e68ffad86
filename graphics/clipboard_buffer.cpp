/*
 * Gives one clipboard format's data a byte stream held in a movable global block that stays locked
 * between calls. Writing begins with CreateClipboardBuffer, appends at the position while the
 * block grows, and ends in PutClipboardBuffer, which hands the block to the clipboard. Reading
 * begins with GetClipboardBuffer and ends in the same PutClipboardBuffer, which then just unlocks.
 * The clipboard must be open for GetClipboardBuffer and for putting a written buffer.
 */
#include "graphics/clipboard_buffer.h"

#include <cstring>

#include "base/memory.h"

BOOL OpenClipboardWindow(HWND window) { return OpenClipboard(window); }
BOOL CloseClipboardWindow() { return CloseClipboard(); }
BOOL ClearClipboard() { return EmptyClipboard(); }
UINT RegisterClipboardFormatName(const char* name) { return RegisterClipboardFormatA(name); }
BOOL HasClipboardFormat(UINT format) { return IsClipboardFormatAvailable(format & 0xFFFF); }
HWND GetClipboardOwnerWindow() { return GetClipboardOwner(); }
// Null data promises delayed rendering: the owner window is asked for the bytes when a program
// wants them. The call returns null even when it succeeds, so the last error decides.
bool SetClipboardDelayed(UINT format) { return SetClipboardData(format, nullptr) != nullptr || GetLastError() == 0; }

ClipboardBuffer* CreateClipboardBuffer(UINT format) {
    auto* b = static_cast<ClipboardBuffer*>(AllocMem(sizeof(ClipboardBuffer)));
    if (!b) return nullptr;
    memset(b, 0, sizeof(*b));
    b->format = uint16_t(format);
    return b;
}

ClipboardBuffer* GetClipboardBuffer(UINT format) {
    HANDLE data = GetClipboardData(format);
    if (!data) return nullptr;
    auto* b = static_cast<ClipboardBuffer*>(AllocMem(sizeof(ClipboardBuffer)));
    if (!b) return nullptr;
    memset(b, 0, sizeof(*b));
    b->format = uint16_t(format);
    b->readOnly = 1;
    // The clipboard keeps ownership of this block, so it may be neither written nor freed here.
    b->memory = data;
    b->data = static_cast<uint8_t*>(GlobalLock(data));
    // The size counts only when the data could be locked: reads never go past it.
    b->size = b->data ? uint32_t(GlobalSize(data)) : 0;
    return b;
}

HGLOBAL GrowClipboardBuffer(ClipboardBuffer* b, uint32_t bytes) {
    HGLOBAL grown;
    if (b->memory) {
        // A locked block cannot move, so it is unlocked before resizing; the address in data is
        // stale from here on.
        GlobalUnlock(b->memory);
        b->data = nullptr;
        grown = GlobalReAlloc(b->memory, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown) {
            b->data = static_cast<uint8_t*>(GlobalLock(b->memory));  // the old block stays usable
            return nullptr;
        }
    } else {
        grown = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        if (!grown) return nullptr;
    }
    b->memory = grown;
    b->data = static_cast<uint8_t*>(GlobalLock(grown));
    return grown;
}

int32_t WriteClipboardBuffer(ClipboardBuffer* b, const void* bytes, uint32_t n) {
    if (b->readOnly) return -1;
    uint32_t need = b->position + n;
    if (!b->memory || GlobalSize(b->memory) < need) {
        if (!GrowClipboardBuffer(b, need)) return -1;
    }
    if (n) memcpy(b->data + b->position, bytes, n);
    b->position = need;
    if (need > b->size) b->size = need;
    return int32_t(n);
}

int PutClipboardByte(ClipboardBuffer* b, uint8_t byte) {
    if (b->readOnly) return 0;
    if (!b->memory || GlobalSize(b->memory) < b->position + 1) {
        // Leaves room for 256 further bytes, so a run of single bytes does not reallocate each
        // time.
        if (!GrowClipboardBuffer(b, b->position + 257)) return 0;
    }
    if (b->position + 1 > b->size) b->size = b->position + 1;
    b->data[b->position++] = byte;
    return 1;
}

int32_t ReadClipboardBuffer(ClipboardBuffer* b, void* destination, uint32_t n) {
    // A seek may leave the position past the end; without this test the unsigned subtraction below
    // would wrap.
    if (b->position > b->size) return -1;
    if (n > b->size - b->position) n = b->size - b->position;
    if (n == 0) return 0;
    memcpy(destination, b->data + b->position, n);
    b->position += n;
    return int32_t(n);
}

int32_t ReadClipboardByte(ClipboardBuffer* b) {
    if (b->position >= b->size) return -1;
    return b->data[b->position++];
}

// Returns the previous position. Whence 1 moves forward only, as offset is unsigned; whence 2
// counts back from the end, so size 100 and offset 30 give 70.
int32_t SeekClipboardBuffer(ClipboardBuffer* b, uint32_t offset, int whence) {
    if (offset >= 65000) return -1;
    int32_t previous = int32_t(b->position);
    switch (whence) {
        case 0: b->position = offset; break;
        case 1: b->position += offset; break;
        case 2: b->position = offset > b->size ? 0 : b->size - offset; break;
        default: break;
    }
    return previous;
}

uint32_t GetClipboardBufferSize(const ClipboardBuffer* b) { return b->size; }
uint32_t GetClipboardBufferPosition(const ClipboardBuffer* b) { return b->position; }

int PutClipboardBuffer(ClipboardBuffer* b) {
    if (!b) return 0;
    if (b->readOnly) {
        if (b->data) GlobalUnlock(b->memory);
        FreeMem(b);
        return 1;
    }
    if (b->size > 0) {
        // Trims the spare room, since readers take the length from GlobalSize: one byte put alone
        // sits in a block of 257.
        GrowClipboardBuffer(b, b->size);
        GlobalUnlock(b->memory);
    } else if (b->memory) {
        GlobalUnlock(b->memory);
        GlobalFree(b->memory);
        b->memory = nullptr;
    }
    int result = SetClipboardData(b->format, b->memory) != nullptr ? 1 : 0;
    // After a successful call the system owns the block, so it is freed only on failure.
    if (!result && b->memory) GlobalFree(b->memory);  // the clipboard did not take it
    if (!b->memory && !result) result = GetLastError() == 0 ? 1 : 0;
    FreeMem(b);
    return result;
}
