// The test prefix's own OLE server: an in-process object that fills its
// rectangle with its colour. A verb turns it green and counts the
// activations; both are saved in its storage.
#pragma once
#include <windows.h>

// {8E2B6F40-3C1D-4A57-B0E2-6D14A9C37F11}
constexpr CLSID kTestServerClassId = {0x8e2b6f40, 0x3c1d, 0x4a57, {0xb0, 0xe2, 0x6d, 0x14, 0xa9, 0xc3, 0x7f, 0x11}};
constexpr const wchar_t* kTestServerProgId = L"QlvTest.Object.1";
constexpr const wchar_t* kTestServerUserType = L"Test Object";
constexpr COLORREF kTestServerNewColour = RGB(200, 40, 40);
constexpr COLORREF kTestServerActiveColour = RGB(30, 160, 60);
// The stream of its state: colour, activations, extent width and height.
constexpr const wchar_t* kTestServerStream = L"TestObject";
