#include "wordformat/word_stylesheet.h"

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "services/language_file.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_code_pages.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_style_names.h"

namespace {

constexpr uint32_t kTextNormalStyle = TEXT_ID(16263);
constexpr uint16_t kDefaultParagraphFont = 10;
// Bases are expanded by recursion; a chain of bases longer than this is
// damage (writers keep far shorter ones).
constexpr int kMaxStyleChain = 256;

void SetName(std::vector<wchar_t>* name, const wchar_t* text) {
    name->clear();
    if (!text) return;
    size_t n = wcslen(text);
    name->assign(text, text + n + 1);
}

}  // namespace

int WordStyle::LoadBytes(const uint8_t* bytes, uint32_t cbStd, uint32_t cbSTDBaseInFile, uint16_t ownIstd, int version,
                         uint16_t tableCharset) {
    *this = WordStyle{};
    this->version = version;
    istd = ownIstd;
    base.istdNext = ownIstd;
    storedLength = cbStd;
    if (cbStd == 0) return 1;  // an empty slot
    if (cbSTDBaseInFile > cbStd || ReadStdBase(&base, cbSTDBaseInFile, bytes, cbStd) != cbSTDBaseInFile) return 0;
    if (base.stk > 2) return 1;  // table and list styles keep their base only
    uint32_t at = cbSTDBaseInFile;
    if (at & 1) ++at;
    if (version >= 8) {
        if (at + 2 > cbStd) return 0;
        uint32_t n = LoadU16(bytes + at);
        at += 2;
        if (2 * (n + 1) > cbStd - at) return 0;
        storedName.resize(n + 1);
        for (uint32_t i = 0; i < n; ++i) storedName[i] = wchar_t(LoadU16(bytes + at + 2 * i));
        storedName[n] = 0;
        at += 2 * (n + 1);
    } else {
        if (at + 1 > cbStd) return 0;
        uint32_t n = bytes[at++];
        if (n + 1 > cbStd - at) return 0;
        char narrow[256];
        for (uint32_t i = 0; i < n; ++i)
            narrow[i] = char(tableCharset == kMacCharset ? MapHighCharacter(bytes[at + i]) : bytes[at + i]);
        wchar_t wide[257] = {};
        int units = n ? MultiByteToWide(0, narrow, int(n), wide, 256) : 0;
        if (units < 0) units = 0;
        wide[units] = 0;
        SetName(&storedName, wide);
        at += n + 1;
    }
    // Built-in styles go by their built-in names.
    uint16_t sti = base.sti;
    if (sti == 0) {
        wchar_t text[255];
        if (GetLanguageString(kTextNormalStyle, text, 255) > 0) SetName(&name, text);
        else name = storedName;
    } else if (sti < kBuiltInStyleCount) {
        wchar_t* text = DuplicateBuiltinStyleName(sti);
        SetName(&name, text);
        FreeMem(text);
    } else {
        name = storedName;
    }
    uint32_t cupx = base.cupx;
    for (uint32_t i = 0; i < cupx; ++i) {
        if (at & 1) ++at;
        if (at + 2 > cbStd) return 0;
        uint16_t length = LoadU16(bytes + at);
        at += 2;
        if (length > cbStd - at) return 0;
        bool paragraph = base.stk == 1;
        if (!paragraph || i < 2) {
            UpxBlock block;
            block.length = length;
            if (paragraph && i == 0) {
                if (length >= 2) block.istd = LoadU16(bytes + at);
                if (length > 2) block.data.assign(bytes + at + 2, bytes + at + length);
            } else if (length) {
                block.data.assign(bytes + at, bytes + at + length);
            }
            upx.push_back(std::move(block));
        }
        at += length;
    }
    return 1;
}

