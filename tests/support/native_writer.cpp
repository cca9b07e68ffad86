/*
 * Builds native document files and their records byte by byte, in the layout of a chosen version
 * and byte order. The record builders return strings, which the caller puts into NativeRecord
 * entries; BuildNativeFile lays these out behind a header and a directory, and LoadNativeTestFile
 * writes the result to disk and loads it. Versions are compared as major * 100 + minor, so 315 is
 * 3.15. NativeBytes follows the swapped flag, while Put32, Units and some single words stay
 * little-endian in both orders, so the choice of helper is part of the format.
 */
#include "tests/support/native_writer.h"

NativeBytes& NativeBytes::U8(uint8_t v) {
    data += char(v);
    return *this;
}

// Swapped means high byte first: 0x1234 is written as 12 34 instead of 34 12.
NativeBytes& NativeBytes::U16(uint16_t v) {
    if (swapped) {
        data += char(v >> 8);
        data += char(v & 0xFF);
    } else {
        data += char(v & 0xFF);
        data += char(v >> 8);
    }
    return *this;
}

NativeBytes& NativeBytes::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data += char(swapped ? (v >> (24 - 8 * i)) & 0xFF : (v >> (8 * i)) & 0xFF);
    return *this;
}

// Takes bytes whose order is already settled; the swapped flag has no effect here.
NativeBytes& NativeBytes::Raw(const std::string& bytes) {
    data += bytes;
    return *this;
}

// The file is a header padded to blockOffset, a 10-byte block head, 8 bytes of directory per
// record, then the record data. The header holds minor before major, the block head major before
// minor.
std::string BuildNativeFile(const NativeFileSpec& recipe) {
    NativeBytes header(recipe.swapped);
    header.U32(0);  // the magic, written below byte by byte
    header.U16(recipe.blockOffset).U16(recipe.kind).U16(recipe.minor).U16(recipe.major);
    std::string file = header.Bytes();
    const char magic[4] = {0x4D, 0x56, char(recipe.swapped ? 1 : 0), char(0xFF)};
    // The magic has the same byte positions in both orders, and its third byte tells which order
    // the rest uses, so it can't go through U32.
    file.replace(0, 4, magic, 4);
    // The block has to start exactly at blockOffset. The header is 12 bytes long, so a smaller
    // offset cuts it short.
    if (file.size() < recipe.blockOffset) file.resize(recipe.blockOffset, '\0');
    else file.resize(recipe.blockOffset);

    size_t count = recipe.records.size();
    // Offsets count from the start of the file. With blockOffset 12 and two records the data
    // begins at 12 + 10 + 16 = 38.
    int64_t dataAt = int64_t(recipe.blockOffset) + 10 + 8 * int64_t(count);
    NativeBytes block(recipe.swapped);
    block.U32(recipe.checkWord).U16(recipe.major).U16(recipe.minor);
    // An override changes the stored count alone. The directory and dataAt still follow the real
    // number of records.
    block.U16(uint16_t(recipe.countOverride >= 0 ? recipe.countOverride : int32_t(count)));
    std::string payload;
    for (const NativeRecord& r : recipe.records) {
        // A record with an offset of its own (0 or more) gets that offset in the directory, and
        // its bytes are left out of the payload, so the offsets of the other records don't move.
        int64_t at = r.offset >= 0 ? r.offset : dataAt + int64_t(payload.size());
        block.U16(r.type).U16(r.parameter).U32(uint32_t(at));
        if (r.offset < 0) payload += r.bytes;
    }
    return file + block.Bytes() + payload;
}

std::string NativeProtectionRecord(uint8_t kind, const wchar_t* openPassword, const wchar_t* modifyPassword,
                                   int version, bool swapped) {
    // From 315 the passwords are 16-bit units in a 76-byte record, before that single bytes in a
    // 44-byte one.
    bool wide = version >= 315;
    std::string r(wide ? 76 : 44, '\0');
    r[0] = char(kind);
    auto put = [&](const wchar_t* text, int wideAt, int narrowAt) {
        // Copies at most 15 characters, so the last place of each field stays zero. A null
        // password leaves its whole field zero.
        for (int i = 0; text && text[i] && i < 15; ++i) {
            if (wide) {
                uint16_t u = uint16_t(text[i]);
                r[size_t(wideAt + 2 * i)] = char(swapped ? u >> 8 : u & 0xFF);
                r[size_t(wideAt + 2 * i + 1)] = char(swapped ? u & 0xFF : u >> 8);
            } else {
                r[size_t(narrowAt + i)] = char(text[i]);
            }
        }
    };
    // The wide fields start at 4 and 36, the narrow ones at 2 and 18: room for 16 characters each.
    put(openPassword, 4, 2);
    put(modifyPassword, 36, 18);
    if (kind == 1) {
        // The default key of the scrambler, 5A 3C 96 E1, each byte plus
        // its position, over everything after the kind byte.
        const uint8_t key[4] = {0x5A, 0x3C, 0x96, 0xE1};
        // This has to come last, since it also covers the zero filling. The added position counts
        // from the byte after the kind: r[1] uses 0x5A + 0, r[5] uses 0x5A + 4 = 0x5E.
        for (size_t i = 1; i < r.size(); ++i) r[i] = char(uint8_t(r[i]) ^ uint8_t(key[(i - 1) % 4] + (i - 1)));
    }
    return r;
}

namespace {

void Put16(std::string* s, uint16_t v, bool swapped) {
    *s += char(swapped ? v >> 8 : v & 0xFF);
    *s += char(swapped ? v & 0xFF : v >> 8);
}

// Little-endian whatever the file's order; the body text's offsets go through here.
void Put32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) *s += char((v >> (8 * i)) & 0xFF);
}

// The text units as a swapped file stores them: text as it is, the
// numbers of format instructions and field records swapped.
std::vector<uint16_t> StoredUnits(const std::vector<uint16_t>& text, bool swapped) {
    // The result has as many units as the text, unit for unit, and StoredText relies on this when
    // it walks both with one index.
    std::vector<uint16_t> t = text;
    if (!swapped) return t;
    auto sw = [](uint16_t v) { return uint16_t((v >> 8) | (v << 8)); };
    for (size_t i = 0; i < t.size();) {
        // A format instruction takes 4 units, of which the last two are numbers. One cut off by
        // the end of the text falls through to the last branch and is stepped over unit by unit.
        if (t[i] == 1 && i + 4 <= t.size()) {
            t[i + 2] = sw(t[i + 2]);
            t[i + 3] = sw(t[i + 3]);
            i += 4;
        } else if (t[i] == 2) {
            // The four units after an object code stay as they are, but are stepped over so that a
            // value of 1 or 3 among them isn't taken for a code.
            i += 5;
        } else if (t[i] == 3 && i + 2 < t.size()) {
            // n is the payload length. The record is code, n, type, n payload units, a mark, n
            // again and the code, which makes n + 6 units.
            size_t n = text[i + 1];
            t[i + 1] = sw(t[i + 1]);
            // The closing copy of the length is swapped like the first. With n = 2 the record has
            // 8 units, and units 1 and 6 are swapped.
            if (i + n + 4 < t.size()) t[i + n + 4] = sw(t[i + n + 4]);
            i += n + 6;
        } else {
            ++i;
        }
    }
    return t;
}

