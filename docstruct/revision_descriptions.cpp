/*
 * Builds the text shown for tracked changes: a header from the revision's label, author and time,
 * then the inserted or deleted text, or the differences between two formats or objects. Several
 * functions can be called first without a buffer to learn a length and then again to fill one.
 * BuildRunRevisionTooltip depends on this: it measures each change of a run, lets FitTooltipLines
 * shorten the lengths, fetches the texts at those lengths and joins them under their headers.
 * Format changes are reached through a chain in which a revision names the format kept from before
 * it and the next older revision.
 */
#include "docstruct/revisions.h"
#include "docstruct/revision_descriptions.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/string_functions.h"
#include "base/time_values.h"
#include "docmodel/char_format.h"
#include "docmodel/view_notifications.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/object_change_descriptions.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revision_objects.h"
#include "docstruct/table.h"
#include "docstruct/date_pictures.h"
#include "services/language_file.h"
#include "docmodel/page_formats.h"

namespace {

constexpr int kTextResultLimit = 1348;

}  // namespace

void FormatRevisionDate(int32_t time, wchar_t* out, int capacity) {
    out[0] = 0;
    const CalendarTime* t = ToLocalTime(&time);
    if (!t) return;
    const PictureDate date{t->month + 1, t->day, t->year, t->weekDay};
    const PictureTime clock{t->hour, t->minute, t->second};
    DateFormatToText(L"autodate_short", out, capacity, date, clock, 0, 0);
    const int n = int(wcslen(out));
    // The limit fits the 200 characters that FormatRevisionTooltip passes: a date of up to 192
    // leaves the 8 needed for the comma, space, hh:mm and terminator.
    if (n < 193) swprintf(out + n, size_t(capacity - n), L", %2.2u:%2.2u", unsigned(t->hour), unsigned(t->minute));
}

namespace {

const CharFormat* RunFormat(const Document* doc, const Paragraph* p, int run) {
    if (run < 0 || run >= p->runCount || p->runs[run].charFormat >= doc->charFormats.count) return nullptr;
    return &doc->charFormats.items[p->runs[run].charFormat];
}

bool Carries(const Document* doc, const Paragraph* p, int run, int type, int revision) {
    const CharFormat* f = RunFormat(doc, p, run);
    if (!f) return false;
    return type == 1 ? f->insertionRevision == revision : type == 4 ? f->deletionRevision == revision : true;
}

// Appends text to the output, counting what does not fit.
struct TextSink {
    wchar_t* out;
    int limit;
    int length = 0;
    void Put(wchar_t c) {
        if (out && length < limit - 1) out[length] = c;
        // The length runs on past the limit, so a sink without a buffer measures the text and a
        // short one can tell that something was lost.
        ++length;
    }
    void Put(const wchar_t* s) {
        for (; *s; ++s) Put(*s);
    }
};



}  // namespace

int FormatRevisionTooltip(Document* doc, uint32_t label, int32_t time, int author, wchar_t* out, int size) {
    if (author >= doc->authors.count) return 0;
    const wchar_t* name = author >= 0 && doc->authors.items[author] ? doc->authors.items[author] : L"";
    wchar_t format[128] = L"\\b7 ";
    const int lead = int(wcslen(format));
    wchar_t text[128] = L"";
    GetLanguageString(label, text, 128 - lead - 4);
    wcscat(format, text);
    wcscat(format, L"\\b4 ");
    wchar_t date[200];
    FormatRevisionDate(time, date, 200);
    // The two "%s" drop out (4 less) and the terminator comes in (1 more), hence 3 off: a
    // 30-character format, a 17-character date and a 5-character name need 49.
    const int result = int(wcslen(format) + wcslen(date)) - 3 + int(wcslen(name));
    // A buffer that is too small is left untouched; RevisionPart therefore asks for the size
    // first.
    if (out && size >= result) {
        // The texts go in where the format has its two "%s" (author, date).
        const wchar_t* args[2] = {name, date};
        int used = 0, at = 0;
        for (const wchar_t* f = format; *f && at < size - 1; ++f) {
            // Filled in by hand, so any other percent sign in the label is copied as it stands.
            if (f[0] == L'%' && f[1] == L's' && used < 2) {
                for (const wchar_t* a = args[used++]; *a && at < size - 1; ++a) out[at++] = *a;
                ++f;
            } else {
                out[at++] = *f;
            }
        }
        out[at] = 0;
    }
    return result;
}

