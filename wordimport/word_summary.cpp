// The summary of a Word document (title, subject, author, keywords,
// comments, the last author) and its creation, save and print times: from
// the associated strings and the dates of the document properties, with
// the gaps filled from the summary-information property set, or from the
// property set alone when the file has no associated strings.
#include <cstring>
#include <string>

#include "base/code_pages.h"
#include "base/compound_property_set.h"
#include "base/compound_stream.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/document_heaps.h"
#include "wordformat/word_code_pages.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

constexpr uint16_t kMacCharacterSet = 256;
constexpr uint32_t kTypeString = 30;
constexpr uint32_t kTypeFileTime = 64;
constexpr int kLastAuthorUnits = 64;

struct SummaryField {
    int offset;   // in the document's summary block
    int units;    // room, terminator included
    uint32_t property;
    uint32_t associated;  // entry of the associated strings
};
constexpr SummaryField kFields[] = {
    {kSummaryTitle, 60, 2, 2}, {kSummarySubject, 60, 3, 3}, {kSummaryAuthor, 60, 4, 6},
    {kSummaryKeywords, 120, 5, 4}, {kSummaryComments, 256, 6, 5},
};

const wchar_t* SummaryText(Document* doc, int offset) {
    return doc && doc->summary ? doc->summary + offset : nullptr;
}

void SetField(Document* doc, const SummaryField& f, const wchar_t* text, size_t length) {
    std::wstring cut(text, length < size_t(f.units - 1) ? length : size_t(f.units - 1));
    SetSummaryText(doc, f.offset, cut.c_str());
}

// A DTTM as a time value; 0 for an unknown date, keep for one without
// year or month.
void ApplyDateTime(uint32_t dttm, int32_t* time) {
    const int minute = int(dttm & 0x3F), hour = int((dttm >> 6) & 0x1F), day = int((dttm >> 11) & 0x1F);
    const int month = int((dttm >> 16) & 0xF), year = int((dttm >> 20) & 0x1FF), weekDay = int((dttm >> 29) & 7);
    if (!year || !month) return;
    CalendarTime local{};
    local.minute = minute;
    local.hour = hour;
    local.day = day;
    local.month = month - 1;
    local.year = year;
    local.weekDay = weekDay;
    local.isDaylightSaving = -1;
    const int32_t t = MakeTime(&local);
    *time = t < 0 ? 0 : t;
}

uint32_t DopLong(const WordImporter* im, int at) {
    const uint8_t* b = im->dop.bytes + at;
    return uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
}

// The string property as 8-bit text (at most 255 bytes) converted with the
// code page; Macintosh bytes through the Macintosh table first.
bool PropertyText(PropertySection* section, uint32_t id, uint32_t codePage, bool mac, std::wstring* out) {
    PropertyValue* value = section->FindProperty(id);
    if (!value) return false;
    bool ok = false;
    if (value->GetType() == kTypeString) {
        char bytes[256] = {};
        value->GetBytes(bytes, 255);
        int n = int(strnlen(bytes, 255));
        if (mac)
            for (int i = 0; i < n; ++i) bytes[i] = char(MapHighCharacter(uint8_t(bytes[i])));
        wchar_t wide[512] = {};
        int got = n ? MultiByteToWide(codePage, bytes, n, wide, 511) : 0;
        if (n && got <= 0) got = MultiByteToWide(0, bytes, n, wide, 511);
        out->assign(wide, got > 0 ? size_t(got) : 0);
        ok = true;
    }
    PropertyValue::Release(value);
    return ok;
}

bool PropertyTime(PropertySection* section, uint32_t id, int32_t* time) {
    PropertyValue* value = section->FindProperty(id);
    if (!value) return false;
    bool ok = false;
    uint8_t b[8] = {};
    if (value->GetType() == kTypeFileTime && value->GetBytes(b, 8)) {
        uint64_t ft = 0;
        for (int i = 7; i >= 0; --i) ft = ft << 8 | b[i];
        if (ft) {
            const int32_t t = FileTimeToTimeValue(ft);
            *time = t < 0 ? 0 : t;
            ok = true;
        }
    }
    PropertyValue::Release(value);
    return ok;
}

wchar_t* LastAuthorBlock(Document* doc, bool create) {
    if (!doc->statisticsTexts[1] && create) {
        for (wchar_t*& text : doc->statisticsTexts) {
            if (text) continue;
            text = static_cast<wchar_t*>(AllocDocumentBlock(doc, kLastAuthorUnits * sizeof(wchar_t)));
            if (text) std::memset(text, 0, kLastAuthorUnits * sizeof(wchar_t));
        }
    }
    return doc->statisticsTexts[1];
}