// Encodes one 16-bit unit by itself in one to three bytes; 0xE9 becomes C3 A9. Surrogates are not
// joined, so each half gives three bytes.
std::string Utf8(uint16_t u) {
    std::string s;
    if (u < 0x80) {
        s += char(u);
    } else if (u < 0x800) {
        s += char(0xC0 | (u >> 6));
        s += char(0x80 | (u & 0x3F));
    } else {
        s += char(0xE0 | (u >> 12));
        s += char(0x80 | ((u >> 6) & 0x3F));
        s += char(0x80 | (u & 0x3F));
    }
    return s;
}

// The stored text bytes and the stored length in units.
std::string StoredText(const std::vector<uint16_t>& text, int version, bool swapped, bool compact, uint16_t* stored) {
    std::string s;
    // From 315 text is 16-bit. StoredUnits has already swapped the numbers that need it, so Put16
    // is told not to swap and characters stay little-endian.
    if (version >= 315) {
        std::vector<uint16_t> t = StoredUnits(text, swapped);
        if (!compact) {
            for (uint16_t u : t) Put16(&s, u, false);
            *stored = uint16_t(t.size());
            return s;
        }
        // The compact form stores characters as UTF-8 between control items that keep their 16-bit
        // units. i indexes text and t alike: the codes and lengths are read from text, where they
        // are unswapped, and the bytes are taken from t.
        for (size_t i = 0; i < t.size();) {
            uint16_t c = text[i];
            // Length of the control item in units; 0 stands for a plain character. Code 4 is a
            // single unit, but it still has to be stored as two bytes.
            size_t units = c == 1 ? 4 : c == 2 ? 5 : c == 3 ? size_t(text[i + 1]) + 6 : c == 4 ? 1 : 0;
            if (units) {
                for (size_t k = 0; k < units; ++k) Put16(&s, t[i + k], false);
                i += units;
            } else {
                s += Utf8(c);
                ++i;
            }
        }
        // The stored length counts 16-bit units, so the byte count must be even: "a" becomes 61 FF
        // and has length 1.
        if (s.size() % 2) s += char(0xFF);  // skipped by the reader
        *stored = uint16_t(s.size() / 2);
        return s;
    }
    // 8-bit form: format instruction 7 bytes, field record with a 4-byte
    // head and tail, characters as Latin-1 bytes.
    for (size_t i = 0; i < text.size();) {
        uint16_t c = text[i];
        if (c == 1) {
            s += char(1);
            s += char(text[i + 1] & 0xFF);
            // The format number is the one value of the instruction that keeps both bytes, in the
            // file's order. Units 1 and 3 are cut to their low bytes.
            s += char(swapped ? text[i + 2] >> 8 : text[i + 2] & 0xFF);
            s += char(swapped ? text[i + 2] & 0xFF : text[i + 2] >> 8);
            s += std::string(2, '\0');
            s += char(text[i + 3] & 0xFF);
            i += 4;
        } else if (c == 2) {
            // An object item: 10 bytes, units 1 to 3 at 3 to 8, unit 4 at 9.
            s += char(2);
            s += std::string(2, '\0');
            for (int k = 1; k <= 3; ++k) {
                s += char(text[i + size_t(k)] & 0xFF);
                s += char(text[i + size_t(k)] >> 8);
            }
            s += char(text[i + 4] & 0xFF);
            i += 5;
        } else if (c == 3) {
            // Text fields (types 15 and 16) carry their payload as bytes.
            size_t n = text[i + 1];
            s += char(3);
            s += char(swapped ? n >> 8 : n & 0xFF);
            s += char(swapped ? n & 0xFF : n >> 8);
            s += char(text[i + 2] & 0xFF);
            for (size_t k = 0; k < n; ++k) s += char(text[i + 3 + k] & 0xFF);
            s += char(255);
            s += std::string(2, '\0');
            s += char(3);
            i += n + 6;
        } else {
            s += char(c & 0xFF);
            ++i;
        }
    }
    *stored = uint16_t(s.size());
    return s;
}

}  // namespace

// Lays out a head, an optional offset table and the paragraphs. at is the place of the result in
// the file, and the table's offsets count from the start of the file, so it must match where the
// record ends up. A table needs version 200 or later, where the head has a field for its offset.
std::string NativeBodyText(const std::vector<NativeParagraph>& paragraphs, int version, bool swapped, bool compact,
                           bool withTable, uint32_t at) {
    std::vector<std::string> stored;
    for (const NativeParagraph& p : paragraphs) {
        uint16_t length = 0;
        // The compact form exists from 319 on; for earlier versions the flag is ignored.
        std::string text = StoredText(p.text, version, swapped, compact && version >= 319, &length);
        std::string r;
        // The head grows with the version: six words, then flags2 from 200, then the text's length
        // from 319.
        int headSize = version >= 319 ? 16 : version >= 200 ? 14 : 12;
        Put16(&r, p.flags, swapped);
        // An empty paragraph can be stored with length 0 or with 0xFFFF, and the flag picks the
        // second. Otherwise this is the stored length, in units from 315 and in bytes before.
        Put16(&r, p.storeEmptyAsFfff && p.text.empty() ? 0xFFFF : length, swapped);
        Put16(&r, uint16_t(p.runs.size()), swapped);
        Put16(&r, p.paraFormat, swapped);
        Put16(&r, p.pageFormat, swapped);
        Put16(&r, p.section, swapped);
        if (headSize >= 14) Put16(&r, p.flags2, false);
        // The length before compaction. It can differ from the stored length above, so both are
        // written.
        if (headSize >= 16) Put16(&r, uint16_t(p.text.size()), false);
        r += text;
        std::string runs;
        // A run always takes 14 words: a shorter one is filled with zeros, a longer one is cut.
        for (const std::vector<uint16_t>& run : p.runs)
            for (int k = 0; k < 14; ++k) Put16(&runs, k < int(run.size()) ? run[size_t(k)] : 0, swapped);
        std::string objects;
        for (const std::string& o : p.objects) objects += o;
        // The order of runs and object records changes at version 200.
        r += version < 200 ? runs + objects : objects + runs;
        stored.push_back(r);
    }
    std::string head;
    uint32_t count = uint32_t(paragraphs.size());
    // The low half of the paragraph count; versions from 200 on have the high half at the end of
    // the head.
    Put16(&head, uint16_t(count & 0xFFFF), swapped);
    Put16(&head, 0, swapped);  // no stored page records
    Put16(&head, 0, swapped);
    if (version >= 200) {
        // The table follows the head directly, and the head is 16 bytes long in these versions:
        // three words, two 32-bit values and one more word. 0 says that there is no table.
        uint32_t tableAt = withTable ? at + 16 : 0;
        Put32(&head, 0);
        Put32(&head, tableAt);
        Put16(&head, uint16_t(count >> 16), false);
    }
    std::string body;
    // The first paragraph starts after the head and the table, which has 4 bytes per paragraph.
    uint32_t next = at + uint32_t(head.size()) + (withTable ? 4 * count : 0);
    std::string table;
    // With a table the paragraphs are stored in reverse order, so that
    // only the table finds them.
    if (withTable) {
        std::vector<uint32_t> offsets(paragraphs.size());
        // The table stays in paragraph order while the bodies go in backwards. With at = 100 and
        // paragraphs of 16 and 20 bytes, the second starts at 124 and the first at 144, so the
        // table reads 144, 124.
        for (size_t i = paragraphs.size(); i-- > 0;) {
            offsets[i] = next;
            next += uint32_t(stored[i].size());
            body += stored[i];
        }
        for (uint32_t o : offsets) Put32(&table, o);
    } else {
        for (const std::string& s : stored) body += s;
    }
    return head + table + body;
}