void FitTooltipLines(int* lengths, int count) {
    std::vector<int> lines(size_t(count > 0 ? count : 0)), first(lines.size());
    int spare = 0, total = 0;
    for (int i = 0; i < count; ++i) {
        // A text takes its length divided by 90, rounded up, plus a header line: 800 characters
        // make 9 + 1 = 10 lines. An empty entry takes none.
        lines[i] = lengths[i] == 0 ? 0 : (lengths[i] + kTooltipLineLength - 1) / kTooltipLineLength + 1;
        first[i] = lines[i];
        if (lines[i] > 2) spare += lines[i] - 1;
        total += lines[i];
    }
    // Takes one line at a time from the longest part, the first among equals. Lengths 900 and 800
    // start at 11 and 10 lines; six rounds bring them to 7 and 8, which makes 15.
    while (total > kTooltipMaxLines && spare > 0) {
        int most = 0;
        for (int i = 1; i < count; ++i)
            if (lines[i] > lines[most]) most = i;
        --lines[most];
        --total;
        --spare;
    }
    // A part that lost lines gets the room left under its header, less one: 7 lines give 539
    // characters and 8 give 629. One cut to its header alone gets -1, which callers treat as no
    // text.
    for (int i = 0; i < count; ++i)
        if (lines[i] < first[i]) lengths[i] = (lines[i] - 1) * kTooltipLineLength - 1;
}

int GetRevisionText(Document* doc, Paragraph* para, int run, int revision, int type, wchar_t* out, int size) {
    const int limit = size < kRevisionTextLimit ? size : kRevisionTextLimit;
    if (type == kRevisionCharFormat) {
        const CharFormat* f = RunFormat(doc, para, run);
        if (!f) return 0;
        CharFormat current = *f;
        CharFormat cur = current;
        // Down the chain to the change asked for.
        for (int guard = GetRevisionCapacity(doc); cur.formatRevision != 0 && cur.formatRevision != revision &&
                                                   guard-- > 0;) {
            // The guard allows as many steps as there is room for revisions, so a chain that runs
            // in a circle still ends.
            const Revision* rec = GetRevision(doc, cur.formatRevision);
            const int kept = GetKeptFormatIndex(rec);
            if (!rec || kept < 0 || kept >= doc->charFormats.count) break;
            const CharFormat next = doc->charFormats.items[kept];
            // A kept format that carries another revision than the one recorded as older is no
            // part of this chain; stopping here makes the check below return 0.
            if (next.formatRevision != rec->olderRevision) break;
            cur = next;
        }
        if (cur.formatRevision != revision || revision == 0) return 0;
        const Revision* rec = GetRevision(doc, revision);
        const int kept = GetKeptFormatIndex(rec);
        const CharFormat old = kept >= 0 && kept < doc->charFormats.count ? doc->charFormats.items[kept] : cur;
        CharFormat d;
        InitCharFormat(&d);
        CopyCharFormatExcept(&cur, &d, ~CharFormatDiffMask(&old, &cur), 100);
        if (cur.charStyle != old.charStyle) d.charStyle = cur.charStyle;
        wchar_t text[kRevisionTextLimit + 1] = L"";
        const int ok = DescribeCharFormat(doc, &d, text, kRevisionTextLimit + 1);
        const int length = ok ? int(wcslen(text)) : kTextResultLimit;
        if (out && size > 0) {
            wcsncpy(out, text, size_t(size) - 1);
            out[size - 1] = 0;
        }
        return length > kTextResultLimit ? kTextResultLimit : length;
    }
    if (run < 0 || run >= para->runCount) return 0;
    // Back to the first run of the stretch, across paragraph starts.
    Paragraph* p = para;
    int r = run;
    while (true) {
        if (r > 0 && Carries(doc, p, r - 1, type, revision)) {
            --r;
        } else if (r == 0 && p->prev && p->prev->runCount > 0 &&
                   Carries(doc, p->prev, p->prev->runCount - 1, type, revision)) {
            p = p->prev;
            r = p->runCount - 1;
        } else {
            break;
        }
    }
    TextSink sink{out, limit};
    bool contributed = false;
    for (; p; p = p->next, r = 0) {
        // Runs may not have been built yet; they are requested before the stretch is followed into
        // this paragraph.
        if (p->runCount == 0) GetViewNotifications().buildParagraphRuns(doc, p);
        // A space stands for the paragraph break, but only once there is text before it and the
        // stretch goes on.
        if (contributed && p->runCount > 0 && Carries(doc, p, 0, type, revision)) sink.Put(L' ');
        bool stop = false;
        for (; r < p->runCount; ++r) {
            if (!Carries(doc, p, r, type, revision)) {
                stop = true;
                break;
            }
            const TextRun& tr = p->runs[r];
            if (tr.flags & 0x20) {
                // The object's handle lies two units into the item. An object that is not found
                // still leaves "()" in the text.
                const uint16_t* item = p->text + tr.offset;
                InlineObject* object = ObjectFromHandle(doc, HandleAt(item + 2));
                sink.Put(L'(');
                if (object) sink.Put(object->name);
                sink.Put(L')');
                contributed = true;
                continue;
            }
            // Stepping by EscapeUnitsAt keeps the units inside an escape from being read as
            // characters.
            for (int i = tr.offset; i < tr.offset + tr.length && i < p->length; i += EscapeUnitsAt(p->text, i))
                if (p->text[i] > kEscMarker) {
                    sink.Put(wchar_t(p->text[i]));
                    contributed = true;
                }
        }
        // The last paragraph of the chain is never entered from the one before it.
        if (stop || !p->next || !p->next->next) break;
    }
    if (out && size > 0) {
        const int written = sink.length < size - 1 ? sink.length : size - 1;
        out[written] = 0;
        if (sink.length > size - 1 && size >= 4)
            for (int i = size - 4; i < size - 1; ++i) out[i] = L'.';
    }
    return sink.length > kTextResultLimit ? kTextResultLimit : sink.length;
}