int WordStylesheet::Load(uint32_t fc, uint32_t lcb, CompoundStream* stream, int newVersion, uint16_t charset,
                         int writeBack) {
    ForgetAppliedStyles();
    version = newVersion;
    tableCharset = charset;
    cbStshi = version >= 8 ? 18 : 14;
    failure = nullptr;
    this->stream = stream;
    streamOffset = fc;
    this->writeBack = writeBack != 0;
    if (writeBack) {
        InitStshi(&header, version);
        styles.clear();
        return 1;
    }
    if (!stream) return Fail("no table stream");
    if (lcb == 0) return Fail("no stylesheet");
    std::vector<uint8_t> bytes;
    if (!ReadStreamRange(stream, fc, lcb, &bytes)) return Fail("stylesheet outside its stream");
    return LoadBytes(bytes.data(), lcb, newVersion, charset);
}

int WordStylesheet::LoadBytes(const uint8_t* bytes, uint32_t lcb, int newVersion, uint16_t charset) {
    ForgetAppliedStyles();
    styles.clear();
    version = newVersion;
    tableCharset = charset;
    failure = nullptr;
    if (!bytes || lcb < 2) return Fail("stylesheet too short");
    cbStshi = LoadU16(bytes);
    if (cbStshi == 0) return Fail("empty stylesheet header");
    if (cbStshi > lcb - 2) return Fail("stylesheet header past the stylesheet");
    if (UnpackStshi(&header, cbStshi, bytes + 2, cbStshi) != cbStshi) return Fail("damaged stylesheet header");
    uint32_t at = 2 + cbStshi;
    // Every slot has at least its 2-byte length.
    if (header.cstd > (lcb - at) / 2) return Fail("style count past the stylesheet");
    styles.resize(header.cstd);
    for (uint32_t i = 0; i < header.cstd; ++i) {
        uint32_t cbStd = LoadU16(bytes + at);
        at += 2;
        if (cbStd > lcb - at) return Fail("style past the stylesheet");
        if (!styles[i].LoadBytes(bytes + at, cbStd, header.cbSTDBaseInFile, uint16_t(i), version, tableCharset))
            return Fail("damaged style");
        styles[i].stylesheet = this;
        at += cbStd;
        if (i + 1 < header.cstd && lcb - at < 2) return Fail("style count past the stylesheet");
    }
    // A base of another kind is none.
    for (WordStyle& style : styles) {
        uint16_t b = style.base.istdBase;
        if (b != kNoStyle && b < styles.size() && styles[b].GetKind() != style.GetKind()) style.base.istdBase = kNoStyle;
    }
    CutBaseChains();
    for (const WordStyle& style : styles)
        if (style.storedLength && style.base.istdBase != kNoStyle && style.base.istdBase >= styles.size())
            return Fail("base style missing");
    // The default paragraph font comes first: every character style starts
    // from it. Files of other writers may lack it or leave it empty; it is
    // then the default paragraph font without modifiers.
    if (styles.size() > kDefaultParagraphFont && styles[kDefaultParagraphFont].GetKind() == 2) {
        if (!ExpandStyle(kDefaultParagraphFont, 0)) return Fail("default paragraph font not expanded");
    }
    for (uint32_t i = 0; i < styles.size(); ++i)
        if (!ExpandStyle(i, 0)) return Fail(styles[i].GetKind() == 1 ? "paragraph style not expanded" : "style not expanded");
    appliedStylesKept = !writeBack;
    ++appliedGeneration;
    return 1;
}

int WordStylesheet::ExpandStyle(uint32_t istd, int depth) {
    ForgetAppliedStyles();
    WordStyle& style = styles[istd];
    if (style.expanded) return 1;
    // A loop of bases, or a chain longer than the recursion may go.
    if (depth > int(styles.size()) || depth > kMaxStyleChain) return 0;
    // Empty slots and table and list styles have no base to expand.
    const bool resolved = style.storedLength && style.GetKind() >= 1 && style.GetKind() <= 2;
    uint16_t b = style.base.istdBase;
    if (resolved && b != kNoStyle && !ExpandStyle(b, depth + 1)) return 0;
    style.stylesheet = this;
    return style.Expand();
}

