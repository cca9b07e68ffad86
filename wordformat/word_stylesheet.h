// The stylesheet of a Word document: a style per istd with its name, kind,
// based-on and next styles and its stored property blocks (UPX), read whole
// from the table stream. Base chains are made safe on load: a base of
// another kind, or one that leads back into its own chain, becomes none
// (4095); a base beyond the last style fails the load.
#pragma once
#include <cstdint>
#include <vector>

#include "wordformat/word_style_codecs.h"

class CompoundStream;

// A character style's modifiers merged over its bases', in code order.
struct MergedModifiers {
    uint16_t istd = kNoStyle;
    std::vector<uint8_t> bytes;  // its whole length, however long
};

class WordStyle {
public:
    uint8_t GetKind() const { return base.stk; }
    uint16_t GetBaseStyle() const { return base.istdBase; }
    uint16_t GetNextStyle() const { return base.istdNext; }
    uint16_t GetSti() const { return base.sti; }
    uint16_t GetIstd() const { return istd; }
    uint32_t GetUpxCount() const { return uint32_t(upx.size()); }
    uint32_t GetStoredLength() const { return storedLength; }
    const wchar_t* GetName() const { return name.empty() ? nullptr : name.data(); }
    const wchar_t* GetStoredName() const { return storedName.empty() ? nullptr : storedName.data(); }
    const UpxBlock* GetPropertyModifiers(uint32_t i) const { return i < upx.size() ? &upx[i] : nullptr; }
    const MergedModifiers* GetMergedModifiers() const { return expanded ? &merged : nullptr; }
    bool IsExpanded() const { return expanded; }

    // The STD of cbStd bytes (after its 2-byte count).
    int LoadBytes(const uint8_t* bytes, uint32_t cbStd, uint32_t cbSTDBaseInFile, uint16_t istd, int version,
                  uint16_t tableCharset);

    StdBase base;
    uint16_t istd = kNoStyle;
    uint32_t storedLength = 0;
    std::vector<wchar_t> name;        // zero-terminated; the built-in name for built-in styles
    std::vector<wchar_t> storedName;  // as the file stores it
    std::vector<UpxBlock> upx;
    MergedModifiers merged;
    bool expanded = false;
};

class WordStylesheet {
public:
    WordStylesheet() = default;
    WordStylesheet(const WordStylesheet&) = delete;
    WordStylesheet& operator=(const WordStylesheet&) = delete;

    int Load(uint32_t fc, uint32_t lcb, CompoundStream* stream, int version, uint16_t tableCharset, int writeBack);
    int LoadBytes(const uint8_t* bytes, uint32_t lcb, int version, uint16_t tableCharset);
    uint32_t GetCount() const { return uint32_t(styles.size()); }
    const WordStyle* GetStyle(uint32_t istd) const { return istd < styles.size() ? &styles[istd] : nullptr; }
    uint8_t GetKind(uint32_t istd) const;
    uint16_t GetBaseStyle(uint32_t istd) const;
    const wchar_t* GetStyleName(uint32_t istd) const;
    uint16_t FindStyleByName(const wchar_t* name) const;
    const WordStyle* FindStyleBySti(uint32_t sti) const;
    const Stshi& GetHeader() const { return header; }
    int Version() const { return version; }
    // Why the last load failed, for diagnostics; none after success.
    const char* GetFailure() const { return failure; }
    void AddRef() { ++references; }
    int32_t Release();

private:
    int Fail(const char* why) { failure = why; return 0; }
    void CutBaseChains();
    int ExpandCharacterStyle(uint32_t istd, int depth);

    std::vector<WordStyle> styles;
    Stshi header;
    uint16_t cbStshi = 18;
    int version = 8;
    uint16_t tableCharset = 0;
    int32_t references = 1;
    const char* failure = nullptr;
};