#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "graphics/colours.h"
#include "docmodel/document.h"

namespace {

// The 8-bit form of a text: each unit's low byte (the tests use Latin-1),
// in a field of `bytes`, zero-filled.
std::string Narrow(const wchar_t* text, size_t bytes) {
    std::string s(bytes, '\0');
    // Stops at the terminator or at the end of the field, so a text that fills the field has no
    // closing zero.
    for (size_t i = 0; i < bytes && text[i]; ++i) s[i] = char(text[i] & 0xFF);
    return s;
}

std::string Units(const wchar_t* text, size_t units) {
    std::string s;
    bool ended = false;
    for (size_t i = 0; i < units; ++i) {
        // After the terminator the source isn't read again and the rest of the field is zero. This
        // lets a short literal fill a long field.
        uint16_t u = ended ? 0 : uint16_t(text[i]);
        if (!u) ended = true;
        // Little-endian even in a swapped file, unlike TextUnits, which follows the file's order.
        Put16(&s, u, false);
    }
    return s;
}

std::string StyleName(const wchar_t* name, int version) {
    // The name field is 508 bytes from 315, 254 bytes in 313 and 314, and 24 bytes before.
    if (version >= 315) return Units(name, 254);
    return Narrow(name, version >= 313 ? 254 : 24);
}

}  // namespace

std::string NativeCharacterStyles(const std::vector<CharacterStyle>& styles, int version, bool swapped) {
    std::string out;
    for (const CharacterStyle& s : styles) {
        NativeBytes b(swapped);
        b.Raw(StyleName(s.name, version));
        b.U16(uint16_t(s.baseStyle)).U16(s.shortcutKey).U16(s.flags).U16(uint16_t(s.charFormat)).U16(s.sizePercent);
        // A filler word that puts the mask on a multiple of four: 508 bytes of name and five words
        // make 518, and with this 520.
        if (version >= 315) b.U16(0);
        b.U32(s.diffMask);
        out += b.Bytes();
    }
    return out;
}

std::string NativeParagraphStyles(const std::vector<ParagraphStyle>& styles, int version, bool swapped) {
    std::string out;
    for (const ParagraphStyle& s : styles) {
        NativeBytes b(swapped);
        b.Raw(StyleName(s.name, version));
        b.U16(uint16_t(s.baseStyle)).U16(uint16_t(s.nextStyle)).U16(s.shortcutKey).U16(s.flags);
        b.U16(uint16_t(s.paraFormat));
        if (version >= 315) b.U16(0);
        // A paragraph style ends in two masks where a character style has one, so from 315 its
        // record is 528 bytes instead of 524.
        b.U32(s.diffMask).U32(s.markDiffMask);
        out += b.Bytes();
    }
    return out;
}

// Lists follow each other without a total. Each is 4 bytes plus 4 for every stop, so its own count
// is what tells where the next one begins.
std::string NativeTabLists(const std::vector<TabList>& lists, bool swapped) {
    NativeBytes b(swapped);
    for (const TabList& l : lists) {
        b.U16(uint16_t(l.count)).U16(uint16_t(l.defaultDistance));
        for (int i = 0; i < l.count; ++i) b.U8(l.stops[i].kind).U8(l.stops[i].leader).U16(uint16_t(l.stops[i].position));
    }
    return b.Bytes();
}

// Three layouts, split at versions 315 and 302. oldColour and oldSize are parameters because the
// layout before 302 has them in the record; the later layouts ignore them.
std::string NativeNumberingDefs(const std::vector<NumberingDef>& defs, int version, bool swapped, uint16_t oldColour,
                                int16_t oldSize) {
    std::string out;
    for (const NumberingDef& d : defs) {
        NativeBytes b(swapped);
        if (version >= 315) {
            b.U16(d.type).U16(uint16_t(d.indent)).U16(uint16_t(d.labelOffset)).U16(uint16_t(d.attributeSet));
            b.U16(d.character).U16(d.labelAlignment).U16(uint16_t(d.start));
            // The swapped form swaps the seven words up to the start value;
            // the number style stays as stored.
            std::string style;
            Put16(&style, uint16_t(d.numberStyle), false);
            b.Raw(style + Units(d.prefix, kNumberingTextLength) + Units(d.suffix, kNumberingTextLength));
        } else if (version >= 302) {
            // Numbered definitions keep their attribute set at 10, others at 6.
            bool numbered = d.type == kNumberingNumbered;
            b.U16(d.type).U16(uint16_t(d.indent)).U16(uint16_t(d.labelOffset));
            // Both places are written and the one not in use is zero, so the record's length is
            // the same for either type: eight words and two 21-byte texts, 58 bytes.
            b.U16(numbered ? 0 : uint16_t(d.attributeSet)).U16(d.character);
            b.U16(numbered ? uint16_t(d.attributeSet) : 0).U16(uint16_t(d.start)).U16(uint16_t(d.numberStyle));
            b.Raw(Narrow(d.prefix, 21) + Narrow(d.suffix, 21));
        } else {
            b.U16(d.type).U16(uint16_t(oldSize)).U16(uint16_t(d.indent)).U16(uint16_t(d.labelOffset));
            b.U16(oldColour).U16(d.character).U16(uint16_t(d.attributeSet));
            // Of the versions before 302, 301 alone adds a start value, a number style and short
            // texts: 14 bytes grow to 30.
            if (version == 301) {
                b.U16(uint16_t(d.start)).U16(uint16_t(d.numberStyle));
                b.Raw(Narrow(d.prefix, 6) + Narrow(d.suffix, 6));
            }
        }
        out += b.Bytes();
    }
    return out;
}

std::string NativeListStyles(const std::vector<ListStyle>& styles, int version, bool swapped) {
    NativeBytes b(swapped);
    // The count is 32 bits wide and the styles follow it directly.
    b.U32(uint32_t(styles.size()));
    bool wide = version >= 315;
    for (const ListStyle& s : styles) {
        b.Raw(wide ? Units(s.name, kListStyleNameLength) : Narrow(s.name, kListStyleNameLength));
        b.U32(s.flags);
        for (const ListLevel& l : s.levels) {
            b.U16(uint16_t(l.definition)).U16(uint16_t(l.levelIndent)).U32(l.flags).U32(l.patternLength);
            // Pattern units are taken one by one: level numbers 0 to 8 are units too.
            for (int k = 0; k < kListPatternLength; ++k) {
                // Units can't be used here, as it would write zeros after the first zero unit, and
                // level number 0 is such a unit. The units stay little-endian in a swapped file.
                if (wide) {
                    std::string u;
                    Put16(&u, uint16_t(l.pattern[k]), false);
                    b.Raw(u);
                } else {
                    b.U8(uint8_t(l.pattern[k]));
                }
            }
        }
    }
    return b.Bytes();
}