int WordStyle::Expand() {
    if (expanded) return 1;
    if (storedLength == 0 || GetKind() == 0 || GetKind() > 2) {
        expanded = true;
        return 1;
    }
    // The base's properties come through the stylesheet.
    if (base.istdBase != kNoStyle && !stylesheet) return 0;
    return GetKind() == 1 ? ExpandParagraph() : ExpandCharacters();
}

int WordStyle::ExpandParagraph() {
    const UpxBlock* paragraph = GetPropertyModifiers(0);
    const UpxBlock* characters = GetPropertyModifiers(1);
    if (base.cupx < 2 || !paragraph || !characters) return 0;
    auto paragraphProperties = std::make_unique<Pap>();
    uint16_t b = base.istdBase;
    if (b != kNoStyle) stylesheet->ApplyParagraphStyle(b, paragraphProperties.get());
    paragraphProperties->istd = paragraph->istd;
    ApplySprmBytes(paragraph->data.data(), uint32_t(paragraph->data.size()), version, nullptr,
                   paragraphProperties.get(), nullptr, &paragraphProperties->tap, nullptr, stylesheet, nullptr);
    if (GetSti() >= 1 && GetSti() <= 9) paragraphProperties->lvl = uint8_t(GetSti() - 1);
    auto characterProperties = std::make_unique<Chp>();
    if (b == kNoStyle) {
        Stshi none;
        const Stshi& fonts = stylesheet ? stylesheet->GetHeader() : none;
        ResetCharacterProperties(characterProperties.get(), fonts.ftcAsci, fonts.ftcFE, fonts.ftcOther);
    } else if (!stylesheet->ApplyStyle(b, characterProperties.get())) {
        return 0;
    }
    ApplySprmBytes(characters->data.data(), uint32_t(characters->data.size()), version, characterProperties.get(),
                   paragraphProperties.get(), nullptr, &paragraphProperties->tap, nullptr, stylesheet, nullptr);
    characterProperties->istd = istd;
    pap = std::move(paragraphProperties);
    chp = std::move(characterProperties);
    expanded = true;
    return 1;
}

int WordStylesheet::ApplyParagraphStyle(uint32_t istd, Pap* pap, bool withRow) {
    if (!pap) return 0;
    const WordStyle* style = GetStyle(istd);
    const Pap* styled = istd != kNoStyle && style && style->GetKind() == 1 && style->GetExpandedParagraph()
                            ? style->GetExpandedParagraph()
                            : &defaultPap;
    if (withRow) CopyParagraphProperties(pap, styled);
    else static_cast<PapFields&>(*pap) = *styled;
    return 1;
}

int WordStylesheet::SetExpandedParagraph(uint32_t istd, const Pap* pap) {
    if (!pap || istd >= styles.size() || styles[istd].GetKind() != 1 || !styles[istd].pap) return 0;
    CopyParagraphProperties(styles[istd].pap.get(), pap);
    return 1;
}

