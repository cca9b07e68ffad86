// What another program does to the clipboard in the scenarios: it puts its
// data there, owning it, as HTML in the clipboard's own framing among them.
#pragma once
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/acceptance/acceptance_driver.h"

// Puts the bytes on the clipboard as another program does, owning it.
inline bool PutOnTheClipboard(UINT format, const std::string& bytes) {
    bool opened = false;
    WaitUntil([&] { return opened = OpenClipboard(nullptr) != 0; }, 5000);
    if (!opened) return false;
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 2);
    bool put = false;
    if (h) {
        if (char* p = static_cast<char*>(GlobalLock(h))) {
            std::memcpy(p, bytes.data(), bytes.size());
            p[bytes.size()] = p[bytes.size() + 1] = 0;
            GlobalUnlock(h);
            put = SetClipboardData(format, h) != nullptr;
        }
        if (!put) GlobalFree(h);
    }
    CloseClipboard();
    return put;
}

// The "HTML Format" bytes of a fragment: the header with its offsets, the
// page around the fragment and its marks.
inline std::string HtmlClipboardBytes(const std::string& fragment) {
    std::string html = "Version:1.0\r\nStartHTML:0000000097\r\nEndHTML:0000000000\r\nStartFragment:0000000000\r\n"
                       "EndFragment:0000000000\r\n<html><body><!--StartFragment-->";
    const size_t fragmentStart = html.size();
    html += fragment;
    const size_t fragmentEnd = html.size();
    html += "<!--EndFragment--></body></html>";
    auto number = [&](const char* key, size_t value) {
        char digits[11];
        std::snprintf(digits, sizeof digits, "%010zu", value);
        html.replace(html.find(key) + std::strlen(key), 10, digits);
    };
    number("StartHTML:", html.find("<html>"));
    number("EndHTML:", html.size());
    number("StartFragment:", fragmentStart);
    number("EndFragment:", fragmentEnd);
    return html;
}