std::string NativeSections(const std::vector<NativeSection>& sections, int version, bool swapped) {
    std::string out;
    // The record grew at its end, so the code below writes the full 54 bytes and cuts them: 26
    // bytes end with the number of sets, 38 with extraValue, and 54 include both paper sources.
    int size = version >= 282 ? 54 : version >= 200 ? 38 : 26;
    for (const NativeSection& ns : sections) {
        const Section& s = *ns.section;
        NativeBytes b(swapped);
        // Reads ten 16-bit fields as an array from pageLeft on. Section must keep those ten next
        // to each other and in this order.
        const int16_t* block = &s.pageLeft;
        for (int k = 0; k < 10; ++k) b.U16(uint16_t(block[k]));
        b.U16(uint16_t(s.titlePage)).U16(uint16_t(s.pageNumberStart)).U16(uint16_t(ns.sets.size()));
        b.U16(uint16_t(s.sectionNumber)).U16(uint16_t(s.flags)).U16(0).U16(0);
        b.U16(uint16_t(s.firstPage)).U16(uint16_t(s.extraValue));
        for (const PaperSource* p : {&s.firstPageSource, &s.otherPagesSource})
            b.U16(uint16_t(p->bin)).U16(p->flags).U32(uint32_t(p->value));
        // Cut before the frame sets are added, since they follow the shortened record directly.
        std::string record = b.Bytes().substr(0, size_t(size));
        for (const NativeFrameSet& f : ns.sets) {
            NativeBytes h(swapped);
            if (version >= 310) {
                h.U32(f.value).U16(uint16_t(f.value16)).U16(uint16_t(f.x.size())).U16(uint16_t(f.y.size()));
                // Bit 0 says that the set has a header, bit 1 a footer.
                h.U16(uint16_t((f.header ? 1 : 0) | (f.footer ? 2 : 0)));
                for (int16_t v : f.x) h.U16(uint16_t(v));
                for (int16_t v : f.y) h.U16(uint16_t(v));
            } else {
                // Before 310 the set has a count of objects, and their records stand between the
                // head and the coordinates. The count is taken from oldObjects and not from
                // objectRecords, so a test sets both.
                h.U32(0).U16(f.oldObjects).U16(uint16_t(f.x.size())).U16(uint16_t(f.y.size()));
                if (version >= 200) h.U16(0);
                for (const std::string& o : f.objectRecords) h.Raw(o);
                for (int16_t v : f.x) h.U16(uint16_t(v));
                for (int16_t v : f.y) h.U16(uint16_t(v));
            }
            record += h.Bytes();
        }
        out += record;
    }
    return out;
}

std::string NativePageTable(const std::vector<NativePage>& pages, int version, bool swapped) {
    NativeBytes b(swapped);
    for (const NativePage& p : pages) {
        const PageTableEntry& e = *p.entry;
        // From 310 an entry is a fixed 28 bytes. Before that its length varies with the object
        // records and coordinates, and the counts ahead of them tell how far it reaches.
        if (version >= 310) {
            b.U32(uint32_t(e.y)).U32(e.flags).U16(0).U16(uint16_t(e.section)).U16(uint16_t(e.hyphenationCounter));
            b.U16(0).U16(e.notesPlaced).U16(e.notesWaiting).U32(uint32_t(e.lineNumberState)).U32(0);
        } else {
            b.U32(uint32_t(e.y)).U16(p.oldObjects).U16(uint16_t(p.x.size())).U16(uint16_t(p.y.size()));
            if (version >= 200) b.U16(0);
            for (const std::string& o : p.objectRecords) b.Raw(o);
            for (int16_t v : p.x) b.U16(uint16_t(v));
            for (int16_t v : p.y) b.U16(uint16_t(v));
        }
    }
    return b.Bytes();
}

// noteCount matters before 310 only, where six filler bytes per note follow the settings.
std::string NativeNoteSettings(const NoteSettings& n, int version, bool swapped, int noteCount) {
    NativeBytes b(swapped);
    b.U8(n.placement).U8(n.restart).U16(uint16_t(n.firstNumber));
    for (int16_t d : n.distances) b.U16(uint16_t(d));
    const BorderLine& l = n.separator;
    if (version >= 300) {
        // The colour word of a line keeps the little-endian order.
        std::string colour;
        Put16(&colour, uint16_t(l.colour), false);
        b.U8(l.type).U8(l.zero).U16(uint16_t(l.width)).U16(uint16_t(l.gap)).U16(uint16_t(l.secondWidth)).Raw(colour);
    } else {
        b.U8(l.type).U8(uint8_t(l.colour)).U16(uint16_t(l.width)).U16(uint16_t(l.gap)).U16(uint16_t(l.secondWidth));
    }
    if (version >= 310) b.U16(uint16_t(n.numberFormat));
    if (version < 310) b.Raw(std::string(size_t(6 * noteCount), '\x5A'));
    return b.Bytes();
}

// The byte order has no effect on this list: names come out little-endian and the rest are single
// bytes. From 315 a name takes 40 bytes, before that 20.
std::string NativeColourList(const std::vector<ColourEntry>& colours, int version, bool swapped, bool shortEntries) {
    std::string out;
    for (const ColourEntry& c : colours) {
        std::string e = version >= 315 ? Units(c.name, 20) : Narrow(c.name, 20);
        e += char(c.model);
        for (uint8_t v : c.value) e += char(v);
        e += std::string(4, '\x77');  // the brush word, not kept
        // Takes the last two bytes off each entry, so the next entry starts two bytes earlier than
        // in the full form.
        if (shortEntries) e.resize(e.size() - 2);
        out += e;
    }
    // The reader takes whole entries: the last one's missing bytes are there.
    if (shortEntries && !colours.empty()) out += std::string(2, '\0');
    (void)swapped;
    return out;
}

std::string NativeDocumentSettings(uint32_t programWord, const int16_t colours[5], uint32_t created, bool swapped,
                                   const std::wstring& reservation, int version) {
    NativeBytes b(swapped);
    b.U32(programWord);
    for (int i = 0; i < 5; ++i) b.U16(uint16_t(colours[i]));
    // The optional parts depend on the low half of programWord and not on version. A low half of
    // 280 gives the creation value but no reservation, and 291 gives both.
    if ((programWord & 0xFFFF) > 272) b.U32(created);
    if ((programWord & 0xFFFF) > 290) b.Raw(NativeReservation(reservation, programWord & 0xFFFF, version, swapped));
    return b.Bytes();
}

std::string NativeDocumentFlags(uint16_t bits, uint32_t pageWord, uint32_t bookmarkCounter, uint32_t compatibility,
                                bool swapped) {
    NativeBytes b(swapped);
    // The 32-bit values are written as two words, low word first. In a swapped file 0x11223344
    // therefore comes out as 33 44 11 22, where U32 would give 11 22 33 44.
    b.U16(bits).U16(uint16_t(pageWord)).U16(uint16_t(pageWord >> 16));
    b.U16(uint16_t(bookmarkCounter)).U16(uint16_t(bookmarkCounter >> 16));
    b.U16(uint16_t(compatibility)).U16(uint16_t(compatibility >> 16));
    b.Raw(std::string(6, '\0'));
    return b.Bytes();
}

std::string NativeChangeTracking(const uint8_t switches[3], const int32_t settings[9],
                                 const std::vector<NativeRevision>& revisions, bool swapped) {
    NativeBytes b(swapped);
    // The three single bytes leave the 32-bit values after them unaligned; the head is 3 + 36 + 4
    // = 43 bytes.
    b.U8(switches[0]).U8(switches[1]).U8(switches[2]);
    for (int k = 0; k < 9; ++k) b.U32(uint32_t(settings[k]));
    b.U32(uint32_t(revisions.size()));
    for (const NativeRevision& r : revisions) {
        // An absent revision is stored as this zero alone, so it keeps its place in the numbering
        // without taking more than 4 bytes.
        b.U32(r.present ? 1 : 0);
        if (!r.present) continue;
        b.U32(uint32_t(r.author)).U32(uint32_t(r.type)).U32(uint32_t(r.time)).U32(uint32_t(r.cycle));
        b.U32(uint32_t(r.older)).U32(r.payload ? 1 : 0);
        // Types 7 and 8 are the ones followed by an old value; for other types the payload flag is
        // the last thing written.
        if (r.payload && (r.type == 7 || r.type == 8)) b.U32(r.oldValue);
    }
    return b.Bytes();
}