int WordStylesheet::ApplyStyle(uint32_t istd, Chp* chp) {
    if (!chp) return 0;
    if (istd < appliedStyles.size() && appliedStyles[istd]) {
        CopyCharacterProperties(chp, appliedStyles[istd].get());
        return 1;
    }
    Chp work;
    ResetCharacterProperties(&work, header.ftcAsci, header.ftcFE, header.ftcOther);
    if (istd == kNoStyle) {
        CopyCharacterProperties(chp, &work);
        return 1;
    }
    const WordStyle* style = GetStyle(istd);
    if (istd == kDefaultParagraphFont && (!style || style->GetKind() != 2)) {
        // A missing or empty default paragraph font has no modifiers.
        CopyCharacterProperties(chp, &work);
        return 1;
    }
    if (!style) return 0;
    if (style->GetKind() == 2) {
        if (istd != kDefaultParagraphFont && !ApplyStyle(kDefaultParagraphFont, &work)) return 0;
        const MergedModifiers* merged = style->GetMergedModifiers();
        if (!merged) return 0;
        uint32_t at = 0;
        const std::vector<uint8_t>& bytes = merged->bytes;
        while (at < bytes.size()) {
            int32_t size = GetSprmSize(bytes.data() + at, uint32_t(bytes.size() - at), version);
            if (size <= 0) return 0;
            WordSprm sprm;
            if (sprm.Parse(bytes.data() + at, uint32_t(bytes.size() - at), version))
                ApplySprm(&sprm, &work, nullptr, nullptr, nullptr, nullptr, this, nullptr);
            at += uint32_t(size);
        }
        work.istd = merged->istd;
    } else if (style->GetKind() == 1) {
        if (!style->GetExpandedCharacters()) return 0;
        CopyCharacterProperties(&work, style->GetExpandedCharacters());
    } else {
        return 0;
    }
    CopyCharacterProperties(chp, &work);
    if (appliedStylesKept && istd < styles.size()) {
        if (appliedStyles.size() < styles.size()) appliedStyles.resize(styles.size());
        appliedStyles[istd] = std::make_unique<Chp>(work);
    }
    return 1;
}

void WordStylesheet::CutBaseChains() {
    std::vector<uint32_t> mark(styles.size(), 0);
    for (uint32_t i = 0; i < styles.size(); ++i) {
        // Walk the chain from style i; a base already on it closes a loop,
        // which is cut at the style that names it.
        uint32_t at = i;
        while (true) {
            mark[at] = i + 1;
            uint16_t b = styles[at].base.istdBase;
            if (b == at) {
                styles[at].base.istdBase = kNoStyle;
                break;
            }
            if (b == kNoStyle || b >= styles.size()) break;
            if (mark[b] == i + 1) {
                styles[at].base.istdBase = kNoStyle;
                break;
            }
            at = b;
        }
    }
}

int WordStyle::ExpandCharacters() {
    MergedModifiers combined;
    combined.istd = istd;
    uint16_t b = base.istdBase;
    if (b != kNoStyle) {
        const WordStyle* baseStyle = stylesheet->GetStyle(b);
        if (!baseStyle) return 0;
        combined.bytes = baseStyle->merged.bytes;
    }
    const UpxBlock* own = GetPropertyModifiers(0);
    const uint32_t codeLength = version >= 8 ? 2 : 1;
    if (own) {
        const std::vector<uint8_t>& in = own->data;
        uint32_t p = 0;
        while (p < in.size()) {
            int32_t size = GetSprmSize(in.data() + p, uint32_t(in.size() - p), version);
            if (size <= 0) break;
            uint32_t c = codeLength == 2 ? LoadU16(in.data() + p) : in[p];
            // Find the place of code c among the merged ones.
            uint32_t q = 0, previous = 0;
            bool placed = false;
            std::vector<uint8_t>& out = combined.bytes;
            while (q < out.size()) {
                int32_t s = GetSprmSize(out.data() + q, uint32_t(out.size() - q), version);
                if (s <= 0) break;
                uint32_t e = codeLength == 2 ? LoadU16(out.data() + q) : out[q];
                if (e == c) {
                    out.erase(out.begin() + q, out.begin() + q + s);
                    out.insert(out.begin() + q, in.begin() + p, in.begin() + p + size);
                    placed = true;
                    break;
                }
                if (previous < c && c < e) {
                    out.insert(out.begin() + q, in.begin() + p, in.begin() + p + size);
                    placed = true;
                    break;
                }
                previous = e;
                q += uint32_t(s);
            }
            if (!placed) out.insert(out.end(), in.begin() + p, in.begin() + p + size);
            p += uint32_t(size);
        }
    }
    merged = std::move(combined);
    expanded = true;
    return 1;
}

uint8_t WordStylesheet::GetKind(uint32_t istd) const { return istd < styles.size() ? styles[istd].GetKind() : 0; }

