// Clipboard buffers written byte by byte and in blocks, put on the
// clipboard and read back.
#include <gtest/gtest.h>

#include "graphics/clipboard_buffer.h"

TEST(ClipboardBuffer, WritesPutsAndReadsBack) {
    ASSERT_TRUE(OpenClipboardWindow(nullptr));
    ClearClipboard();
    UINT format = RegisterClipboardFormatName("QlvGraphicsTest");
    ClipboardBuffer* w = CreateClipboardBuffer(format);
    ASSERT_NE(w, nullptr);
    for (uint8_t b : {1, 2, 3}) EXPECT_EQ(PutClipboardByte(w, b), 1);
    EXPECT_EQ(GlobalSize(w->memory), 257u);  // grown once, 256 spare bytes
    EXPECT_EQ(SeekClipboardBuffer(w, 10, 2), 3);
    EXPECT_EQ(GetClipboardBufferPosition(w), 0u);
    EXPECT_EQ(SeekClipboardBuffer(w, 65000, 0), -1);
    SeekClipboardBuffer(w, 0, 2);
    EXPECT_EQ(WriteClipboardBuffer(w, "\x04", 1), 1);
    ASSERT_EQ(PutClipboardBuffer(w), 1);
    CloseClipboardWindow();

    ASSERT_TRUE(OpenClipboardWindow(nullptr));
    EXPECT_TRUE(HasClipboardFormat(format));
    ClipboardBuffer* r = GetClipboardBuffer(format);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(GetClipboardBufferSize(r), 4u);  // trimmed to the data
    uint8_t got[8] = {};
    EXPECT_EQ(ReadClipboardBuffer(r, got, 8), 4);
    EXPECT_EQ(got[3], 4);
    EXPECT_EQ(ReadClipboardByte(r), -1);
    EXPECT_EQ(ReadClipboardBuffer(r, got, 1), 0);
    SeekClipboardBuffer(r, 3, 1);
    EXPECT_EQ(ReadClipboardBuffer(r, got, 1), -1);
    EXPECT_EQ(WriteClipboardBuffer(r, got, 1), -1);  // read-only
    EXPECT_EQ(PutClipboardBuffer(r), 1);
    ClearClipboard();
    CloseClipboardWindow();
}
