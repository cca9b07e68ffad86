/*
 * Fills the body story from a file, either as text in a marked or guessed encoding or by picking
 * readable lines out of raw bytes. Both readers prepare the body, set the text font, gather
 * characters in a LineBuffer and let Emit turn a line into a paragraph behind the latest one.
 * Finish then settles the list: after success the original first paragraph goes, after failure the
 * added ones do. PrepareImportBody has to run before a Target is set up, because Emit relies on a
 * first paragraph and on one that follows it.
 */
#include "rtf/text/plain_text_import.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/file_layer.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/text_file.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "rtf/text/text_encoding_guess.h"
#include "docmodel/document_heaps.h"
#include "services/settings.h"

namespace {

constexpr uint32_t kTextCannotRead = TEXT_ID(16028);
constexpr uint32_t kSettingFontName[3] = {TEXT_ID(16812), TEXT_ID(17129), TEXT_ID(17131)};
constexpr uint32_t kSettingFontSize[3] = {TEXT_ID(16813), TEXT_ID(17130), TEXT_ID(17132)};
constexpr uint16_t kImportedOption = 0x4000;
// Plain text is set in a fixed-pitch face unless the settings name another:
// its columns, tables drawn with characters and indents line up as the
// writer saw them.
constexpr wchar_t kPlainTextFace[] = L"Courier New";

// The growing line buffer, always terminated.
struct LineBuffer {
    wchar_t* units = nullptr;
    int length = 0;
    int capacity = 0;
};

// Makes sure that one more unit fits with a spare one behind it: at capacity 256 a length of 254
// is still fine, while 255 grows the buffer to 512. On failure the old buffer stays in place and
// the caller still has to free it.
bool Reserve(LineBuffer& b) {
    if (b.length + 1 < b.capacity) return true;
    int capacity = b.capacity + 256;
    auto* grown = static_cast<wchar_t*>(ReallocMem(b.units, uint32_t(capacity) * sizeof(wchar_t), 0));
    if (!grown) return false;
    b.units = grown;
    b.capacity = capacity;
    return true;
}

// The import's paragraphs go between the story's first paragraph and the
// paragraph after it; `last` is the latest one added.
struct Target {
    Document* doc;
    Paragraph* first;
    Paragraph* last;
    // Tells Finish how many paragraphs to take back after a failure, and whether the original may
    // go after success.
    int added = 0;
};

// The new paragraph goes in before t.last->next, so the closing paragraph stays at the end. Its
// units are copied, which lets the line buffer be reused at once. If it fails, the line and the
// count stay as they were.
bool Emit(Target& t, LineBuffer& line) {
    Paragraph* p = AppendTextParagraph(t.doc, t.last, t.last->next, reinterpret_cast<const uint16_t*>(line.units),
                                       line.length);
    if (!p) return false;
    p->paraFormat = t.first->paraFormat;
    t.last = p;
    ++t.added;
    line.length = 0;
    return true;
}

// Drops what the import added (a failure) or the original first paragraph
// (success with at least one paragraph).
void Finish(Target& t, bool ok) {
    Document* doc = t.doc;
    if (!ok) {
        Paragraph* p = t.first->next;
        // The test of p->next keeps the closing paragraph from being freed, whatever the count
        // says.
        while (t.added-- > 0 && p && p->next) {
            Paragraph* next = p->next;
            t.first->next = next;
            next->prev = t.first;
            FreeParagraph(doc, p);
            p = next;
        }
        return;
    }
    // With nothing added the original paragraph stays, so the body is not left with its closing
    // paragraph alone. ImportRawText gets here when no line passes its test.
    if (t.added == 0) return;
    Paragraph* old = t.first;
    doc->body.first = old->next;
    old->next->prev = nullptr;
    FreeParagraph(doc, old);
}

void ShowCannotRead(const wchar_t* path) { ShowLoadMessage(kTextCannotRead, path); }

}  // namespace

bool PrepareImportBody(Document* doc) {
    if (!doc->body.first) {
        if (!InitStory(doc, &doc->body, kStoryBody, doc, 0)) return false;
    }
    if (!doc->body.first->next) {
        // The closing paragraph has no successor; code that walks the story takes that as the end
        // and does not treat it as text.
        Paragraph* sentinel = NewParagraph(doc, 0, 1);
        if (!sentinel) return false;
        sentinel->text[0] = 0;
        doc->body.first->next = sentinel;
        sentinel->prev = doc->body.first;
    }
    return true;
}

// The caller passes neighbours: whatever stood between previous and next would fall out of the
// list. Either may be null at an end of the list. The count leaves out the terminating NUL, which
// is added here.
Paragraph* AppendTextParagraph(Document* doc, Paragraph* previous, Paragraph* next, const uint16_t* units, int count) {
    Paragraph* p = NewParagraph(doc, count, 0);
    if (!p) return nullptr;
    if (count) std::memcpy(p->text, units, size_t(count) * 2);
    p->text[count] = 0;
    p->prev = previous;
    p->next = next;
    if (previous) previous->next = p;
    if (next) next->prev = p;
    return p;
}

