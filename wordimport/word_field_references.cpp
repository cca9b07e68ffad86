// Word fields that refer to other places or carry formatting: symbols,
// hyperlinks and go-to buttons (entries of the document's hyperlink table
// that the field's result then carries), bookmark starts, cross-references
// and index entries, and fields whose begin the field plex does not
// describe.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/code_pages.h"
#include "base/int_math.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/equation_field_text.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"
#include "docstruct/index_entries.h"
#include "wordformat/word_field_text.h"
#include "wordformat/word_string_tables.h"
#include "wordimport/word_field_strings.h"
#include "wordimport/word_importer.h"

namespace {

constexpr int kShortNameChars = 19;

std::wstring Before(const std::wstring& text, wchar_t c) {
    const size_t at = text.find(c);
    return at == std::wstring::npos ? text : text.substr(0, at);
}

// The text after the keyword (when a space follows it), trimmed.
std::wstring AfterKeyword(const wchar_t* fieldText) {
    std::wstring t = Trimmed(fieldText ? fieldText : L"");
    if (!t.empty() && t[0] == 0x13) t = Trimmed(t.substr(1));
    const size_t space = t.find(L' ');
    if (space != std::wstring::npos) t = Trimmed(t.substr(space + 1));
    return t;
}

int32_t FindBookmark(WordImporter* im, const std::wstring& name) {
    if (!im->bookmarkNames) return -1;
    for (uint32_t i = 0; i < im->bookmarkNames->GetCount(); ++i) {
        const wchar_t* e = im->bookmarkNames->GetEntry(i);
        if (e && _wcsicmp(e, name.c_str()) == 0) return int32_t(i);
    }
    return -1;
}

// A long name that is a bookmark becomes the bookmark's short name.
std::wstring ShortenTarget(WordImporter* im, const std::wstring& target, size_t longer) {
    if (target.size() <= longer) return target;
    const int32_t i = FindBookmark(im, target);
    if (i < 0) return target;
    const wchar_t* shorter = GetShortBookmarkName(im, uint32_t(i));
    return shorter ? std::wstring(shorter) : target;
}

int AppendReference(WordImporter* im, int kind, int show, const std::wstring& target, const std::wstring& stored) {
    uint16_t record[kReferenceFieldUnits] = {};
    int size = kReferenceFieldUnits;
    if (!MakeReferenceField(record, &size, kind, show, target.c_str())) return 0;
    wchar_t* text = FieldTextAt(record, kReferenceResultUnit);
    for (size_t i = 0; i < stored.size() && i < size_t(kReferenceResultUnits - 1); ++i) text[i] = stored[i];
    if (!stored.empty()) {
        text[stored.size() < size_t(kReferenceResultUnits - 1) ? stored.size() : kReferenceResultUnits - 1] = 0;
        SetFieldByte(record, kReferenceStateByte, kReferenceKeepsResult);
    }
    return AppendImportText(im, record, kReferenceFieldUnits);
}

// The target of a cross-reference field and its stored result.
void ReadReference(WordImporter* im, const wchar_t* fieldText, std::wstring* target, std::wstring* stored) {
    wchar_t buffer[50] = {};
    int32_t room = 50;
    if (ExtractFieldResult(fieldText, buffer, &room)) *stored = buffer;
    std::wstring t = AfterKeyword(fieldText);
    t = Trimmed(Before(t, L' '));
    t = Trimmed(Before(t, wchar_t(0x14)));
    t = Trimmed(Before(t, wchar_t(0x15)));
    *target = ShortenTarget(im, t, 18);
}

const wchar_t* BookmarkRecordName(const uint16_t* record) {
    return reinterpret_cast<const wchar_t*>(record + kBookmarkNameUnit);
}

// The reference a note-reference entry made takes the form field's name:
// the record that carries the entry's id.
void RenameNoteReference(const NoteReferenceEntry* entry, const wchar_t* name) {
    if (!entry->story) return;
    for (Paragraph* p = entry->story->first; p && p->next; p = p->next) {
        for (int i = 0; i < p->length;) {
            const int units = EscapeUnitsAt(p->text, i);
            if (p->text[i] == kEscField && units == kReferenceFieldUnits && FieldType(p->text + i) == kFieldReference) {
                wchar_t* target = FieldTextAt(p->text + i, kReferenceNameUnit);
                if (_wcsicmp(target, entry->id) == 0) {
                    std::memset(target, 0, sizeof(wchar_t) * kReferenceNameUnits);
                    wcsncpy(target, name, kReferenceNameUnits - 1);
                    return;
                }
            }
            i += units > 0 ? units : 1;
        }
    }
}

}  // namespace

