// The stylesheet of a Word document: a style per istd with its name, kind,
// based-on and next styles and its stored property blocks (UPX), read whole
// from the table stream. Base chains are made safe on load: a base of
// another kind, or one that leads back into its own chain, becomes none
// (4095); a base beyond the last style fails the load.
#pragma once
#include <cstdint>
#include <vector>

#include <memory>

#include "wordformat/word_property_records.h"
#include "wordformat/word_style_codecs.h"

class CompoundStream;
class WordGrpprl;
class WordStylesheet;

// The stored bytes of a modifier list.
std::vector<uint8_t> PackGrpprl(WordGrpprl* list);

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
    const MergedModifiers* GetMergedModifiers() const { return expanded && GetKind() == 2 ? &merged : nullptr; }
    // A paragraph style's expanded properties, none until expanded.
    const Pap* GetExpandedParagraph() const { return pap.get(); }
    const Chp* GetExpandedCharacters() const { return chp.get(); }
    bool IsExpanded() const { return expanded; }
    // Expanded record i: a paragraph style's [0] Pap and [1] Chp, a
    // character style's [0] MergedModifiers; none when absent.
    const void* GetExpandedProperties(uint32_t i) const;
    // The style's properties resolved over its base's, which must already
    // be expanded (the stylesheet expands the bases first); once.
    int Expand();

    // Writing.
    void SetKind(uint8_t kind) { base.stk = kind; }
    void SetIstd(uint16_t own) { istd = own; }
    void SetBaseStyle(uint16_t based) { base.istdBase = based; }
    void SetNextStyle(uint16_t next) { base.istdNext = next; }
    void SetStdBase(const StdBase& stored) { base = stored; }
    // Appends a stored block (cupx follows); SetPropertyModifiers replaces
    // block i or appends it as the next.
    void AddPropertyModifiers(const UpxBlock& block);
    int SetPropertyModifiers(uint32_t i, const UpxBlock& block);

    // The STD of cbStd bytes (after its 2-byte count).
    int LoadBytes(const uint8_t* bytes, uint32_t cbStd, uint32_t cbSTDBaseInFile, uint16_t istd, int version,
                  uint16_t tableCharset);
    // The stored STD (after its count): the base, the name and the blocks.
    uint32_t GetStoredSize(int version) const;
    int Pack(std::vector<uint8_t>* out, int version) const;

    StdBase base;
    uint16_t istd = kNoStyle;
    uint32_t storedLength = 0;
    std::vector<wchar_t> name;        // zero-terminated; the built-in name for built-in styles
    std::vector<wchar_t> storedName;  // as the file stores it
    std::vector<UpxBlock> upx;
    MergedModifiers merged;
    std::unique_ptr<Pap> pap;
    std::unique_ptr<Chp> chp;
    bool expanded = false;
    int version = 8;
    WordStylesheet* stylesheet = nullptr;  // the owner

private:
    int ExpandParagraph();
    int ExpandCharacters();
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
    // By position in the stylesheet, which is the istd.
    const WordStyle* GetStyleByIndex(int32_t i) const { return i >= 0 ? GetStyle(uint32_t(i)) : nullptr; }
    uint8_t GetKind(uint32_t istd) const;
    uint8_t GetKindByIndex(int32_t i) const { return i >= 0 ? GetKind(uint32_t(i)) : 0; }
    uint16_t GetBaseStyle(uint32_t istd) const;
    const wchar_t* GetStyleName(uint32_t istd) const;
    uint16_t FindStyleByName(const wchar_t* name) const;
    const WordStyle* FindStyleBySti(uint32_t sti) const;
    const Stshi& GetHeader() const { return header; }
    // A paragraph style's properties into pap (the default ones for 4095,
    // a missing style or one of another kind); without withRow, the
    // paragraph keeps its own table row and revision chain.
    int ApplyParagraphStyle(uint32_t istd, Pap* pap, bool withRow = true);
    // Replaces an expanded paragraph style's properties (a list's indents
    // reach the paragraphs of the style so); 0 for another style.
    int SetExpandedParagraph(uint32_t istd, const Pap* pap);
    // Any style's character properties into chp.
    int ApplyStyle(uint32_t istd, Chp* chp);
    // While the applied styles are kept a style's characters stay as they
    // are; the generation moves on with every change to the stylesheet.
    bool AppliedStylesKept() const { return appliedStylesKept; }
    uint32_t AppliedStylesGeneration() const { return appliedGeneration; }
    int Version() const { return version; }
    // Why the last load failed, for diagnostics; none after success.
    const char* GetFailure() const { return failure; }
    void AddRef() { ++references; }
    int32_t Release();

    // Writing: a stylesheet built in write-back mode (Load with write-back).
    // The Word 6/95 header has no room for the East Asian and other fonts.
    void SetStandardFonts(uint16_t ascii, uint16_t farEast, uint16_t other) {
        ForgetAppliedStyles();
        header.ftcAsci = ascii;
        header.ftcFE = version >= 8 ? farEast : 0;
        header.ftcOther = version >= 8 ? other : 0;
    }
    int CreateFixedStyles();
    // A style appended as the next istd, or put in place of slot istd; both
    // mark the stylesheet changed.
    int AddStyle(WordStyle&& style);
    int SetStyle(uint32_t istd, WordStyle&& style);
    int DefineStyle(uint16_t sti, uint8_t kind, const Pap* pap, const Chp* chp, uint16_t istd, uint16_t base,
                    uint16_t next, const wchar_t* name);
    // Cuts loops of bases and expands every style over its base chain, as
    // a stylesheet built in memory needs before its properties are read.
    int ResolveStyles();
    uint32_t GetByteSize() const;
    int Pack(std::vector<uint8_t>* out) const;
    int Write();
    int Flush();
    bool IsDirty() const { return dirty; }

private:
    int Fail(const char* why) { failure = why; return 0; }
    void CutBaseChains();
    int ExpandStyle(uint32_t istd, int depth);
    void ForgetAppliedStyles() {
        appliedStyles.clear();
        appliedStylesKept = false;
        ++appliedGeneration;
    }

    std::vector<WordStyle> styles;
    Stshi header;
    uint16_t cbStshi = 18;
    int version = 8;
    uint16_t tableCharset = 0;
    int32_t references = 1;
    const char* failure = nullptr;
    Pap defaultPap;
    CompoundStream* stream = nullptr;
    uint32_t streamOffset = 0;
    bool writeBack = false;
    bool dirty = false;
    // Each style's character properties as ApplyStyle gives them, kept once
    // a stylesheet has been read whole (its styles change no more then):
    // every run of a document asks for its styles' again.
    std::vector<std::unique_ptr<Chp>> appliedStyles;
    bool appliedStylesKept = false;
    uint32_t appliedGeneration = 0;
};