const void* WordStyle::GetExpandedProperties(uint32_t i) const {
    if (!expanded) return nullptr;
    if (GetKind() == 1) return i == 0 ? static_cast<const void*>(pap.get()) : i == 1 ? chp.get() : nullptr;
    if (GetKind() == 2 && i == 0) return &merged;
    return nullptr;
}

void WordStyle::AddPropertyModifiers(const UpxBlock& block) {
    upx.push_back(block);
    base.cupx = uint8_t(upx.size());
}

int WordStyle::SetPropertyModifiers(uint32_t i, const UpxBlock& block) {
    if (i > upx.size()) return 0;
    if (i == upx.size()) AddPropertyModifiers(block);
    else upx[i] = block;
    return 1;
}

int WordStylesheet::AddStyle(WordStyle&& style) {
    ForgetAppliedStyles();
    if (styles.size() >= kNoStyle) return 0;
    style.SetIstd(uint16_t(styles.size()));
    style.stylesheet = this;
    styles.push_back(std::move(style));
    header.cstd = uint16_t(styles.size());
    dirty = true;
    return 1;
}

int WordStylesheet::SetStyle(uint32_t istd, WordStyle&& style) {
    ForgetAppliedStyles();
    if (istd >= styles.size()) return 0;
    style.SetIstd(uint16_t(istd));
    style.stylesheet = this;
    styles[istd] = std::move(style);
    dirty = true;
    return 1;
}

uint16_t WordStylesheet::GetBaseStyle(uint32_t istd) const {
    return istd < styles.size() ? styles[istd].GetBaseStyle() : kNoStyle;
}

const wchar_t* WordStylesheet::GetStyleName(uint32_t istd) const {
    return istd < styles.size() ? styles[istd].GetName() : nullptr;
}

uint16_t WordStylesheet::FindStyleByName(const wchar_t* name) const {
    if (!name) return kNoStyle;
    for (uint32_t i = 0; i < styles.size(); ++i) {
        const wchar_t* own = styles[i].GetName();
        if (own && CompareWideStrings(own, name, 0) == 0) return uint16_t(i);
    }
    return kNoStyle;
}

const WordStyle* WordStylesheet::FindStyleBySti(uint32_t sti) const {
    if (sti >= kBuiltInStyleCount && sti != 4094) return nullptr;
    for (const WordStyle& style : styles)
        if (style.storedLength && style.GetSti() == sti) return &style;
    return nullptr;
}

int32_t WordStylesheet::Release() {
    if (references > 0) --references;
    int32_t left = references;
    if (left == 0) delete this;
    return left;
}

uint32_t WordStyle::GetStoredSize(int version) const {
    if (base.stk == 0) return 0;  // an empty slot
    uint32_t size = version >= 8 ? 10 : 8;
    const uint32_t unit = version >= 8 ? 2 : 1;
    const std::vector<wchar_t>& text = storedName.empty() ? name : storedName;
    size_t n = text.empty() ? 0 : wcslen(text.data());
    // Paragraph and character styles always carry a name (perhaps empty)
    // and their blocks: a reader expects them.
    if (base.stk == 1 || base.stk == 2) {
        size += unit + uint32_t(n) * unit + unit;
        for (const UpxBlock& block : upx) {
            if (size & 1) ++size;
            size += 2 + block.length;
        }
    }
    if (size & 1) ++size;
    return size;
}