void SetTextImportFont(Document* doc) {
    const int pfIndex = GetNormalStyleFormat(doc);
    if (pfIndex < 0 || pfIndex >= doc->paraFormats.count) return;
    ParaFormat pf = doc->paraFormats.items[pfIndex];
    if (pf.markFormat < 0 || pf.markFormat >= doc->charFormats.count) return;
    // The changes are made on a copy, so other users of this character format keep their font;
    // only the index in the normal format moves to the new record.
    CharFormat cf = doc->charFormats.items[pf.markFormat];
    int16_t* fonts[3] = {&cf.westernFont, &cf.asianFont, &cf.complexFont};
    int16_t* sizes[3] = {&cf.westernSize, &cf.asianSize, &cf.complexSize};
    for (int v = 0; v < 3; ++v) {
        // Starts zeroed and takes at most 30 characters, so a longer face name is cut but still
        // ends in a NUL.
        wchar_t current[31] = L"";
        if (v == 0)
            wcsncpy(current, kPlainTextFace, 30);
        else if (*fonts[v] >= 0 && *fonts[v] < doc->fonts.count)
            wcsncpy(current, doc->fonts.items[*fonts[v]].name, 30);
        wchar_t name[64] = L"";
        GetSettingString(SettingId(kProgramSectionId), SettingId(kSettingFontName[v]), current, name, 64);
        if (name[0]) *fonts[v] = int16_t(FindOrAddFont(doc, name));
        // Sizes are stored in 1/1200 inch and set in points: 200 is offered as 200 * 72 / 1200 =
        // 12 points, and 12 points go back as 200.
        const int points = GetSettingInt(SettingId(kProgramSectionId), SettingId(kSettingFontSize[v]),
                                         MulDivRound(*sizes[v], 72, 1200));
        // The upper bound keeps the result within int16_t: 1599 points give 26650. A size outside
        // the range leaves the old one.
        if (points > 0 && points < 1600) *sizes[v] = int16_t(MulDivRound(points, 1200, 72));
    }
    const int index = FindOrAddCharFormat(doc, &cf, pf.markFormat);
    if (index < 0) return;
    pf.markFormat = int16_t(index);
    // The format record is changed in place: every paragraph that uses
    // the normal format takes the font.
    doc->paraFormats.items[pfIndex].markFormat = int16_t(index);
}

namespace {

// The characters of a text file: from the text file object (the encoding
// of its byte-order mark, or the ANSI code page), or, for a file without
// a mark whose bytes show another encoding, decoded whole.
struct TextSource {
    TextFile* file = nullptr;
    std::wstring decoded;
    size_t at = 0;
    uint32_t encoding = kTextAnsi;

    uint16_t Next() {
        // The file object takes precedence, so decoded text is used only while file is null.
        // 0xFFFF means the end in both cases.
        if (file) return ReadTextChar(file);
        if (at >= decoded.size()) return 0xFFFF;
        // The end's own mark read as text is the replacement character.
        const uint16_t c = uint16_t(decoded[at++]);
        return c == 0xFFFF ? uint16_t(0xFFFD) : c;
    }
};

// Reads the file whole (up to `limit` bytes).
bool ReadFileBytes(const wchar_t* path, size_t limit, std::vector<uint8_t>* bytes) {
    FileObject* f = FileOpen(path, L"rb");
    if (!f) return false;
    const int32_t size = GetFileObjectSize(f);
    bool ok = size >= 0;
    if (ok) {
        bytes->resize(std::min(size_t(size), limit));
        // An empty file succeeds without a read, while a read that comes up short fails.
        ok = bytes->empty() || FileRead(bytes->data(), 1, int32_t(bytes->size()), f) == int32_t(bytes->size());
    }
    FileClose(f);
    return ok;
}

// A file without a byte-order mark in an encoding its bytes show: its
// characters decoded whole. False for text of the ANSI code page.
bool DecodeUnmarkedFile(const wchar_t* path, TextSource* source) {
    // One byte more than the guess examines, so that the guess can tell a longer file from one
    // that ends there. A file of 65536 bytes is complete after this read; at 65537 the file is
    // read again without the limit.
    constexpr size_t kSample = 65536 + 1;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, kSample, &bytes)) return false;
    const GuessedTextEncoding guess = GuessUnmarkedTextEncoding(bytes.data(), bytes.size());
    // ANSI with code page 0 means that the bytes showed nothing else, so the text file object does
    // the reading. A failed read also returns false and leads there.
    if (guess.encoding == kTextAnsi && guess.codePage == 0) return false;
    if (bytes.size() == kSample && !ReadFileBytes(path, size_t(0x7FFFFFFF), &bytes)) return false;
    if (!DecodeGuessedText(bytes.data(), bytes.size(), guess, &source->decoded)) return false;
    source->encoding = guess.encoding;
    return true;
}

}  // namespace