int ImportSymbolField(WordImporter* im, const wchar_t* fieldText, const CharFormat* run) {
    if (!fieldText || !run) return 0;
    std::wstring t = fieldText;
    size_t cut = t.find(wchar_t(0x14));
    if (cut == std::wstring::npos) cut = t.find(wchar_t(0x15));
    if (cut == std::wstring::npos) return 0;
    t.resize(cut);
    Document* doc = im->document;
    CharFormat symbol = *run;
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = t.find(L'\\', start);
        parts.push_back(t.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start));
        if (slash == std::wstring::npos) break;
        start = slash + 1;
    }
    int code = 0;
    const bool unicode = t.find(L"\\u") != std::wstring::npos;
    std::wstring head = Trimmed(parts[0]);
    if (!head.empty() && head[0] == 0x13) head = Trimmed(head.substr(1));
    const size_t space = head.find(L' ');
    if (space != std::wstring::npos) code = _wtoi(Trimmed(head.substr(space + 1)).c_str());
    for (size_t i = 1; i < parts.size(); ++i) {
        std::wstring sw = Trimmed(parts[i]);
        if (sw.empty()) continue;
        if (sw[0] == L'f') {
            std::wstring name;
            for (wchar_t c : Trimmed(sw.substr(1)))
                if (c != L'"') name += c;
            const int font = FindOrAddFont(doc, name.c_str());
            if (font >= 0) symbol.westernFont = int16_t(font);
        } else if (sw[0] == L's') {
            const int points = _wtoi(Trimmed(sw.substr(1)).c_str());
            symbol.westernSize = int16_t(MulDivRound(points, 1200, 72));
        }
    }
    wchar_t c = 0;
    if (unicode) {
        c = wchar_t(code & 0xFFFF);
    } else {
        const char byte = char(code & 0xFF);
        uint32_t codePage = 0;
        if (symbol.westernFont >= 0 && symbol.westernFont < doc->fonts.count)
            codePage = CharsetToCodePage(doc->fonts.items[symbol.westernFont].charset);
        wchar_t out[4] = {};
        if (MultiByteToWide(codePage, &byte, 1, out, 4) == 1) c = out[0];
        else c = wchar_t(uint8_t(byte));
    }
    if (c == 0) c = L' ';
    const int paraFormat = im->currentParaFormat;
    std::vector<uint16_t> units(8 * kCharAttributeCount + 4, 0);
    int n = BuildCharFormatInstructions(doc, paraFormat, run, &symbol, units.data());
    units[size_t(n++)] = uint16_t(c);
    n += BuildCharFormatInstructions(doc, paraFormat, &symbol, run, units.data() + n);
    return AppendImportText(im, units.data(), n);
}