int WordStyle::Pack(std::vector<uint8_t>* out, int version) const {
    out->assign(GetStoredSize(version), 0);
    if (out->empty()) return 1;
    StdBase stored = base;
    stored.cupx = uint8_t(upx.size());
    uint32_t n = 0;
    PackStdBase(&stored, out->data(), uint32_t(out->size()), &n, version);
    uint32_t at = n;
    const std::vector<wchar_t>& text = storedName.empty() ? name : storedName;
    size_t count = text.empty() ? 0 : wcslen(text.data());
    if (base.stk != 1 && base.stk != 2) return 1;
    if (version >= 8) {
        StoreU16(out->data() + at, uint16_t(count));
        at += 2;
        for (size_t i = 0; i < count; ++i, at += 2) StoreU16(out->data() + at, uint16_t(text[i]));
        at += 2;
    } else {
        std::vector<char> narrow(2 * count + 2);
        int made = WideToMultiByte(0, text.data(), int(count), narrow.data(), int(narrow.size()));
        (*out)[at++] = uint8_t(count);
        for (size_t i = 0; i < count; ++i) (*out)[at++] = uint8_t(int(i) < made ? narrow[i] : '?');
        ++at;
    }
    for (size_t i = 0; i < upx.size(); ++i) {
        if (at & 1) ++at;
        const UpxBlock& block = upx[i];
        StoreU16(out->data() + at, block.length);
        at += 2;
        uint32_t dataAt = at;
        if (base.stk == 1 && i == 0 && block.length >= 2) {
            StoreU16(out->data() + at, block.istd);
            dataAt += 2;
        }
        if (!block.data.empty()) std::memcpy(out->data() + dataAt, block.data.data(), block.data.size());
        at += block.length;
    }
    return 1;
}

namespace {

std::vector<wchar_t> NameOf(const wchar_t* text) {
    std::vector<wchar_t> name;
    if (text && *text) name.assign(text, text + wcslen(text) + 1);
    return name;
}

}  // namespace

std::vector<uint8_t> PackGrpprl(WordGrpprl* list) {
    uint32_t size = 0;
    list->Pack(nullptr, 0, &size);
    std::vector<uint8_t> bytes(size);
    if (size) list->Pack(bytes.data(), size, &size);
    return bytes;
}

int WordStylesheet::ResolveStyles() {
    ForgetAppliedStyles();
    CutBaseChains();
    int resolved = 1;
    for (uint32_t i = 0; i < styles.size(); ++i)
        if (!ExpandStyle(i, 0)) resolved = 0;
    return resolved;
}

int WordStylesheet::CreateFixedStyles() {
    ForgetAppliedStyles();
    if (!writeBack) return 0;
    styles.clear();
    const uint32_t fixed = header.istdMaxFixedWhenSaved ? header.istdMaxFixedWhenSaved : 15;
    styles.resize(fixed);
    for (uint32_t i = 0; i < fixed; ++i) {
        WordStyle& style = styles[i];
        style.stylesheet = this;
        style.version = version;
        style.SetIstd(uint16_t(i));
        style.SetNextStyle(uint16_t(i));
        if (i != 0 && i != kDefaultParagraphFont) continue;
        wchar_t name[255] = {};
        uint16_t sti = i == 0 ? 0 : 65;
        GetStiName(sti, 0, name, 255);
        style.name = style.storedName = NameOf(name);
        style.base.SetWord0(uint16_t(sti | 1 << 14));  // fHasUpe
        style.base.stk = i == 0 ? 1 : 2;
        style.base.istdBase = kNoStyle;
        UpxBlock first;
        if (i == 0) {
            first.length = 2;
            first.istd = 0;
            style.upx.push_back(first);
            style.upx.push_back(UpxBlock{});
        } else {
            style.upx.push_back(first);
        }
        style.base.cupx = uint8_t(style.upx.size());
        const uint32_t nameSize = (version >= 8 ? 2 : 1) * uint32_t(wcslen(name) + 2);
        style.base.bchUpe = uint16_t(header.cbSTDBaseInFile + nameSize + (i == 0 ? 6 : 2));
        style.storedLength = style.GetStoredSize(version);
    }
    header.cstd = uint16_t(styles.size());
    for (uint32_t i = 0; i < styles.size(); ++i)
        if (!ExpandStyle(i, 0)) return 0;
    dirty = true;
    return 1;
}