std::string NativeAuthors(const std::vector<std::wstring>& names, int version, bool swapped) {
    NativeBytes b(swapped);
    b.U32(uint32_t(names.size()));
    for (const std::wstring& n : names) {
        // The length counts characters and not bytes, and no terminator follows. A 3-letter name
        // takes 4 + 6 bytes from 315 and 4 + 3 before.
        b.U32(uint32_t(n.size()));
        for (wchar_t c : n) {
            if (version >= 315) b.U16(uint16_t(c));
            else b.U8(uint8_t(c));
        }
    }
    return b.Bytes();
}

std::string NativeMergeSettings(uint32_t flags, uint16_t value, const std::vector<std::wstring>& texts, int version,
                                bool swapped) {
    NativeBytes b(swapped);
    b.U32(flags).U16(value);
    // There are always five lengths, with 0 for a text that isn't given, so texts should hold at
    // most five. Before 318 the record ends after the lengths.
    for (int k = 0; k < 5; ++k) b.U16(uint16_t(k < int(texts.size()) ? texts[size_t(k)].size() : 0));
    if (version >= 318)
        for (const std::wstring& t : texts)
            for (wchar_t c : t) b.U16(uint16_t(c));
    return b.Bytes();
}

#include <windows.h>

#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"

// Returns the document even when the load reports failure through result, so the caller has to
// free it in either case.
Document* LoadNativeTestFile(const std::wstring& path, int version, bool swapped, std::vector<NativeRecord> records,
                             int32_t* result, int32_t asCopy) {
    NativeFileSpec recipe;
    // Splits the version as the file stores it: 315 becomes major 3 and minor 15.
    recipe.major = uint16_t(version / 100);
    recipe.minor = uint16_t(version % 100);
    recipe.swapped = swapped;
    // Puts a record that holds one zero word ahead of the caller's records in every test file, so
    // the first record a test passes is the second in the directory.
    records.insert(records.begin(), NativeRecord{17, 2, NativeBytes(swapped).U16(0).Bytes()});
    recipe.records = records;
    std::string bytes = BuildNativeFile(recipe);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
    // The file was opened without sharing, so it must be closed before the loader opens it.
    CloseHandle(f);
    Document* doc = NewDocument(nullptr, 0);
    wchar_t buffer[261];
    wcsncpy(buffer, path.c_str(), 260);
    // wcsncpy adds no terminator when the path has 260 characters or more.
    buffer[260] = 0;
    *result = doc ? LoadDocumentByType(doc, buffer, 0, asCopy) : 0;
    return doc;
}

#include "docmodel/border_format.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"

namespace {

// Ten bytes: type and zero byte, three words in the file's order, then the colour in little-endian
// order.
std::string LineBytes(const BorderLine& l, bool swapped) {
    NativeBytes b(swapped);
    std::string colour;
    Put16(&colour, uint16_t(l.colour), false);
    b.U8(l.type).U8(l.zero).U16(uint16_t(l.width)).U16(uint16_t(l.gap)).U16(uint16_t(l.secondWidth)).Raw(colour);
    return b.Bytes();
}

// Four lines in the order top, bottom, left, right and a closing word: 42 bytes. The word is
// little-endian here, while OldSetBytes writes it in the file's order.
std::string SetBytes(const BorderSet& s, bool swapped) {
    std::string word;
    Put16(&word, s.word, false);
    return LineBytes(s.top, swapped) + LineBytes(s.bottom, swapped) + LineBytes(s.left, swapped) +
           LineBytes(s.right, swapped) + word;
}

// Takes no swapped flag, as its two colour words are little-endian in both orders.
std::string ShadingBytes(const Shading& s) {
    std::string b;
    b += char(s.kept);
    b += char(s.pattern);
    b += char(s.percent);
    b += char(s.percent2);
    Put16(&b, uint16_t(s.colour1), false);
    Put16(&b, uint16_t(s.colour2), false);
    return b;
}

// The old 8-byte line, the 34-byte set and the two- or three-byte shading.
std::string OldLineBytes(const BorderLine& l, bool swapped) {
    NativeBytes b(swapped);
    b.U8(l.type).U8(uint8_t(l.colour)).U16(uint16_t(l.width)).U16(uint16_t(l.gap)).U16(uint16_t(l.secondWidth));
    return b.Bytes();
}
std::string OldSetBytes(const BorderSet& s, bool swapped) {
    NativeBytes b(swapped);
    b.Raw(OldLineBytes(s.top, swapped) + OldLineBytes(s.bottom, swapped) + OldLineBytes(s.left, swapped) +
          OldLineBytes(s.right, swapped));
    b.U16(s.word);
    return b.Bytes();
}
std::string OldShadingBytes(const Shading& s, int version) {
    std::string b;
    // Both colours share one byte and keep four bits each: colour1 = 3 and colour2 = 5 give 0x53.
    b += char((s.colour1 & 0x0F) | ((s.colour2 & 0x0F) << 4));
    if (version < 200) {
        // Before 200 one byte holds pattern and percentage together. Pattern 0 is 0, pattern 1 at
        // 25 percent is 26, and pattern 4 is 104.
        b += char(s.pattern == 1 ? s.percent + 1 : s.pattern == 0 ? 0 : s.pattern + 100);
    } else {
        b += char(s.pattern);
        b += char(s.percent);
    }
    return b;
}

std::string Wraps(const int16_t* w, bool swapped) {
    NativeBytes b(swapped);
    for (int k = 0; k < 4; ++k) b.U16(uint16_t(w[k]));
    return b.Bytes();
}

// Writes neither a length nor a terminator, so each caller has to store the length or fill a field
// of known size. From 315 the units follow the file's order.
std::string TextUnits(const std::wstring& text, int version, bool swapped) {
    NativeBytes b(swapped);
    for (wchar_t c : text) {
        if (version >= 315) b.U16(uint16_t(c));
        else b.U8(uint8_t(c));
    }
    return b.Bytes();
}

std::string HeaderBytes(const InlineObject* o, int version, bool swapped, uint16_t slot) {
    NativeBytes b(swapped);
    int32_t x = o->x, y = o->y, w = o->width, h = o->height;
    if (version < 310) {
        // Old files store the outer rectangle.
        x -= o->wrapDistances[0];
        y -= o->wrapDistances[1];
        w += o->wrapDistances[0] + o->wrapDistances[2];
        h += o->wrapDistances[1] + o->wrapDistances[3];
    }
    b.U16(o->type).U16(o->flags).U16(uint16_t(x)).U16(uint16_t(y)).U16(uint16_t(w)).U16(uint16_t(h));
    b.U16(uint16_t(o->placementPage));
    // The header has grown by steps, so each test adds fields and the order of these lines is the
    // order in the file.
    if (version >= 200) b.U16(uint16_t(o->number));
    if (version >= 305) b.U16(o->displayFlags);
    if (version >= 306) b.U16(uint16_t(o->stackingOrder));
    // The name has kObjectNameUnits 16-bit units from 315 and 34 single bytes from 306 to 314.
    if (version >= 306) b.Raw(version >= 315 ? Units(o->name, kObjectNameUnits) : Narrow(o->name, 34));
    if (version >= 310) {
        b.U32(o->placementFlags).U32(uint32_t(o->placementParagraph)).U16(uint16_t(o->anchorRun));
        b.U16(uint16_t(o->ascent)).U16(uint16_t(o->descent)).U16(slot);
        if (version >= 313) b.U16(uint16_t(o->revision));
    }
    // Version 304 alone has these 78 filler bytes after the header.
    if (version == 304) b.Raw(std::string(78, '\x33'));
    return b.Bytes();
}

std::string FrameBody(const FrameObject* f, int version, bool swapped, const NativeObjectParts& parts,
                      const ObjectFormat& format) {
    // The borders and shading come from format and not from the frame, because the frame's own
    // fields don't hold them here.
    NativeBytes b(swapped);
    b.Raw(Wraps(f->wrapDistances, swapped) + Wraps(f->innerDistances, swapped));
    if (version >= 300) {
        b.Raw(SetBytes(format.borders, swapped) + ShadingBytes(format.shading));
        b.U16(f->frameFlags).U16(uint16_t(f->minHeight)).U16(uint16_t(f->maxHeight)).U16(0);
        b.U16(uint16_t(f->rotation)).U16(0).U16(0).U16(uint16_t(f->frameWidth)).U16(uint16_t(f->frameHeight));
        b.U16(uint16_t(f->storyShared)).U16(uint16_t(f->minWidth)).U16(uint16_t(f->maxWidth));
        // Each link is a pair of words. The second is a fixed number when there is a link and 0
        // when there is none.
        b.U16(parts.nextFrame).U16(parts.nextFrame ? 7 : 0).U16(parts.previousFrame).U16(parts.previousFrame ? 8 : 0);
        b.U32(uint32_t(f->verticalAlignment));
    } else if (version >= 200) {
        // The extra zero byte rounds the three bytes of shading up to four.
        b.Raw(OldSetBytes(format.borders, swapped) + OldShadingBytes(format.shading, version) + std::string(1, '\0'));
        b.U16(f->frameFlags).U16(0).U16(0).U16(0).U16(uint16_t(f->rotation)).U16(0).U16(0);
        b.U16(uint16_t(f->frameWidth)).U16(uint16_t(f->frameHeight)).U16(uint16_t(f->storyShared)).U16(0).U16(0);
        b.U16(parts.nextFrame).U16(0).U16(parts.previousFrame).U16(0).U16(0).U16(0);
    } else {
        b.Raw(OldSetBytes(format.borders, swapped) + OldShadingBytes(format.shading, version));
    }
    // A frame that continues another one carries no story; the text goes with the first frame of
    // the chain.
    return b.Bytes() + (parts.previousFrame ? std::string() : parts.story);
}

}  // namespace