int ImportSymbolCharacter(WordImporter* im, const Chp* chp) {
    if (!chp || !chp->xchSym) return 1;
    Chp inSymbolFont;
    CopyCharacterProperties(&inSymbolFont, chp);
    inSymbolFont.ftc = inSymbolFont.ftcAscii = inSymbolFont.ftcFE = inSymbolFont.ftcOther = inSymbolFont.ftcBi =
        chp->ftcSym;
    const int style = DocumentCharStyleOfDefault(im);
    CharFormat run{}, symbol{};
    if (!ConvertCharacterProperties(im, chp, &run, style) || !ConvertCharacterProperties(im, &inSymbolFont, &symbol, style))
        return 1;
    Document* doc = im->document;
    wchar_t c = wchar_t(chp->xchSym);
    // Codes F000-F0FF stand for the byte of a symbol font's own code page.
    if (chp->xchSym >= 0xF000 && chp->xchSym <= 0xF0FF) {
        const char byte = char(chp->xchSym & 0xFF);
        uint32_t codePage = 0;
        if (symbol.westernFont >= 0 && symbol.westernFont < doc->fonts.count)
            codePage = CharsetToCodePage(doc->fonts.items[symbol.westernFont].charset);
        wchar_t out[4] = {};
        c = MultiByteToWide(codePage, &byte, 1, out, 4) == 1 && out[0] ? out[0] : wchar_t(uint8_t(byte));
    }
    const int paraFormat = im->currentParaFormat;
    std::vector<uint16_t> units(8 * kCharAttributeCount + 4, 0);
    int n = BuildCharFormatInstructions(doc, paraFormat, &run, &symbol, units.data());
    units[size_t(n++)] = uint16_t(c);
    n += BuildCharFormatInstructions(doc, paraFormat, &symbol, &run, units.data() + n);
    return AppendImportText(im, units.data(), n);
}

int ImportEquationField(WordImporter* im, const wchar_t* fieldText, const CharFormat* run) {
    if (!fieldText || !run || std::wcschr(fieldText, 0x14)) return 0;
    const EquationText shown = ReadEquationFieldText(fieldText);
    // A phonetic guide, \o\ad(\s\up N(reading),base): the base in the line
    // with its reading above it.
    if (IsPhoneticGuide(shown, fieldText)) {
        int size = 0;
        MakeRubyField(nullptr, &size, shown.pieces[1].text.c_str(), shown.pieces[0].text.c_str(), shown.raisedHalfPoints,
                      shown.pieces[0].raisePoints);
        if (size > 0) {
            std::vector<uint16_t> record(size_t(size), 0);
            if (MakeRubyField(record.data(), &size, shown.pieces[1].text.c_str(), shown.pieces[0].text.c_str(),
                              shown.raisedHalfPoints, shown.pieces[0].raisePoints))
                return AppendImportText(im, record.data(), size);
        }
    }
    Document* doc = im->document;
    const int paraFormat = im->currentParaFormat;
    std::vector<uint16_t> units;
    std::vector<uint16_t> step(8 * kCharAttributeCount + 4, 0);
    for (const EquationTextPiece& piece : shown.pieces) {
        CharFormat look = *run;
        if (piece.raisePoints && run->westernSize > 0) {
            // Raised text takes the size the field names, on every script.
            int size = 0, shift = 0;
            EquationPieceLook(shown, piece.raisePoints, run->westernSize, &size, &shift);
            look.raisedSize = uint8_t(size);
            look.baselineShift = int8_t(shift);
        }
        const int to = BuildCharFormatInstructions(doc, paraFormat, run, &look, step.data());
        units.insert(units.end(), step.begin(), step.begin() + to);
        units.insert(units.end(), piece.text.begin(), piece.text.end());
        const int back = BuildCharFormatInstructions(doc, paraFormat, &look, run, step.data());
        units.insert(units.end(), step.begin(), step.begin() + back);
    }
    if (units.empty()) return 0;
    return AppendImportText(im, units.data(), int(units.size()));
}