int WordStylesheet::DefineStyle(uint16_t sti, uint8_t kind, const Pap* pap, const Chp* chp, uint16_t istd,
                                uint16_t base, uint16_t next, const wchar_t* name) {
    ForgetAppliedStyles();
    if (!writeBack || istd >= kNoStyle) return 0;
    if (sti <= 9) {
        istd = sti;
        base = next = 0;
    } else if (sti == 65) {
        istd = base = next = kDefaultParagraphFont;
    }
    // Empty user styles fill the slots before it.
    while (styles.size() < istd) {
        WordStyle empty;
        empty.base.SetWord0(4094);
        empty.SetNextStyle(uint16_t(styles.size()));
        if (!AddStyle(std::move(empty))) return 0;
    }
    WordStyle style;
    style.version = version;
    style.SetIstd(istd);
    style.base.SetWord0(uint16_t(sti | 1 << 14));
    style.SetBaseStyle(base == istd ? kNoStyle : base);
    style.SetNextStyle(next);
    style.name = style.storedName = NameOf(name);
    WordGrpprl characters;
    characters.Load(nullptr, 0, 0, version, 1);
    Chp baseChp;
    if (!ApplyStyle(style.base.istdBase, &baseChp)) return 0;
    if (kind == 1) {
        if (!pap || !chp) return 0;
        style.SetKind(1);
        Pap basePap;
        ApplyParagraphStyle(style.base.istdBase, &basePap);
        Pap own;
        CopyParagraphProperties(&own, pap);
        own.istd = istd;
        WordGrpprl paragraph;
        paragraph.Load(nullptr, 0, 0, version, 1);
        basePap.istd = istd;  // the block carries the istd itself
        if (!GenerateParagraphSprms(&basePap, &own, &paragraph, version)) return 0;
        UpxBlock first;
        first.istd = istd;
        first.data = PackGrpprl(&paragraph);
        first.length = uint16_t(2 + first.data.size());
        style.AddPropertyModifiers(first);
        Chp target;
        CopyCharacterProperties(&target, chp);
        target.istd = baseChp.istd;
        if (!GenerateCharacterSprms(&baseChp, &target, &characters, version, 1)) return 0;
    } else {
        style.SetKind(2);
        Chp target;
        CopyCharacterProperties(&target, chp ? chp : &baseChp);
        target.istd = baseChp.istd;
        if (!GenerateCharacterSprms(&baseChp, &target, &characters, version, 1)) return 0;
    }
    UpxBlock second;
    second.data = PackGrpprl(&characters);
    second.length = uint16_t(second.data.size());
    style.AddPropertyModifiers(second);
    style.storedLength = style.GetStoredSize(version);
    if (!(istd < styles.size() ? SetStyle(istd, std::move(style)) : AddStyle(std::move(style)))) return 0;
    if (!ExpandStyle(istd, 0)) return 0;
    dirty = true;
    return 1;
}

uint32_t WordStylesheet::GetByteSize() const {
    uint32_t total = 2 + (version >= 8 ? 18 : 14);
    for (const WordStyle& style : styles) total += 2 + style.GetStoredSize(version);
    return total;
}

int WordStylesheet::Pack(std::vector<uint8_t>* out) const {
    out->clear();
    Stshi h = header;
    h.cstd = uint16_t(styles.size());
    uint8_t head[18];
    uint32_t n = 0;
    if (!PackStshi(&h, head, sizeof(head), &n, version)) return 0;
    out->push_back(uint8_t(n));
    out->push_back(0);
    out->insert(out->end(), head, head + n);
    for (const WordStyle& style : styles) {
        std::vector<uint8_t> std;
        if (!style.Pack(&std, version)) return 0;
        out->push_back(uint8_t(std.size()));
        out->push_back(uint8_t(std.size() >> 8));
        out->insert(out->end(), std.begin(), std.end());
    }
    return 1;
}

int WordStylesheet::Write() {
    std::vector<uint8_t> bytes;
    if (!stream || !Pack(&bytes)) return 0;
    return WriteStreamRange(stream, streamOffset, bytes.data(), uint32_t(bytes.size()));
}

int WordStylesheet::Flush() {
    if (!writeBack || !dirty || !stream) return 1;
    int written = Write();
    dirty = !written;
    return written;
}