// Five bytes that can stand in for an object record: a 1 and an offset, where a record stored in
// place begins with 0.
std::string NativeIndirectObject(uint32_t at, bool swapped) { return NativeBytes(swapped).U8(1).U32(at).Bytes(); }

// Writes the common header and then the part that belongs to the object's type. Nested content
// such as cell text, children and stories arrives in parts as finished bytes, so it must have been
// built for the same version and byte order.
std::string NativeObjectRecord(const InlineObject* o, int version, bool swapped, const NativeObjectParts& parts) {
    // Records stored in place begin with a zero byte from 200 on; earlier versions have no such
    // byte.
    std::string r = version >= 200 ? std::string(1, '\0') : std::string();
    r += HeaderBytes(o, version, swapped, parts.slot);
    NativeBytes b(swapped);
    switch (o->type) {
    case kObjectFrame: {
        const auto* f = static_cast<const FrameObject*>(o);
        ObjectFormat none;
        // Clears the whole structure, so frames are written with all-zero borders and shading.
        memset(&none, 0, sizeof none);
        return r + FrameBody(f, version, swapped, parts, none);
    }
    // The table's bytes come ready from NativeTable and follow the wrap distances and a zero word.
    case kObjectTable: b.Raw(Wraps(o->wrapDistances, swapped)).U16(0).Raw(parts.table); break;
    case kObjectLinkedPicture: {
        const auto* p = static_cast<const LinkedPictureObject*>(o);
        b.Raw(Wraps(p->wrapDistances, swapped) + Wraps(p->innerDistances, swapped));
        std::string names;
        uint32_t length = 0;
        // Three forms of picture data: bytes given by the test win, then the bare path, then a
        // block of three names with preferences.
        if (!parts.pictureData.empty()) {
            length = uint32_t(parts.pictureData.size());
            names = parts.pictureData;
        } else if (!parts.pictureBlock) {
            // For a bare path the length counts characters, for the other two forms bytes. From
            // 315 a path of 10 characters has length 10 but takes 20 bytes.
            length = uint32_t(wcslen(p->path));
            names = TextUnits(p->path, version, swapped);
        } else {
            NativeBytes block(swapped);
            for (const wchar_t* name : {p->path, p->filterName, p->thirdName})
                block.U16(uint16_t(wcslen(name))).Raw(TextUnits(name, version, swapped));
            block.U16(3).Raw("abc").Raw(std::string(5, '\0'));  // preferences, then room the block keeps
            names = block.Bytes();
            length = uint32_t(names.size());
            // A block is at least 261 bytes long, and its stored length includes the filling: a
            // block of 40 bytes gets 221 zeros.
            if (length < 261) {
                names += std::string(261 - length, '\0');
                length = 261;
            }
        }
        if (version >= 300) {
            b.Raw(SetBytes(p->borders, swapped) + ShadingBytes(p->shading)).U16(p->pictureFlags);
            b.U8(p->optionBytes[0]).U8(p->optionBytes[1]).U16(p->colourIndices[0]).U16(p->colourIndices[1]);
            for (int k = 0; k < 4; ++k) b.U16(uint16_t(p->crop[k]));
            b.U32(length).U16(uint16_t(p->rotatedPlacement[0])).U16(uint16_t(p->rotatedPlacement[1]));
            b.U16(uint16_t(p->naturalSize[0])).U16(uint16_t(p->naturalSize[1])).U16(p->rotation);
            if (version >= 303) b.U16(p->trailingOption);
        } else {
            b.Raw(OldSetBytes(p->borders, swapped) + OldShadingBytes(p->shading, version));
            if (version >= 200) b.Raw(std::string(1, '\0'));
            b.U16(p->pictureFlags).U8(p->optionBytes[0]).U8(p->optionBytes[1]);
            // Before 300 the colour indices are single bytes, so values above 255 lose their high
            // byte.
            b.U8(uint8_t(p->colourIndices[0])).U8(uint8_t(p->colourIndices[1]));
            for (int k = 0; k < 4; ++k) b.U16(uint16_t(p->crop[k]));
            b.U32(length);
            if (version >= 200) {
                b.U16(uint16_t(p->rotatedPlacement[0])).U16(uint16_t(p->rotatedPlacement[1]));
                b.U16(uint16_t(p->naturalSize[0])).U16(uint16_t(p->naturalSize[1])).U16(p->rotation);
            }
        }
        // The name data ends the record in every version, and the length written earlier says how
        // much there is.
        b.Raw(names);
        break;
    }
    case kObjectLine: {
        const auto* l = static_cast<const InlineLineObject*>(o);
        // The old form is a colour byte and a zero byte, two bytes like the later word, so the
        // width stays at the same place.
        if (version >= 300) b.U16(uint16_t(l->colour));
        else b.U8(uint8_t(l->colour)).U8(0);
        b.U16(uint16_t(l->lineWidth));
        if (version >= 303) b.U16(uint16_t(l->value));
        break;
    }
    case kObjectRectangle:
    case kObjectEllipse: {
        // The two types keep shading and outline in classes of their own, so the type decides the
        // cast. The layouts are the same up to the radii, which a rectangle alone has.
        bool rect = o->type == kObjectRectangle;
        const Shading& shading = rect ? static_cast<const RectangleObject*>(o)->shading
                                      : static_cast<const EllipseObject*>(o)->shading;
        const BorderLine& outline = rect ? static_cast<const RectangleObject*>(o)->outline
                                         : static_cast<const EllipseObject*>(o)->outline;
        // The outline's colour is written here as a byte and again inside the line below.
        b.Raw(Wraps(o->wrapDistances, swapped)).U8(uint8_t(outline.colour)).U8(0);
        if (version >= 300) b.Raw(ShadingBytes(shading) + LineBytes(outline, swapped));
        else b.Raw(OldShadingBytes(shading, version) + (version >= 200 ? std::string(1, '\0') : std::string()) +
                   OldLineBytes(outline, swapped));
        if (rect) {
            const auto* r2 = static_cast<const RectangleObject*>(o);
            b.U16(r2->radii[0]).U16(r2->radii[1]);
            if (version >= 303) b.U16(r2->value);
        } else if (version >= 303) {
            b.U16(static_cast<const EllipseObject*>(o)->value);
        }
        break;
    }
    case kObjectGroup:
        // The count and ten zero bytes come before the children, which are complete object records
        // written one after another.
        b.Raw(Wraps(o->wrapDistances, swapped)).U16(uint16_t(parts.children.size())).Raw(std::string(10, '\0'));
        for (const std::string& c : parts.children) b.Raw(c);
        break;
    case kObjectHorizontalRule: {
        const auto* h = static_cast<const HorizontalRuleObject*>(o);
        // For a rule the wrap distances come after its first fields, not at the start as for most
        // other types.
        b.U8(h->ruleFlags).U8(h->alignment).U16(uint16_t(h->ruleWidth)).Raw(Wraps(h->wrapDistances, swapped));
        b.U16(h->colours[0]).U16(h->colours[1]).U16(h->ruleHeight).U16(0);
        break;
    }
    case kObjectCheckBox: {
        const auto* c = static_cast<const CheckBoxObject*>(o);
        b.Raw(Wraps(o->wrapDistances, swapped)).U16(0).U16(uint16_t(c->charFormat)).U16(uint16_t(c->state));
        // The length counts characters, so from 315 the text takes twice as many bytes.
        b.U16(uint16_t(parts.text.size())).Raw(TextUnits(parts.text, version, swapped));
        break;
    }
    case kObjectDropDown: {
        const auto* d = static_cast<const DropDownObject*>(o);
        b.Raw(Wraps(o->wrapDistances, swapped)).U16(0).U16(uint16_t(d->charFormat)).U16(uint16_t(d->selected));
        b.U16(uint16_t(d->entryCount)).U16(uint16_t(parts.text.size())).Raw(TextUnits(parts.text, version, swapped));
        break;
    }
    case kObjectDrawing:
        // The index is stored one higher, so the first drawing, index 0, is written as 1 and an
        // index of -1 as 0.
        b.Raw(Wraps(o->wrapDistances, swapped)).U32(uint32_t(o->pendingDrawingIndex + 1));
        break;
    default: break;
    }
    return r + b.Bytes();
}