const wchar_t* GetShortBookmarkName(WordImporter* im, uint32_t index) {
    if (!im->bookmarkNames) return nullptr;
    const wchar_t* name = im->bookmarkNames->GetEntry(index);
    if (!name || !*name) return nullptr;
    if (wcslen(name) <= size_t(kShortNameChars)) return name;
    for (const ShortBookmarkName& e : im->shortBookmarkNames)
        if (e.index == index) return e.name;
    wchar_t stem[17] = {};
    wcsncpy(stem, name, 16);
    for (int j = 1; j <= 99; ++j) {
        wchar_t candidate[20];
        _snwprintf(candidate, 20, L"%ls~%2.2d", stem, j);
        candidate[19] = 0;
        bool taken = false;
        for (const ShortBookmarkName& e : im->shortBookmarkNames)
            if (_wcsicmp(e.name, candidate) == 0) taken = true;
        if (taken) continue;
        ShortBookmarkName entry;
        entry.index = index;
        wcsncpy(entry.name, candidate, 19);
        im->shortBookmarkNames.push_back(entry);
        return im->shortBookmarkNames.back().name;
    }
    return nullptr;
}

int ImportHyperlinkField(WordImporter* im, const wchar_t* fieldText, const Chp* chp) {
    if (!fieldText || !chp) return 0;
    HyperlinkTableEntry entry{};
    std::wstring t = AfterKeyword(fieldText);
    t = Trimmed(Before(t, wchar_t(0x14)));
    std::wstring address, location;
    bool path = false;
    if (!t.empty() && t[0] == L'"') {
        const size_t close = t.find(L'"', 1);
        if (close == std::wstring::npos || close == 1) return 0;
        address = Trimmed(t.substr(1, close - 1));
        path = address.find(L"http:") == std::wstring::npos && address.find(L"https:") == std::wstring::npos &&
               address.find(L"ftp:") == std::wstring::npos && address.find(L"mail") == std::wstring::npos;
    } else if (t.find(L"\\l") == std::wstring::npos) {
        address = Before(t, L' ');
        path = true;
    } else {
        std::wstring l = Trimmed(t.substr(t.find(L"\\l") + 2));
        if (!l.empty() && l[0] == L'"') {
            const size_t close = l.find(L'"', 1);
            if (close == std::wstring::npos || close == 1) return 0;
            l = Trimmed(l.substr(1, close - 1));
        } else {
            l = Trimmed(Before(l, wchar_t(0x14)));
            l = Trimmed(Before(l, wchar_t(1)));
            l = Trimmed(Before(l, L' '));
        }
        location = ShortenTarget(im, l, 18);
    }
    if (path) {
        std::wstring single;
        for (wchar_t c : address)
            if (!(c == L'\\' && !single.empty() && single.back() == L'\\')) single += c;
        address = single;
    }
    if (address.empty() && location.empty()) return 1;
    SetLinkField(entry.address, kLinkAddressUnits, address.c_str());
    SetLinkField(entry.location, kLinkLocationUnits, location.c_str());
    const int index = FindOrAddHyperlink(im->document, &entry);
    if (index < 0) return 0;
    if (im->fields.depth >= 1 && im->fields.depth <= uint32_t(kFieldLevels))
        im->fields.hyperlinks[im->fields.depth] = index;
    return 1;
}

int ImportGotoButtonField(WordImporter* im, const wchar_t* fieldText, const CharFormat* run) {
    if (!fieldText || !run) return 0;
    std::wstring t = AfterKeyword(fieldText);
    const size_t space = t.find(L' ');
    std::wstring target = Trimmed(t.substr(0, space));
    t = space == std::wstring::npos ? std::wstring() : Trimmed(t.substr(space + 1));
    target = Trimmed(Before(target, wchar_t(0x14)));
    if (target.empty()) return 0;
    target = ShortenTarget(im, target, 19);
    std::wstring display = t;
    const size_t end = display.find(wchar_t(0x15));
    if (end != std::wstring::npos && end > 0) display.resize(end);
    if (display.find(wchar_t(0x14)) != std::wstring::npos) {
        std::vector<wchar_t> buffer(4097, 0);
        int32_t room = 4096;
        if (!ExtractFieldResult(fieldText, buffer.data(), &room)) return 0;
        display = buffer.data();
    } else {
        for (wchar_t mark : {wchar_t(0x14), wchar_t(0x15)}) {
            const size_t at = display.find(mark);
            if (at != std::wstring::npos) display.erase(at, 1);
        }
    }
    if (Trimmed(display).empty()) return 0;
    HyperlinkTableEntry entry{};
    SetLinkField(entry.location, kLinkLocationUnits, target.c_str());
    const int index = FindOrAddHyperlink(im->document, &entry);
    if (index < 0) return 0;
    if (im->fields.depth >= 1 && im->fields.depth <= uint32_t(kFieldLevels))
        im->fields.hyperlinks[im->fields.depth] = index;
    return 1;
}

