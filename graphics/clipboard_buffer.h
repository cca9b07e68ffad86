// The clipboard, and buffers that collect one format's bytes for it or read
// one format's data from it as a byte stream.
#pragma once
#include <windows.h>

#include <cstdint>

// One record serves both directions; readOnly tells them apart.
struct ClipboardBuffer {
    uint16_t format;
    // Nonzero when the block is the clipboard's: writes are refused and PutClipboardBuffer does
    // not free it.
    int32_t readOnly;
    // Next byte to read or write; a seek can set it past size.
    uint32_t position;
    // Bytes in use, which while writing can be fewer than the block holds.
    uint32_t size;
    HGLOBAL memory;
    // Locked address of memory; growth can change it, so do not keep copies.
    uint8_t* data;
};

BOOL OpenClipboardWindow(HWND window);
BOOL CloseClipboardWindow();
BOOL ClearClipboard();
UINT RegisterClipboardFormatName(const char* name);
BOOL HasClipboardFormat(UINT format);
HWND GetClipboardOwnerWindow();
bool SetClipboardDelayed(UINT format);
ClipboardBuffer* CreateClipboardBuffer(UINT format);
ClipboardBuffer* GetClipboardBuffer(UINT format);
int32_t WriteClipboardBuffer(ClipboardBuffer* buffer, const void* bytes, uint32_t n);
int PutClipboardByte(ClipboardBuffer* buffer, uint8_t byte);
int32_t ReadClipboardBuffer(ClipboardBuffer* buffer, void* destination, uint32_t n);
int32_t ReadClipboardByte(ClipboardBuffer* buffer);
int32_t SeekClipboardBuffer(ClipboardBuffer* buffer, uint32_t offset, int whence);
uint32_t GetClipboardBufferSize(const ClipboardBuffer* buffer);
uint32_t GetClipboardBufferPosition(const ClipboardBuffer* buffer);
HGLOBAL GrowClipboardBuffer(ClipboardBuffer* buffer, uint32_t bytes);
int PutClipboardBuffer(ClipboardBuffer* buffer);
