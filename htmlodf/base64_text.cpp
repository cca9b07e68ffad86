#include "htmlodf/base64_text.h"

std::vector<uint8_t> DecodeBase64(const wchar_t* text, size_t length) {
    std::vector<uint8_t> bytes;
    if (!text) return bytes;
    bytes.reserve(length / 4 * 3 + 3);
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < length && text[i] && text[i] != '='; ++i) {
        const wchar_t c = text[i];
        const int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+' || c == '-' ? 62 : c == '/' || c == '_' ? 63 : -1;
        if (v < 0) continue;
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            bytes.push_back(uint8_t(bits >> 16));
            bytes.push_back(uint8_t(bits >> 8));
            bytes.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) bytes.push_back(uint8_t(bits >> 4));
    if (count == 3) {
        bytes.push_back(uint8_t(bits >> 10));
        bytes.push_back(uint8_t(bits >> 2));
    }
    return bytes;
}