int ImportBookmarkStarts(WordImporter* im, uint32_t cp) {
    if (!im->bookmarkNames || im->plcfBkf.GetCount() <= 0) return 0;
    // The first start at cp, found by halving: a file may hold many bookmarks.
    const int32_t count = im->plcfBkf.GetCount();
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (im->plcfBkf.GetPosition(mid) < cp) lo = mid + 1;
        else hi = mid;
    }
    int32_t i = lo;
    if (i >= count || im->plcfBkf.GetPosition(i) != cp) return 0;
    for (; i < count && im->plcfBkf.GetPosition(i) == cp; ++i) {
        const wchar_t* name = im->bookmarkNames->GetEntry(uint32_t(i));
        if (!name) return 0;
        if (wcslen(name) > size_t(kShortNameChars)) name = GetShortBookmarkName(im, uint32_t(i));
        if (!name) return 0;
        const uint32_t number = uint32_t(im->document->bookmarkSequence++);
        uint16_t record[32] = {};
        int size = 32;
        if (!MakeBookmarkField(record, &size, number, name) || !AppendImportText(im, record, size)) return 0;
    }
    return 1;
}

int ImportRefField(WordImporter* im, const wchar_t* fieldText) {
    if (!fieldText || !*fieldText) return 0;
    const std::wstring t = fieldText;
    const std::wstring instruction = Before(t, wchar_t(0x14));
    if (FindNoCase(instruction, L"\\n") == std::wstring::npos && FindNoCase(instruction, L"\\r") == std::wstring::npos &&
        FindNoCase(instruction, L"\\w") == std::wstring::npos)
        return 0;
    std::wstring target, stored;
    ReadReference(im, fieldText, &target, &stored);
    return AppendReference(im, kReferenceBookmark, kReferenceShowText, target, stored);
}

int ImportPageRefField(WordImporter* im, const wchar_t* fieldText) {
    if (!fieldText || !*fieldText) return 0;
    std::wstring target, stored;
    ReadReference(im, fieldText, &target, &stored);
    return AppendReference(im, kReferenceBookmark, kReferenceShowPage, target, stored);
}

int ImportNoteRefField(WordImporter* im, const wchar_t* fieldText) {
    if (!fieldText || !*fieldText) return 0;
    std::wstring target, stored;
    ReadReference(im, fieldText, &target, &stored);
    NoteReferenceEntry entry;
    entry.story = im->currentTarget;
    entry.paragraph = -1;
    if (im->currentTarget && im->lastParagraph) {
        int index = 0;
        for (Paragraph* p = im->currentTarget->first; p && p != im->lastParagraph; p = p->next) ++index;
        entry.paragraph = index;
    }
    entry.position = im->textLength;
    wcsncpy(entry.bookmark, target.c_str(), kShortNameChars);
    // Ids come from a counter of the import, never one a form field of
    // the file already carries.
    for (;;) {
        _snwprintf(entry.id, 34, L"_NoteRef%u", unsigned(++im->noteReferenceCounter));
        entry.id[33] = 0;
        bool taken = false;
        for (const std::wstring& used : im->usedObjectNames)
            if (_wcsicmp(used.c_str(), entry.id) == 0) taken = true;
        if (!taken) break;
    }
    im->noteReferences.push_back(entry);
    return AppendReference(im, kReferenceNote, kReferenceShowText, entry.id, stored);
}