int ImportPlainText(Document* doc, const wchar_t* path, int32_t type) {
    TextFile* file = OpenTextFile(path, type == 8 ? kTextDos : kTextRead);
    if (!file) {
        ShowCannotRead(path);
        return 0;
    }
    TextSource source;
    source.encoding = file->encoding;
    // DOS text is read as asked.
    if (file->encoding == kTextAnsi && type != 8 && DecodeUnmarkedFile(path, &source)) {
        CloseTextFile(file);
        // A null file makes TextSource read the decoded text and tells the clean-up below that
        // there is nothing left to close.
        file = nullptr;
    } else if (!IsTextFile(file)) {
        ShowCannotRead(path);
        CloseTextFile(file);
        return 0;
    } else {
        source.file = file;
    }
    LineBuffer line;
    if (!Reserve(line) || !PrepareImportBody(doc)) {
        FreeMem(line.units);
        if (file) CloseTextFile(file);
        return 0;
    }
    SetTextImportFont(doc);
    Target t{doc, doc->body.first, doc->body.first};
    bool afterCr = false, afterLf = false, endedWithBreak = false, ok = true;
    for (;;) {
        uint16_t c = source.Next();
        if (c == 0xFFFF) break;
        // CR LF and LF CR each count as one break: the first character emits the line, and the
        // second falls through to the test below and is dropped. The flags stay set there, so CR
        // LF CR LF gives two paragraphs, as does LF LF.
        if ((c == '\n' && !afterCr) || (c == '\r' && !afterLf)) {
            if (!Emit(t, line)) {
                ok = false;
                break;
            }
            afterCr = c == '\r';
            afterLf = c == '\n';
            endedWithBreak = true;
            continue;
        }
        // Drops control characters other than the tab, and the second half of a line end. The
        // flags are left alone, so a control character does not undo a break just seen.
        if ((c < 32 && c != '\t') || c == '\r' || c == '\n') continue;
        afterCr = afterLf = false;
        endedWithBreak = false;
        if (line.length + 1 >= line.capacity) {
            // The capacity grows in steps of 256 and meets the limit exactly (254 * 256 = 65024),
            // so a paragraph takes at most 65023 units before the line is split.
            if (line.capacity >= kTextLineLimit) {
                // A full line: the characters so far become a paragraph.
                if (!Emit(t, line)) {
                    ok = false;
                    break;
                }
            } else if (!Reserve(line)) {
                ok = false;
                break;
            }
        }
        line.units[line.length++] = wchar_t(c);
    }
    // Text after the last break still needs its paragraph, but a final break does not open
    // another: "a" and "a" with a line end both give one. An empty file gives one empty paragraph.
    if (ok && !(line.length == 0 && endedWithBreak)) ok = Emit(t, line);
    const uint32_t encoding = source.encoding;
    if (file) CloseTextFile(file);
    FreeMem(line.units);
    Finish(t, ok);
    if (!ok) {
        ShowLoadMessage(kTextOutOfMemory, nullptr);
        return 0;
    }
    // The encoding found overrides the type asked for; only ANSI text keeps the caller's type. The
    // second test relies on the order of the encoding constants, as every value from kTextUtf16Le
    // up becomes 9.
    if (encoding == kTextUtf8) doc->detectedFormat = 10;
    else if (encoding >= kTextUtf16Le) doc->detectedFormat = 9;
    else doc->detectedFormat = type;
    doc->optionsA |= kImportedOption;
    return 1;
}