// Writes the fixed parts first, meaning the head, then the fragments from 310 on, then all the
// rows. The cells of all rows come after that, each followed directly by its content.
std::string NativeTable(const Table* t, int version, bool swapped, const std::vector<std::string>& contents,
                        const std::string& oldBorders) {
    NativeBytes b(swapped);
    if (version >= 310) {
        b.U16(uint16_t(t->rowCount)).U16(uint16_t(t->fragmentCount)).U32(t->optionBits);
        b.U32(uint32_t(t->referenceWidth)).U32(t->contentFlags).U32(uint32_t(t->totalWidth));
        for (int i = 0; i < t->fragmentCount; ++i) {
            const TableFragment& f = t->fragments[i];
            b.U16(uint16_t(f.rowCount)).U16(f.headingRows).U16(uint16_t(f.firstRowHeight));
            b.U16(uint16_t(f.lastRowHeight)).U16(f.flags).U32(uint32_t(f.firstRow));
        }
        for (int r = 0; r < t->rowCount; ++r) {
            const TableRow& row = t->rows[r];
            b.U16(uint16_t(row.cellCount)).U32(0).U16(uint16_t(row.specifiedHeight)).U16(row.flags);
            b.U16(uint16_t(row.height)).U32(row.topBorderRoom).U32(row.bottomBorderRoom);
        }
    } else {
        b.U16(uint16_t(t->rowCount));
        if (version >= 200) b.U16(0);
        else b.U16(0).Raw(oldBorders);
        for (int r = 0; r < t->rowCount; ++r) {
            const TableRow& row = t->rows[r];
            // The old row has height before specifiedHeight, the one from 310 on the other way
            // round.
            b.U16(uint16_t(row.cellCount)).U32(0).U16(uint16_t(row.height)).U16(uint16_t(row.specifiedHeight));
            b.U16(row.flags).U16(0);
        }
    }
    // contents is used up row by row across the whole table: with two cells per row, contents[2]
    // belongs to the first cell of the second row. Cells beyond its end get no content bytes.
    size_t next = 0;
    for (int r = 0; r < t->rowCount; ++r) {
        for (int c = 0; c < t->rows[r].cellCount; ++c) {
            const TableCell& cell = t->rows[r].cells[c];
            if (version >= 310) {
                b.U16(uint16_t(cell.format));
                for (int16_t m : cell.margins) b.U16(uint16_t(m));
                b.U16(uint16_t(cell.preferredWidth)).U16(uint16_t(cell.storyFormat)).U16(cell.flags);
                b.U16(cell.options).U16(uint16_t(cell.link)).U16(uint16_t(cell.x)).U16(uint16_t(cell.width));
                b.U32(cell.leftBorderRoom).U32(cell.rightBorderRoom).U32(0);
            } else {
                b.U16(cell.flags).U16(uint16_t(cell.format)).U16(0).U16(uint16_t(cell.preferredWidth)).U16(0);
                for (int16_t m : cell.margins) b.U16(uint16_t(m));
            }
            if (next < contents.size()) b.Raw(contents[next]);
            ++next;
        }
    }
    return b.Bytes();
}

#include "docstruct/bookmark.h"

std::string NativeBookmarks(const std::vector<Bookmark>& entries, bool swapped) {
    NativeBytes b(swapped);
    // Twelve bytes per bookmark and no count, so the number of entries follows from the record's
    // length.
    for (const Bookmark& e : entries) b.U32(e.number).U32(uint32_t(e.paragraphIndex)).U32(e.flags);
    return b.Bytes();
}