int ImportUnmarkedField(WordImporter* im, const Chp*, const wchar_t* fieldText) {
    std::wstring t = Trimmed(fieldText ? fieldText : L"");
    if (!t.empty() && t[0] == 0x13) t = Trimmed(t.substr(1));
    const size_t space = t.find(L' ');
    const std::wstring keyword = Trimmed(t.substr(0, space));
    t = space == std::wstring::npos ? std::wstring() : Trimmed(t.substr(space + 1));
    const int kind = ClassifyFieldKeyword(keyword.c_str());
    if (im->fields.depth >= 1 && im->fields.depth <= uint32_t(kFieldLevels))
        im->fields.kinds[im->fields.depth] = uint32_t(kind);
    switch (kind) {
    case 4: return ImportIndexEntryField(im, t.c_str());
    case 9: case 76: case 77: return 1;
    default: return 0;
    }
}

int ImportIndexEntryField(WordImporter* im, const wchar_t* text) {
    std::wstring t = Trimmed(text ? text : L"");
    t = Before(t, wchar_t(0x14));
    t = Trimmed(Before(t, wchar_t(0x15)));
    if (t.empty()) return 0;
    if (t[0] == L'"') {
        const size_t close = t.find(L'"', 1);
        if (close == std::wstring::npos) return 0;
        t = t.substr(1, close - 1);
    } else {
        for (wchar_t& c : t)
            if (c == L'\t') c = L' ';
        t = Before(Trimmed(t), L' ');
    }
    t = Trimmed(t);
    if (t.empty()) return 0;
    uint16_t record[kIndexEntryRecordUnits] = {};
    int room = kIndexEntryRecordUnits;
    if (!MakeNameEscape(record, &room, t.c_str())) return 0;
    return AppendImportText(im, record, kIndexEntryRecordUnits);
}

int NameFormFieldsFromBookmarks(WordImporter* im) {
    if (im->noteReferences.empty()) return 1;
    Document* doc = im->document;
    // Every story the import filled: the body and the stories of its objects.
    std::vector<Story*> stories{&doc->body};
    for (int h = 0; h < doc->objectHandles.count; ++h) {
        InlineObject* o = doc->objectHandles.objects[h];
        if (o && o->type == kObjectFrame && static_cast<FrameObject*>(o)->story)
            stories.push_back(static_cast<FrameObject*>(o)->story);
    }
    for (Story* story : stories) {
        for (Paragraph* p = story->first; p && p->next; p = p->next) {
            std::vector<const NoteReferenceEntry*> waiting;
            for (int i = 0; i < p->length;) {
                const int units = EscapeUnitsAt(p->text, i);
                if (p->text[i] == kEscField && units > kFieldRecordOverhead && FieldType(p->text + i) == kFieldBookmark) {
                    const wchar_t* name = BookmarkRecordName(p->text + i);
                    for (const NoteReferenceEntry& e : im->noteReferences)
                        if (name && waiting.size() < 1024 && _wcsicmp(e.bookmark, name) == 0) waiting.push_back(&e);
                } else if (p->text[i] == kEscObject && units == kObjectEscUnits && !waiting.empty()) {
                    InlineObject* o = ObjectFromHandle(doc, uint32_t(p->text[i + 2]) | uint32_t(p->text[i + 3]) << 16);
                    if (o && (o->type == kObjectCheckBox || o->type == kObjectDropDown || o->type == kObjectFrame)) {
                        wcsncpy(o->name, waiting[0]->id, kObjectNameUnits - 1);
                        o->name[kObjectNameUnits - 1] = 0;
                        for (size_t k = 1; k < waiting.size(); ++k) RenameNoteReference(waiting[k], o->name);
                        waiting.clear();
                    }
                }
                i += units > 0 ? units : 1;
            }
        }
    }
    return 1;
}