void PutLastAuthor(wchar_t* block, const std::wstring& name) {
    const size_t n = name.size() < size_t(kLastAuthorUnits - 1) ? name.size() : size_t(kLastAuthorUnits - 1);
    std::memcpy(block, name.data(), n * sizeof(wchar_t));
    block[n] = 0;
}

// The summary section of the file's property set, or null.
PropertySection* OpenSummary(WordImporter* im, PropertySetStream** set) {
    *set = nullptr;
    if (!im->storage) return nullptr;
    auto* stream = new PropertySetStream;
    stream->SetFile(im->storage);
    PropertySection* section = nullptr;
    if (stream->Open(L"\x05SummaryInformation", L"/", 0)) section = stream->FindSection(kSummaryInformationFormatId);
    if (!section) {
        PropertySetStream::Release(stream);
        return nullptr;
    }
    *set = stream;
    return section;
}

// The code page the property set names for its strings, else the system's.
uint32_t SectionCodePage(PropertySection* section) {
    const uint16_t cp = section->GetCodePage();
    return cp ? cp : 0;
}

}  // namespace

int FillSummaryGaps(WordImporter* im) {
    PropertySetStream* set = nullptr;
    PropertySection* section = OpenSummary(im, &set);
    if (!section) return 0;
    Document* doc = im->document;
    const bool mac = im->fib && im->fib->characterSet == kMacCharacterSet;
    // Macintosh files keep their byte table and the system's code page;
    // others take the code page of the property set, as a file without
    // associated strings does.
    const uint32_t codePage = mac ? 0 : SectionCodePage(section);
    for (const SummaryField& f : kFields) {
        const wchar_t* now = SummaryText(doc, f.offset);
        if (now && *now) continue;
        std::wstring text;
        if (PropertyText(section, f.property, codePage, mac, &text)) SetField(doc, f, text.c_str(), text.size());
    }
    if (!doc->creationTime) PropertyTime(section, 12, &doc->creationTime);
    if (!doc->modificationTime) PropertyTime(section, 13, &doc->modificationTime);
    if (!doc->otherTime) PropertyTime(section, 11, &doc->otherTime);
    if (wchar_t* block = LastAuthorBlock(doc, false)) {
        std::wstring name;
        if (!*block && PropertyText(section, 8, codePage, mac, &name)) PutLastAuthor(block, name);
    }
    PropertySection::Release(section);
    PropertySetStream::Release(set);
    return 1;
}

int ReadSummaryInformation(WordImporter* im) {
    PropertySetStream* set = nullptr;
    PropertySection* section = OpenSummary(im, &set);
    if (!section) return 0;
    Document* doc = im->document;
    const uint32_t codePage = SectionCodePage(section);
    for (const SummaryField& f : kFields) {
        std::wstring text;
        if (PropertyText(section, f.property, codePage, false, &text)) SetField(doc, f, text.c_str(), text.size());
    }
    PropertyTime(section, 12, &doc->creationTime);
    PropertyTime(section, 13, &doc->modificationTime);
    PropertyTime(section, 11, &doc->otherTime);
    if (wchar_t* block = LastAuthorBlock(doc, false)) {
        std::wstring name;
        if (PropertyText(section, 8, codePage, false, &name)) PutLastAuthor(block, name);
    }
    PropertySection::Release(section);
    PropertySetStream::Release(set);
    return 1;
}

int ReadAssociatedStrings(WordImporter* im) {
    if (!im->fib || !im->tableStream) return 0;
    const uint32_t fc = im->fib->GetTableOffset(kFibSttbfAssoc), lcb = im->fib->GetTableLength(kFibSttbfAssoc);
    if (!lcb || uint64_t(fc) + lcb > im->tableStream->GetSize()) return 0;
    WordStringTable strings;
    if (!strings.Read(fc, lcb, im->tableStream, 0, im->version < 8, im->fib->tableCharacterSet, 0, 0)) return 0;
    Document* doc = im->document;
    for (const SummaryField& f : kFields) {
        if (f.associated >= strings.GetCount() || !strings.GetEntry(f.associated)) continue;
        SetField(doc, f, strings.GetEntry(f.associated), strings.GetEntryLength(f.associated));
    }
    ApplyDateTime(DopLong(im, 20), &doc->creationTime);
    ApplyDateTime(DopLong(im, 24), &doc->modificationTime);
    ApplyDateTime(DopLong(im, 28), &doc->otherTime);
    if (strings.GetCount() > 7 && strings.GetEntry(7)) {
        wchar_t* block = LastAuthorBlock(doc, true);
        if (!block) return 0;
        PutLastAuthor(block, std::wstring(strings.GetEntry(7), strings.GetEntryLength(7)));
    }
    FillSummaryGaps(im);
    return 1;
}