// Works on counts and patterns, not on words. The minimum of five characters is tested before
// white space is trimmed from both ends, and a line of white space alone is refused.
int LooksLikeText(const wchar_t* line, int length) {
    if (length < 5) return 0;
    for (int i = 0; i + 1 < length; ++i)
        if (line[i] == 0xFF && line[i + 1] == 0xFF) return 0;
    int a = 0, b = length;
    while (a < b && iswspace(line[a])) ++a;
    while (b > a && iswspace(line[b - 1])) --b;
    const wchar_t* s = line + a;
    const int n = b - a;
    if (n == 0) return 0;
    // The shares are taken from the first 40 characters at most. The pattern tests look a few
    // characters further and are bounded by n, so they stay inside the trimmed line.
    const int m = n < 40 ? n : 40;
    int spaces = 0, high = 0, upper = 0;
    for (int k = 0; k < m; ++k) {
        const wchar_t c = s[k];
        if (iswspace(c)) ++spaces;
        else if (c >= 128 && c <= 191) ++high;
        else if (c >= 192) ++upper;
        // Refuses a group of three that repeats at once, such as xyzxyz, when at least one of the
        // three is 128 or above. Plain ASCII repeats pass.
        if (k > 2 && k < n - 2 && (s[k] >= 128 || s[k + 1] >= 128 || s[k + 2] >= 128) && s[k - 3] == s[k] &&
            s[k - 2] == s[k + 1] && s[k - 1] == s[k + 2])
            return 0;
        if (k < n - 2 && s[k] >= 127 && s[k + 1] >= 127 && s[k + 2] >= 127) return 0;
        // Five equal characters in a row refuse the line, so a rule drawn with dashes is dropped
        // too.
        if (k < n - 4 && s[k] == s[k + 1] && s[k] == s[k + 2] && s[k] == s[k + 3] && s[k] == s[k + 4]) return 0;
    }
    if (spaces == 0 && high > 0) return 0;
    // For 40 characters this allows 20 that are spaces or in 128 to 191, and 13 that are 128 or
    // above. The divisions round down: five characters allow 2 and 1.
    return (m / 2 >= spaces + high && m / 3 >= upper + high) ? 1 : 0;
}

int ImportRawText(Document* doc, const wchar_t* path) {
    FileObject* file = FileOpen(path, L"rb");
    if (!file) {
        ShowCannotRead(path);
        return 0;
    }
    LineBuffer line;
    if (!Reserve(line) || !PrepareImportBody(doc)) {
        FreeMem(line.units);
        FileClose(file);
        return 0;
    }
    SetTextImportFont(doc);
    Target t{doc, doc->body.first, doc->body.first};
    // The after flags name the break byte just seen and inControl marks a run of control bytes; a
    // text byte clears them all.
    bool inControl = false, afterNul = false, afterCr = false, afterLf = false, ok = true;
    int sinceBreak = 0;
    int previous = -1;
    // A refused line is discarded and still returns true; false means only that memory ran out.
    auto emitIfText = [&]() {
        if (LooksLikeText(line.units, line.length)) return Emit(t, line);
        line.length = 0;
        return true;
    };
    for (;;) {
        const int b = FileGetChar(file);
        if (b < 0) break;
        // Within a run of control bytes nothing counts as a break, and neither does the second
        // half of a line end or a repeated NUL. Such bytes go to the control branch at the end of
        // the loop.
        const bool breakByte =
            !inControl && ((b == '\n' && !afterCr) || (b == '\r' && !afterLf) || (b == 0 && !afterNul));
        if (breakByte) {
            afterCr = b == '\r';
            afterLf = b == '\n';
            afterNul = b == 0;
            // Exactly one text byte since the last reset: for H, NUL, i, NUL both NULs are dropped
            // and the line reads Hi. After five bytes of Hello the NUL ends the line instead.
            if (b == 0 && sinceBreak == 1) {
                // Text stored as two-byte units reads as text: the count
                // starts again so that the next unit's NUL is dropped too.
                afterCr = afterLf = afterNul = inControl = false;
                sinceBreak = 0;
                continue;
            }
            sinceBreak = 0;
            if (!emitIfText()) {
                ok = false;
                break;
            }
            continue;
        }
        if (b >= 32 || (b == '\t' && !inControl)) {
            afterCr = afterLf = afterNul = inControl = false;
            // Two 0xFF bytes in a row are filler: the first is taken back and the second is not
            // stored. Since previous outlives a line break, the line may be empty here. Setting it
            // to -1 makes a third 0xFF start a new pair.
            if (b == 0xFF && previous == 0xFF) {
                if (line.length > 0) --line.length;
                sinceBreak = 0;
                previous = -1;
                continue;
            }
            if (line.length + 1 >= line.capacity) {
                if (line.capacity >= kTextLineLimit) {
                    if (!emitIfText()) {
                        ok = false;
                        break;
                    }
                } else if (!Reserve(line)) {
                    ok = false;
                    break;
                }
            }
            line.units[line.length++] = wchar_t(b);
            ++sinceBreak;
            previous = b;
            continue;
        }
        // A control byte.
        if (!(inControl || afterNul || afterCr || afterLf)) {
            if (!emitIfText()) {
                ok = false;
                break;
            }
        }
        sinceBreak = 0;
        inControl = true;
        line.length = 0;
    }
    // Judges a last line that no break or control byte has ended.
    if (ok && !(line.length == 0 && (inControl || afterNul || afterCr || afterLf))) ok = emitIfText();
    FileClose(file);
    FreeMem(line.units);
    Finish(t, ok);
    if (!ok) {
        ShowLoadMessage(kTextOutOfMemory, nullptr);
        return 0;
    }
    doc->detectedFormat = 11;
    doc->optionsA |= kImportedOption;
    return 1;
}