int DescribeObjectRevision(Document* doc, InlineObject* object, wchar_t* out, int size) {
    const Revision* r = GetRevision(doc, GetObjectRevision(object));
    if (!r || !r->keptValue) return 0;
    wchar_t text[kRevisionTextLimit + 1];
    const int header = FormatRevisionTooltip(doc, GetRevisionTypeLabelId(r->type, 1), r->time, r->author, text,
                                             kRevisionTextLimit);
    if (header == 0) return 0;
    int length = int(wcslen(text));
    text[length++] = L'\n';
    const int list = DescribeObjectChange(doc, static_cast<InlineObject*>(r->keptValue), object, text + length,
                                          kRevisionTextLimit - length);
    if (list == 0) return 0;
    length = int(wcslen(text));
    if (out && size > 0) {
        wcsncpy(out, text, size_t(size) - 1);
        out[size - 1] = 0;
        if (size < length + 1 && size >= 4) {
            out[size - 4] = out[size - 3] = out[size - 2] = L'.';
            out[size - 1] = 0;
        }
    }
    return length > kRevisionTextLimit ? kRevisionTextLimit : length;
}

namespace {

// Breaks the text into lines of at most 90 characters, after the last
// character that is not a letter or digit where there is one.
std::wstring WrapText(const std::wstring& text) {
    std::wstring out;
    size_t begin = 0;
    while (text.size() - begin > size_t(kTooltipLineLength)) {
        size_t cut = begin + kTooltipLineLength;
        // Looks back from the 90th character for a break; the separator stays on its line. With
        // the last space at index 85 the line takes 86 characters. A word with no break in reach
        // is cut at 90, so the loop moves on.
        for (size_t k = cut; k > begin + 1; --k)
            if (!IsCharAlphaNumericW(text[k - 1])) {
                cut = k;
                break;
            }
        out.append(text, begin, cut - begin);
        out.push_back(L'\n');
        begin = cut;
    }
    out.append(text, begin, std::wstring::npos);
    return out;
}

std::wstring RevisionPart(Document* doc, int revision, const std::wstring& text) {
    const Revision* r = GetRevision(doc, revision);
    if (!r) return {};
    const uint32_t label = GetRevisionTypeLabelId(r->type, 1);
    const int needed = FormatRevisionTooltip(doc, label, r->time, r->author, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring header(size_t(needed), L'\0');
    FormatRevisionTooltip(doc, label, r->time, r->author, header.data(), needed);
    header.resize(wcslen(header.c_str()));
    return header + L"\n" + WrapText(text);
}

std::wstring FetchText(Document* doc, Paragraph* p, int run, int revision, int type, int length) {
    if (length <= 0) return {};
    // After FitTooltipLines has cut a length, the buffer is too small for the whole text:
    // GetRevisionText ends inserted or deleted text in dots, while a format description is simply
    // cut.
    std::wstring text(size_t(length) + 1, L'\0');
    GetRevisionText(doc, p, run, revision, type, text.data(), length + 1);
    text.resize(wcslen(text.c_str()));
    return text;
}

}  // namespace

std::wstring RevisionTooltipPart(Document* doc, int revision, const std::wstring& text) {
    return RevisionPart(doc, revision, text);
}

int BuildRunRevisionTooltip(Document* doc, Paragraph* para, int run, wchar_t* out, int size) {
    const CharFormat* f = RunFormat(doc, para, run);
    if (!f) return 0;
    // The format changes of the chain, newest first, at most 7.
    int changes[7];
    int changeCount = 0;
    CharFormat cur = *f;
    for (int guard = GetRevisionCapacity(doc); cur.formatRevision > 0 && changeCount < 7 && guard-- > 0;) {
        const Revision* rec = GetRevision(doc, cur.formatRevision);
        if (!rec) break;
        // Recorded before its kept format is looked up, so a change whose older format is gone is
        // still listed, as the last one.
        changes[changeCount++] = cur.formatRevision;
        const int kept = GetKeptFormatIndex(rec);
        if (kept < 0 || kept >= doc->charFormats.count) break;
        const CharFormat next = doc->charFormats.items[kept];
        if (next.formatRevision != rec->olderRevision) break;
        cur = next;
    }
    // Entries 0 to changeCount - 1 are the format changes, then the insertion, then the deletion;
    // an absent one stays 0 and takes no lines. Nine is 7 + 2.
    int lengths[9] = {};
    for (int i = 0; i < changeCount; ++i)
        lengths[i] = GetRevisionText(doc, para, run, changes[i], kRevisionCharFormat, nullptr, 0);
    if (f->insertionRevision > 0)
        lengths[changeCount] = GetRevisionText(doc, para, run, f->insertionRevision, kRevisionInsertedText, nullptr, 0);
    if (f->deletionRevision > 0)
        lengths[changeCount + 1] = GetRevisionText(doc, para, run, f->deletionRevision, kRevisionDeletedText, nullptr, 0);
    FitTooltipLines(lengths, changeCount + 2);

    // Stands in for the insertion's or deletion's text when none was fetched, for instance after
    // its length was fitted away; it covers this run alone.
    auto runText = [&]() {
        std::wstring t;
        const TextRun& tr = para->runs[run];
        for (int i = tr.offset; i < tr.offset + tr.length && i < para->length; i += EscapeUnitsAt(para->text, i))
            if (para->text[i] > kEscMarker) t.push_back(wchar_t(para->text[i]));
        return t;
    };
    std::vector<std::wstring> parts;
    if (f->insertionRevision > 0) {
        std::wstring t = FetchText(doc, para, run, f->insertionRevision, kRevisionInsertedText, lengths[changeCount]);
        parts.push_back(RevisionPart(doc, f->insertionRevision, t.empty() ? runText() : t));
    }
    if (f->deletionRevision > 0) {
        std::wstring t = FetchText(doc, para, run, f->deletionRevision, kRevisionDeletedText, lengths[changeCount + 1]);
        parts.push_back(RevisionPart(doc, f->deletionRevision, t.empty() ? runText() : t));
    }
    for (int i = 0; i < changeCount; ++i)
        parts.push_back(RevisionPart(doc, changes[i], FetchText(doc, para, run, changes[i], kRevisionCharFormat, lengths[i])));
    std::wstring tooltip;
    for (const std::wstring& part : parts) {
        // RevisionPart gives an empty string when the revision or its author is missing; skipping
        // it avoids a blank line.
        if (part.empty()) continue;
        if (!tooltip.empty()) tooltip.push_back(L'\n');
        tooltip += part;
    }
    if (out && size > 0) {
        wcsncpy(out, tooltip.c_str(), size_t(size) - 1);
        out[size - 1] = 0;
    }
    // The full length without the terminator, even where the copy was cut.
    return int(tooltip.size());
}