std::string NativeSummary(const std::vector<std::wstring>& texts, int version, bool swapped, int size) {
    // Field sizes in characters, 556 in all: 1112 bytes from 315 and 556 before. A text that fills
    // its field has no closing zero, and a longer one is cut.
    const int rooms[5] = {60, 60, 60, 120, 256};
    NativeBytes b(swapped);
    for (int k = 0; k < 5; ++k) {
        std::wstring t = k < int(texts.size()) ? texts[size_t(k)] : std::wstring();
        for (int i = 0; i < rooms[k]; ++i) {
            uint16_t u = i < int(t.size()) ? uint16_t(t[size_t(i)]) : 0;
            if (version >= 315) b.U16(u);
            else b.U8(uint8_t(u));
        }
    }
    std::string s = b.Bytes();
    // A size shortens the record for tests of cut-off data. A negative size keeps it whole, and so
    // does one beyond the full length.
    if (size >= 0 && size_t(size) < s.size()) s.resize(size_t(size));
    return s;
}

std::string NativeStringList(const std::vector<std::wstring>& texts, uint32_t flags, int version, bool swapped) {
    NativeBytes b(swapped);
    if (version >= 310) {
        b.U32(flags).U32(uint32_t(texts.size()));
        // From 310 each text is a character count and its units, without a terminator.
        for (const std::wstring& t : texts) b.U16(uint16_t(t.size())).Raw(TextUnits(t, version, swapped));
        return b.Bytes();
    }
    // The count is one higher than the number of texts because of the extra entry written at the
    // end.
    b.U16(uint16_t(flags)).U16(uint16_t(texts.size() + 1));
    for (const std::wstring& t : texts) {
        // The old form stores a closing zero and counts it: "ab" has size 3.
        std::string data = TextUnits(t, version, swapped) + std::string(1, '\0');
        b.U16(1).U16(1).U16(uint16_t(data.size())).U32(0).Raw(data);
    }
    // An entry of another kind carries no text.
    b.U16(0x4001).U16(0).U16(3).Raw("abc");
    return b.Bytes();
}

#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"

std::string NativeText(const std::wstring& text, int version, bool swapped) { return TextUnits(text, version, swapped); }

namespace {

// A text in a field of `units` (zero-filled): UTF-16 from 3.15, bytes before.
std::string FieldText(const wchar_t* text, size_t units, int version, bool swapped) {
    std::wstring t(text);
    // Cuts a long text to the field; one that fills it has no closing zero. Unlike Units, the
    // result follows the file's byte order.
    if (t.size() > units) t.resize(units);
    return TextUnits(t + std::wstring(units - t.size(), L'\0'), version, swapped);
}

}  // namespace

std::string NativePageFormats(const std::vector<PageFormat>& formats, int version, bool swapped) {
    NativeBytes b(swapped);
    for (const PageFormat& f : formats) {
        if (version >= 310) {
            // From 310 the number comes after the separator and the column widths and gaps are
            // stored. In the older form the number is the second word and there are no column
            // arrays.
            b.U16(f.flags).U16(f.columnCount).U16(f.columnSpacing).U16(f.widthValue).Raw(LineBytes(f.separator, swapped));
            b.U16(f.number).U16(f.value20).U16(f.value22);
            for (uint16_t w : f.columnWidths) b.U16(w);
            for (uint16_t g : f.columnGaps) b.U16(g);
            b.U16(f.value88).U16(f.value90).U16(f.value92);
        } else {
            // The filler isn't zero, so a reader that took these four bytes for a field would show
            // it.
            b.U16(f.flags).U16(f.number).U16(f.columnCount).U16(f.columnSpacing).U16(f.widthValue).U32(0x5A5A5A5A);
            b.Raw(version >= 300 ? LineBytes(f.separator, swapped) : OldLineBytes(f.separator, swapped));
        }
    }
    return b.Bytes();
}

std::string NativeHyperlinks(const std::vector<HyperlinkTableEntry>& links, int version, bool swapped) {
    NativeBytes b(swapped);
    for (const HyperlinkTableEntry& e : links) {
        b.U16(e.kind).U16(e.value);
        // Copies the number of units that LinkFieldLength gives into a string of its own, whose
        // c_str() ends in the zero that FieldText needs to find the end.
        const std::wstring address(e.address, size_t(LinkFieldLength(e.address, kLinkAddressUnits)));
        const std::wstring location(e.location, size_t(LinkFieldLength(e.location, kLinkLocationUnits)));
        const std::wstring name(e.name, size_t(LinkFieldLength(e.name, kLinkNameUnits)));
        b.Raw(FieldText(address.c_str(), kLinkAddressUnits, version, swapped));
        b.Raw(FieldText(location.c_str(), kLinkLocationUnits, version, swapped));
        b.Raw(FieldText(name.c_str(), kLinkNameUnits, version, swapped));
    }
    return b.Bytes();
}

std::string NativeNamedObjects(const std::vector<NamedObjectEntry>& entries, bool swapped) {
    NativeBytes b(swapped);
    // Just the high half of kind is stored, so 0x00030000 is written as 3, and a filler word
    // stands where the low half would be. An entry takes 12 bytes.
    for (const NamedObjectEntry& e : entries) b.U32(e.flags).U16(uint16_t(e.kind >> 16)).U16(0x5A5A).U32(uint32_t(e.value));
    return b.Bytes();
}

std::string NativeDataSource(int16_t type, int16_t current, const std::wstring& path, int version, bool swapped) {
    // The path has no length field; it runs to the end of the record.
    return NativeBytes(swapped).U16(uint16_t(type)).U16(uint16_t(current)).Raw(NativeText(path, version, swapped)).Bytes();
}

std::string NativeFaxRecipients(uint16_t flags, const std::vector<std::wstring>& texts, int version, bool swapped) {
    NativeBytes b(swapped);
    // texts holds two strings per recipient, so the count is half its size. Four texts give a
    // count of 2, then four lengths, and after these the four texts.
    b.U16(flags).U16(uint16_t(texts.size() / 2));
    for (const std::wstring& t : texts) b.U16(uint16_t(t.size()));
    for (const std::wstring& t : texts) b.Raw(NativeText(t, version, swapped));
    return b.Bytes();
}

std::string NativePageBackground(const std::vector<std::wstring>& names, const std::string& data, int version,
                                 bool swapped) {
    NativeBytes b(swapped);
    // There are always three names. One that isn't given is stored as length 0, which keeps the
    // data's length word findable.
    for (size_t k = 0; k < 3; ++k) {
        std::wstring n = k < names.size() ? names[k] : std::wstring();
        b.U16(uint16_t(n.size())).Raw(NativeText(n, version, swapped));
    }
    b.U16(uint16_t(data.size())).Raw(data);
    return b.Bytes();
}

std::string NativeReservation(const std::wstring& text, uint32_t program, int version, bool swapped) {
    const uint16_t mask = 0x5AA5;  // the default of the reader's setting
    std::string out;
    // An empty text is stored as plain zeros. Otherwise, from program 300 on, all 16 places are
    // masked, including the zeros after the text, so an unused place holds the mask itself.
    bool masked = program >= 300 && !text.empty();
    for (size_t i = 0; i < 16; ++i) {
        uint16_t u = i < text.size() ? uint16_t(text[i]) : 0;
        // The program number decides about masking and the version about width. A masked "A" is
        // 0x5AE4 as a word and 0xE4 as a byte.
        if (version >= 315) Put16(&out, masked ? uint16_t(u ^ mask) : u, swapped);
        else out += char(masked ? uint8_t(u ^ mask) : uint8_t(u));
    }
    return out;
}
