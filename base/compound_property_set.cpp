// Reading and writing property-set streams.
#include "base/compound_property_set.h"

#include <windows.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "base/code_pages.h"

// Parses a property-set stream of a compound file into sections of typed values, lets callers look
// up and edit them, and rebuilds the whole stream from memory. PropertySetStream::Open loads the
// bytes and hands section offsets to PropertySection::Read, which sizes values with ValueSize
// before copying them. Edits call Touch, which climbs from value to section to set and marks the
// file dirty; WriteBack later has the sections append themselves through Build. Values and
// sections hold plain back pointers to their owner, so an owner clears them before it lets go. The
// text conversions at the end stand alone.
const uint8_t kSummaryInformationFormatId[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                                  0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

namespace {

// Flag bit combined with an element type: 0x1003 is a 32-bit count followed by that many values of
// type 3.
constexpr uint32_t kVector = 0x1000;
// LoadBytes cuts a longer stream to this length instead of refusing it; it also keeps sizes and
// offsets well inside 32 bits.
constexpr uint32_t kMaxPropertySetBytes = 16u << 20;

// Bytes of a value of a fixed-size type; 0 for none, ~0u when not fixed.
uint32_t FixedSize(uint32_t type) {
    switch (type) {
        case 0: case 1: return 0;
        case 2: case 11: case 18: return 2;
        case 3: case 4: case 10: case 19: case 22: case 23: return 4;
        case 5: case 6: case 7: case 20: case 21: case 64: return 8;
        case 16: case 17: return 1;
        // ~0u cannot clash with a real size, while 0 is a valid answer for types 0 and 1, so
        // callers must compare with ~0u and not test for zero.
        default: return ~0u;
    }
}

// Rounds up to a multiple of four: 9 becomes 12, and 12 stays 12.
uint32_t RoundUp4(uint32_t n) { return (n + 3) & ~3u; }

// The value bytes that follow a type, read from at most available bytes;
// false when the type is not supported or the value runs past the end.
bool ValueSize(uint32_t type, const uint8_t* p, uint32_t available, uint32_t* size, int depth) {
    if (type & 0x6000) return false;  // arrays and references are not read
    if (!(type & kVector)) {
        uint32_t fixed = FixedSize(type);
        if (fixed != ~0u) {
            *size = fixed;
            return fixed <= available;
        }
        if (available < 4) return false;
        // Counted values start with a 32-bit length, in bytes for types 8, 30 and 65 and in 16-bit
        // units for type 31. A type 31 value with n = 5 takes 4 + 10 = 14 bytes. The sum is 64-bit
        // because a length near 0xFFFFFFFF would wrap in 32 bits and pass the check against
        // available.
        uint32_t n = LoadU32(p);
        uint64_t total;
        if (type == 8 || type == 30 || type == 65) total = 4 + uint64_t(n);
        else if (type == 31) total = 4 + 2 * uint64_t(n);
        else return false;
        if (total > available) return false;
        *size = uint32_t(total);
        return true;
    }
    const uint32_t element = type & ~kVector;
    if (available < 4) return false;
    const uint32_t count = LoadU32(p);
    uint64_t at = 4;
    uint32_t fixed = FixedSize(element);
    // Elements of one fixed size need no walk: three values of type 3 take 4 + 3 * 4 = 16 bytes.
    // Element types 0 and 1 have no bytes and fall through to be refused below.
    if (fixed != ~0u && element > 1) {
        uint64_t total = 4 + uint64_t(count) * fixed;
        if (total > available) return false;
        *size = uint32_t(total);
        return true;
    }
    if (element != 8 && element != 30 && element != 31 && element != 12) return false;
    // Each element here takes at least four bytes, for its length or its own type, so a larger
    // count cannot fit. Checking first bounds the loop by the data present.
    if (count > available / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t piece;
        // Elements of type 12 carry their own type in front, so each is sized by a recursive call.
        // A vector of type 12 directly inside another is refused, and the depth limit bounds the
        // recursion in any case.
        if (element == 12) {
            if (depth > 3 || at + 4 > available) return false;
            uint32_t inner = LoadU32(p + at);
            if (inner == (kVector | 12) || !ValueSize(inner, p + at + 4, uint32_t(available - at - 4), &piece, depth + 1))
                return false;
            at += 4 + piece;
        } else {
            if (!ValueSize(element, p + at, uint32_t(available - at), &piece, depth + 1)) return false;
            at += piece;
        }
    }
    *size = uint32_t(at);
    return true;
}

// For other pages Read keeps the dictionary property but leaves its entries empty, so no property
// gets a name from it.
bool SupportedDictionaryPage(uint16_t page) { return page == 1200 || (page >= 1250 && page <= 1254); }

// The length counts 16-bit units for page 1200 and bytes otherwise, and the caller must have
// checked that they are present. The name ends at the first zero, so a stored terminator does not
// become part of the string.
std::wstring DecodeName(const uint8_t* p, uint32_t length, uint16_t page) {
    std::wstring name;
    if (page == 1200) {
        for (uint32_t i = 0; i < length; ++i) {
            wchar_t c = wchar_t(LoadU16(p + 2 * i));
            if (!c) break;
            name += c;
        }
        return name;
    }
    uint32_t n = 0;
    while (n < length && p[n]) ++n;
    if (n == 0) return name;
    // No more than n characters are expected from n bytes, so n + 1 units are enough room. A
    // failed conversion returns 0 and leaves the name empty.
    std::vector<wchar_t> wide(n + 1, 0);
    int chars = MultiByteToWide(page == 0xFFFF ? 0 : page, reinterpret_cast<const char*>(p), int(n), wide.data(), int(n + 1));
    if (chars > 0) name.assign(wide.data(), std::min<size_t>(size_t(chars), n));
    return name;
}

// The result includes the terminator, two zero bytes for page 1200 and one otherwise. Build
// derives the stored length from this size, so the length counts the terminator too.
std::vector<uint8_t> EncodeName(const std::wstring& name, uint16_t page) {
    std::vector<uint8_t> out;
    if (page == 1200) {
        for (wchar_t c : name) {
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
        }
        out.push_back(0);
        out.push_back(0);
        return out;
    }
    // Reserves four bytes for each UTF-16 unit plus one. If the conversion fails, only the
    // terminator is returned.
    std::vector<char> bytes(4 * name.size() + 1, 0);
    int n = name.empty() ? 0 : WideToMultiByte(page, name.c_str(), int(name.size()), bytes.data(), int(bytes.size()));
    if (n > 0) out.assign(bytes.begin(), bytes.begin() + n);
    out.push_back(0);
    return out;
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    uint8_t b[4];
    StoreU32(b, v);
    out->insert(out->end(), b, b + 4);
}

}  // namespace

// ---- Values ----

void PropertyValue::Release(PropertyValue* value) {
    if (!value || value->refCount == 0) return;
    if (--value->refCount > 0) return;
    delete value;
}

// Passing the mark upwards matters: the set's destructor and ResetSet look only at the set's own
// flag when they decide whether to write.
void PropertyValue::Touch() {
    modified = true;
    if (section) section->Touch();
}

// Values are padded to four bytes unless their section has fillValues off. A value without a
// section is padded, so attach it first if the section's setting is to count.
uint32_t PropertyValue::Filled(uint32_t n) const { return section && !section->fillValues ? n : RoundUp4(n); }

// Copies at most count bytes and returns 1 even when the value was longer or shorter; the number
// copied is not reported. The length prefix is skipped for types 30, 31 and 65 only, so a vector
// comes out with its element count in front.
int PropertyValue::GetBytes(void* buffer, uint32_t count) const {
    if (!buffer || bytes.empty()) return 0;
    const bool counted = type == 30 || type == 31 || type == 65;
    uint32_t skip = counted ? 4 : 0;
    if (bytes.size() < skip) return 0;
    // A type 30 value of length 5 is held as 4 + 5 = 9 bytes, padded to 12. With count 100 this
    // gives min(100, 8) = 8, and the next step cuts it to the 5 real bytes.
    uint32_t n = std::min<uint32_t>(count, uint32_t(bytes.size()) - skip);
    // Only the counted bytes: the filling after them is no part of the value.
    if (counted) n = std::min<uint32_t>(n, type == 31 ? 2 * LoadU32(bytes.data()) : LoadU32(bytes.data()));
    std::memcpy(buffer, bytes.data() + skip, n);
    return 1;
}

// Existing bytes are not converted. A fixed-size type cuts or extends them to its size, while a
// vector or counted type leaves them as they are until SetValue replaces them.
int PropertyValue::SetType(uint32_t newType) {
    if (!writable) return 0;
    type = newType;
    uint32_t fixed = (newType & kVector) ? ~0u : FixedSize(newType);
    if (fixed != ~0u) bytes.resize(Filled(fixed));
    Touch();
    return 1;
}

// Count is in bytes for every type. The new value is built aside and swapped in at the end, so a
// refused call leaves the old bytes in place.
int PropertyValue::SetValue(const void* source, uint32_t count) {
    if (!writable || (!source && count)) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(source);
    std::vector<uint8_t> value;
    if (type == 30 || type == 65 || type == 31) {
        // The prefix is made here, so the source holds only the text or data. Ten bytes given to
        // type 31 store the length 5.
        PutU32(&value, type == 31 ? count / 2 : count);
        value.insert(value.end(), p, p + count);
    } else if (type & 0x7000) {
        // Vectors are stored as given, so the source must already begin with the element count.
        value.assign(p, p + count);
    } else {
        uint32_t fixed = FixedSize(type);
        if (fixed == ~0u) return 0;  // VT_BSTR and other sized types cannot be set this way
        // A short source leaves the remaining bytes zero and a long one is cut: two bytes given to
        // type 3 fill the first two of four.
        value.assign(fixed, 0);
        std::memcpy(value.data(), p, std::min(fixed, count));
    }
    value.resize(Filled(uint32_t(value.size())), 0);
    bytes.swap(value);
    Touch();
    return 1;
}

int PropertyValue::SetName(const wchar_t* text) {
    if (!text) return 0;
    name = text;
    hasName = true;
    Touch();
    return 1;
}

int PropertyValue::AddEntry(uint32_t entryId, const wchar_t* text) {
    if (!isDictionary || !text) return 0;
    // Entries stay sorted by id, which this binary search relies on. An id already present is
    // refused; SetEntryName changes its text.
    auto at = std::lower_bound(entries.begin(), entries.end(), entryId,
                               [](const DictionaryEntry& e, uint32_t v) { return e.id < v; });
    if (at != entries.end() && at->id == entryId) return 0;
    entries.insert(at, DictionaryEntry{entryId, text});
    Touch();
    return 1;
}

int PropertyValue::RemoveEntry(uint32_t entryId) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->id == entryId) {
            entries.erase(it);
            Touch();
            return 1;
        }
    }
    return 0;
}

int PropertyValue::SetEntryName(uint32_t entryId, const wchar_t* text) {
    for (DictionaryEntry& e : entries) {
        if (e.id == entryId && text) {
            e.name = text;
            Touch();
            return 1;
        }
    }
    return 0;
}

// The pointer belongs to the entry's string, so it holds only until the entries are changed or the
// dictionary is freed.
const wchar_t* PropertyValue::GetEntryName(uint32_t entryId) const {
    for (const DictionaryEntry& e : entries)
        if (e.id == entryId) return e.name.c_str();
    return nullptr;
}

// ---- Sections ----

PropertySection::PropertySection() : codePage(uint16_t(GetACP())) {}

PropertySection::~PropertySection() {
    for (PropertyValue* v : properties) {
        // A caller may still hold a reference to the value. Clearing the back pointer first keeps
        // a later Touch or Filled from reaching the freed section.
        v->section = nullptr;
        PropertyValue::Release(v);
    }
}

void PropertySection::Release(PropertySection* section) {
    if (!section || section->refCount == 0) return;
    if (--section->refCount > 0) return;
    if (section->set) {
        // The write must come before the section leaves the list, because WriteBack stores just
        // the sections still listed and would otherwise drop this one from the stream.
        if (section->writeMode && section->modified) section->set->WriteBack();
        auto& list = section->set->sections;
        list.erase(std::remove(list.begin(), list.end(), section), list.end());
        section->set = nullptr;
    }
    delete section;
}

void PropertySection::Touch() {
    modified = true;
    if (set) set->Touch();
}

void PropertySection::SetCodePage(uint16_t page) {
    codePage = page;
    // Property 1 holds the code page in the stream, so it is kept equal to the field when present;
    // Build adds it when absent. Strings already stored in values are not converted. FindProperty
    // added a reference, which is released here.
    if (PropertyValue* v = FindProperty(1)) {
        uint8_t b[2];
        StoreU16(b, page);
        v->SetValue(b, 2);
        PropertyValue::Release(v);
    }
    Touch();
}

// Properties are kept in descending order of id, and those without an assigned id have 0 and sit
// at the end. On true the section holds the value; on false the caller still owns it and must free
// it.
bool PropertySection::Attach(PropertyValue* value) {
    auto at = std::lower_bound(properties.begin(), properties.end(), value,
                               [](const PropertyValue* a, const PropertyValue* b) { return a->id > b->id; });
    if (at != properties.end() && (*at)->id == value->id && value->idAssigned) {
        // A repeated id: neither copy stays.
        PropertyValue* old = *at;
        properties.erase(at);
        old->section = nullptr;
        PropertyValue::Release(old);
        return false;
    }
    properties.insert(at, value);
    value->section = this;
    return true;
}

// The returned value carries an added reference that the caller must release. Properties still
// waiting for an id are passed over, so looking for 0 finds only a dictionary read from a stream.
PropertyValue* PropertySection::FindProperty(uint32_t wanted) {
    for (PropertyValue* v : properties) {
        if (v->idAssigned && v->id == wanted) {
            v->AddRef();
            return v;
        }
    }
    return nullptr;
}

PropertyValue* PropertySection::GetPropertyAt(uint32_t index) {
    if (index >= properties.size()) return nullptr;
    properties[index]->AddRef();
    return properties[index];
}

PropertyValue* PropertySection::AddProperty(uint32_t newId, uint32_t newType, const wchar_t* text, const void* source,
                                           uint32_t count) {
    if (!writeMode) return nullptr;
    PropertyValue* v = new PropertyValue;
    v->type = newType;
    // Id 0 with type 0 makes a dictionary. Id 0 with another type makes an ordinary property whose
    // id is chosen when Build runs.
    v->isDictionary = newId == 0 && newType == 0;
    if (newId) {
        v->id = newId;
        v->idAssigned = true;
    } else {
        v->id = 0;
    }
    if (!Attach(v)) {
        delete v;
        return nullptr;
    }
    uint32_t fixed = (newType & kVector) ? ~0u : FixedSize(newType);
    // This runs after Attach because Filled asks the section whether to pad. Fixed-size values
    // start as zeros, so the property has its full size even without a source.
    if (fixed != ~0u) v->bytes.assign(v->Filled(fixed), 0);
    if (text) v->SetName(text);
    if (source) v->SetValue(source, count);
    Touch();
    // One reference stays with the section's list and this one goes to the caller.
    v->AddRef();
    return v;
}

bool PropertySection::Read(const std::vector<uint8_t>& stream, uint32_t at) {
    const uint32_t total = uint32_t(stream.size());
    // The order of the tests matters: total - at is unsigned and would wrap if at lay past the
    // end.
    if (at > total || total - at < 8) return false;
    offset = at;
    size = LoadU32(&stream[at]);
    uint32_t count = LoadU32(&stream[at + 4]);
    // Each id and offset pair takes eight bytes, so this bound keeps the reads of pairs below
    // inside the stream. A section with 40 bytes left can hold (40 - 8) / 8 = 4 pairs.
    if (count > (total - at - 8) / 8) return false;
    // The code page first: the dictionary's names depend on it.
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* pair = &stream[at + 8 + 8 * i];
        if (LoadU32(pair) != 1) continue;
        // Offsets are relative to the section's start. The sum is 64-bit so that a huge offset
        // cannot wrap round to a place inside the stream.
        uint64_t v = uint64_t(at) + LoadU32(pair + 4);
        if (v + 6 <= total && LoadU32(&stream[v]) == 2) codePage = LoadU16(&stream[v + 4]);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* pair = &stream[at + 8 + 8 * i];
        PropertyValue* v = new PropertyValue;
        v->id = LoadU32(pair);
        v->idAssigned = true;
        v->offset = LoadU32(pair + 4);
        v->writable = writeMode;
        const uint64_t start = uint64_t(at) + v->offset;
        bool ok = start <= total;
        const uint32_t available = ok ? uint32_t(total - start) : 0;
        const uint8_t* p = ok ? &stream[start] : nullptr;
        if (v->id == 0) {
            v->isDictionary = true;
            v->type = 0;
            hasDictionary = true;
            ok = ok && available >= 4;
            uint32_t entries = ok ? LoadU32(p) : 0;
            uint32_t used = 4;
            if (ok && SupportedDictionaryPage(codePage)) {
                // An entry needs at least eight bytes for its id and length, so an impossible
                // count is refused before the loop.
                if (entries > available / 8) ok = false;
                for (uint32_t k = 0; ok && k < entries; ++k) {
                    if (available - used < 8) {
                        ok = false;
                        break;
                    }
                    uint32_t entryId = LoadU32(p + used), length = LoadU32(p + used + 4);
                    used += 8;
                    // Lengths count 16-bit units for page 1200, so the byte count doubles and
                    // needs 64 bits before it is compared with what is left.
                    uint64_t bytesOfName = codePage == 1200 ? 2 * uint64_t(length) : length;
                    if (bytesOfName > available - used) {
                        ok = false;
                        break;
                    }
                    if (length) v->entries.push_back({entryId, DecodeName(p + used, length, codePage)});
                    used += uint32_t(bytesOfName);
                    // Names in page 1200 are padded to four bytes, but the last padding may be cut
                    // off by the end of the stream. Without the minimum, used could pass available
                    // and the unsigned difference would wrap.
                    if (codePage == 1200) used = std::min(available, RoundUp4(used));
                }
                // The stream may list entries in any order, while AddEntry searches them as sorted
                // by id.
                std::sort(v->entries.begin(), v->entries.end(),
                          [](const PropertyValue::DictionaryEntry& a, const PropertyValue::DictionaryEntry& b) { return a.id < b.id; });
            }
        } else {
            uint32_t valueSize = 0;
            ok = ok && available >= 4;
            if (ok) {
                v->type = LoadU32(p);
                ok = ValueSize(v->type, p + 4, available - 4, &valueSize, 0);
            }
            if (ok) {
                // Takes the padding along with the value, as far as the stream has it: a value of
                // 9 bytes copies 12, or fewer at the very end.
                uint32_t filled = std::min(RoundUp4(valueSize), available - 4);
                v->bytes.assign(p + 4, p + 4 + filled);
            }
        }
        if (!ok && !writeMode) {
            delete v;  // an unreadable value is left out
            continue;
        }
        if (!Attach(v)) delete v;
    }
    // Names from the dictionary.
    PropertyValue* dictionary = nullptr;
    // Names are given out only after the loop, since the dictionary can come after the properties
    // it names.
    for (PropertyValue* v : properties)
        if (v->isDictionary) dictionary = v;
    if (dictionary) {
        for (PropertyValue* v : properties) {
            if (const wchar_t* n = dictionary->GetEntryName(v->id); n && !v->isDictionary) {
                v->name = n;
                v->hasName = true;
            }
        }
    }
    return true;
}

// The section's bytes: header, id and offset pairs, values.
void PropertySection::Build(std::vector<uint8_t>* out) {
    // Appends the section to out and works out size and offsets afresh. It also changes the
    // section: a missing code page is added and properties without an id get one.
    PropertyValue* dictionary = nullptr;
    for (PropertyValue* v : properties)
        if (v->isDictionary) dictionary = v;
    if (hasDictionary && dictionary) {
        // The entries are made anew from the names held by the properties, so a name set with
        // SetName reaches the stream, and an entry whose id has no named property goes away.
        dictionary->entries.clear();
        for (PropertyValue* v : properties)
            if (v->idAssigned && v->hasName && !v->isDictionary) dictionary->entries.push_back({v->id, v->name});
        std::sort(dictionary->entries.begin(), dictionary->entries.end(),
                  [](const PropertyValue::DictionaryEntry& a, const PropertyValue::DictionaryEntry& b) { return a.id < b.id; });
    }
    bool hasCodePage = false;
    for (PropertyValue* v : properties) hasCodePage |= v->idAssigned && v->id == 1;
    // Readers need the code page to decode the dictionary. It is added before the values are built
    // because Attach shifts positions, and values[i] must match properties[i] further down.
    if (!hasCodePage) {
        PropertyValue* v = new PropertyValue;
        v->id = 1;
        v->idAssigned = true;
        v->type = 2;
        v->bytes.assign(4, 0);
        StoreU16(v->bytes.data(), codePage);
        Attach(v);
    }
    std::vector<std::vector<uint8_t>> values;
    for (uint32_t i = 0; i < properties.size(); ++i) {
        PropertyValue* v = properties[i];
        if (!v->idAssigned) {
            v->id = i + 2;
            v->idAssigned = true;
        }
        std::vector<uint8_t> value;
        if (v->isDictionary) {
            PutU32(&value, uint32_t(v->entries.size()));
            for (const auto& e : v->entries) {
                std::vector<uint8_t> n = EncodeName(e.name, codePage);
                PutU32(&value, e.id);
                // For page 1200 the name "ab" encodes to 6 bytes with its terminator and is stored
                // with length 3.
                PutU32(&value, codePage == 1200 ? uint32_t(n.size() / 2) : uint32_t(n.size()));
                value.insert(value.end(), n.begin(), n.end());
                // Pads after each name, as Read expects: count 4, id and length 8 and a 6-byte
                // name make 18, filled up to 20.
                if (codePage == 1200) value.resize(RoundUp4(uint32_t(value.size())), 0);
            }
        } else {
            PutU32(&value, v->type);
            value.insert(value.end(), v->bytes.begin(), v->bytes.end());
        }
        // Every value is padded here whatever fillValues says, so each offset below is a multiple
        // of four.
        value.resize(RoundUp4(uint32_t(value.size())), 0);
        values.push_back(std::move(value));
    }
    // Offsets count from the section's start, and the first value follows the 8-byte header and
    // the pairs. With three properties it lies at 8 + 24 = 32.
    uint32_t at = 8 + 8 * uint32_t(properties.size());
    size = at;
    for (const auto& v : values) size += uint32_t(v.size());
    PutU32(out, size);
    PutU32(out, uint32_t(properties.size()));
    for (uint32_t i = 0; i < properties.size(); ++i) {
        properties[i]->offset = at;
        PutU32(out, properties[i]->id);
        PutU32(out, at);
        at += uint32_t(values[i].size());
    }
    for (const auto& v : values) out->insert(out->end(), v.begin(), v.end());
    modified = false;
}

void PropertySection::Reset() {
    // Pending changes are written while the section is still in the set's list; after that it is
    // detached and emptied for reuse.
    if (set && writeMode && modified) set->WriteBack();
    for (PropertyValue* v : properties) {
        v->section = nullptr;
        PropertyValue::Release(v);
    }
    properties.clear();
    if (set) {
        auto& list = set->sections;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        set = nullptr;
    }
    size = offset = 0;
    modified = hasDictionary = false;
    codePage = uint16_t(GetACP());
}

// ---- Sets ----

PropertySetStream::PropertySetStream() { ResetSet(); }

PropertySetStream::~PropertySetStream() {
    // Writing comes first, while the sections are still listed and the stream is open.
    if (writeMode && modified) WriteBack();
    for (PropertySection* s : sections) {
        // With set cleared, Release neither writes again nor erases from the list this loop is
        // walking.
        s->set = nullptr;
        PropertySection::Release(s);
    }
    sections.clear();
    if (stream) CompoundStream::Release(stream);
}

void PropertySetStream::Release(PropertySetStream* set) {
    if (!set) return;
    if (set->refCount) set->refCount--;
    delete set;
}

void PropertySetStream::Touch() {
    modified = true;
    if (file) file->MarkDirty();
}

void PropertySetStream::ResetSet() {
    if (writeMode && modified) WriteBack();
    for (PropertySection* s : sections) {
        s->set = nullptr;
        PropertySection::Release(s);
    }
    sections.clear();
    std::memset(header, 0, sizeof(header));
    StoreU16(header, 0xFFFE);
    // Only the low word of GetVersion is kept, which holds the major and minor version of Windows.
    StoreU32(header + 4, (GetVersion() & 0xFFFF) | 0x20000);
    modified = false;
}

bool PropertySetStream::LoadBytes(std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (!stream) return false;
    const uint32_t limit = std::min(stream->GetSize(), kMaxPropertySetBytes);
    bytes->resize(limit);
    stream->Seek(0, 0);
    // Shrinks to the number of bytes actually read, so the later size checks work on real data.
    bytes->resize(stream->Read(bytes->data(), limit));
    return true;
}

// Returns 1 on success. The new stream is opened before anything is dropped, so a name that cannot
// be opened leaves the current set as it was.
int PropertySetStream::Open(const wchar_t* name, const wchar_t* path, int write) {
    if (!file || !name || (write && !file->writable)) return 0;
    CompoundStream* opened = nullptr;
    if (file->OpenStream(path ? path : L"/", name, write, &opened) != 0) return 0;
    // ResetSet may write pending changes, which must go to the old stream under the old write
    // mode. Hence it runs before stream and writeMode are replaced.
    ResetSet();
    if (stream) CompoundStream::Release(stream);
    stream = opened;
    writeMode = write != 0;
    streamName = name;
    std::vector<uint8_t> bytes;
    LoadBytes(&bytes);
    // The fixed header is 28 bytes with the section count at offset 24. A shorter stream opened
    // for writing, such as a new one, gets the fresh header from ResetSet and an empty set;
    // read-only it fails.
    if (bytes.size() < 28) {
        if (!writeMode) return 0;
        stream->Seek(0, 0);
        stream->Write(header, 28);
        return 1;
    }
    std::memcpy(header, bytes.data(), 28);
    const uint16_t version = LoadU16(header + 2);
    if (version > 1) return writeMode ? 1 : 0;
    uint32_t count = LoadU32(header + 24);
    // Each section has a 20-byte record: a 16-byte format id and a 4-byte offset. The count is cut
    // to the records present, so a stream of 88 bytes allows (88 - 28) / 20 = 3.
    if (count > (bytes.size() - 28) / 20) count = uint32_t((bytes.size() - 28) / 20);
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) {
        PropertySection* s = new PropertySection;
        s->writeMode = writeMode;
        std::memcpy(s->formatId, &bytes[28 + 20 * i], 16);
        ok = s->Read(bytes, LoadU32(&bytes[28 + 20 * i + 16]));
        s->set = this;
        sections.push_back(s);
    }
    // A section that fails to load ends the loop but stays in the list. Only a read-only open
    // reports it; a write open succeeds with what was loaded.
    return writeMode ? 1 : (ok ? 1 : 0);
}

PropertySection* PropertySetStream::FindSection(const uint8_t* formatId) {
    for (PropertySection* s : sections) {
        if (std::memcmp(s->formatId, formatId, 16) == 0) {
            s->AddRef();
            return s;
        }
    }
    return nullptr;
}

PropertySection* PropertySetStream::GetSectionAt(uint32_t index) {
    if (index >= sections.size()) return nullptr;
    sections[index]->AddRef();
    return sections[index];
}

// Parses the stream's bytes anew and not the sections in memory, so changes not yet written are
// not seen. The result is not in the set's list and its set pointer is not assigned here;
// AddSection does both. For writing, a format id that is not found gives an empty section instead
// of null.
PropertySection* PropertySetStream::OpenSection(const uint8_t* formatId, int write) {
    std::vector<uint8_t> bytes;
    LoadBytes(&bytes);
    PropertySection* s = new PropertySection;
    s->writeMode = write != 0;
    std::memcpy(s->formatId, formatId, 16);
    uint32_t count = bytes.size() >= 28 ? LoadU32(&bytes[24]) : 0;
    if (bytes.size() >= 28 && count > (bytes.size() - 28) / 20) count = uint32_t((bytes.size() - 28) / 20);
    for (uint32_t i = 0; i < count; ++i) {
        if (std::memcmp(&bytes[28 + 20 * i], formatId, 16) == 0) {
            s->Read(bytes, LoadU32(&bytes[28 + 20 * i + 16]));
            return s;
        }
    }
    if (write) return s;
    delete s;
    return nullptr;
}

// Takes over the content stored under this format id if the stream has it. No reference is added
// for the caller here, unlike in FindSection and GetSectionAt.
PropertySection* PropertySetStream::AddSection(const uint8_t* formatId) {
    if (!writeMode) return nullptr;
    PropertySection* s = OpenSection(formatId, 1);
    if (!s) return nullptr;
    s->set = this;
    sections.push_back(s);
    Touch();
    return s;
}

void PropertySetStream::WriteBack() {
    if (!stream) return;
    std::vector<uint8_t> out(header, header + 28);
    StoreU32(out.data() + 24, uint32_t(sections.size()));
    // The records get their full room before any offset is taken, so out.size() stays fixed in the
    // loop. With two sections the first body starts at 28 + 40 = 68 and the second at 68 plus the
    // first one's length.
    out.resize(28 + 20 * sections.size());
    std::vector<uint8_t> body;
    for (uint32_t i = 0; i < sections.size(); ++i) {
        std::memcpy(&out[28 + 20 * i], sections[i]->formatId, 16);
        StoreU32(&out[28 + 20 * i + 16], uint32_t(out.size() + body.size()));
        sections[i]->Build(&body);
    }
    out.insert(out.end(), body.begin(), body.end());
    // Setting the size first cuts off the tail of a longer earlier version, which writing alone
    // would leave behind.
    stream->SetSize(uint32_t(out.size()));
    stream->Seek(0, 0);
    stream->Write(out.data(), uint32_t(out.size()));
    modified = false;
}

int PropertySetStream::OpenByFormatId(const uint8_t* formatId, int write) {
    if (!file || !file->GetRootEntry()) return 0;
    // Every stream whose name begins with U+0005, depth first.
    std::vector<CompoundDirEntry*> pending{file->GetRootEntry()};
    while (!pending.empty()) {
        CompoundDirEntry* e = pending.back();
        pending.pop_back();
        // Children are pushed last to first, so the first child is taken from the stack next.
        for (uint32_t i = e->childCount; i > 0; --i) pending.push_back(e->children[i - 1]);
        if (e->type != kEntryStream || !e->name || e->name[0] != 5) continue;
        wchar_t path[kMaxCompoundPath];
        if (!e->GetPath(path, kMaxCompoundPath)) continue;
        std::wstring name = e->name;
        // Each candidate is opened read-only to look at its sections, which replaces whatever this
        // set held. Only the stream with the wanted format id is opened again in the requested
        // mode, so other streams are never opened for writing.
        if (!Open(name.c_str(), path, 0)) continue;
        PropertySection* s = FindSection(formatId);
        if (!s) continue;
        PropertySection::Release(s);
        return Open(name.c_str(), path, write);
    }
    return 0;
}

// ---- Text conversions ----

uint8_t UnicodeToCp1252Char(wchar_t c) {
    static const struct {
        uint16_t from;
        uint8_t to;
    } table[] = {{0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
                 {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
                 {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
                 {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
                 {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    for (const auto& e : table)
        if (e.from == c) return e.to;
    // Spaces of special widths become a plain space.
    if (c >= 0x2002 && c <= 0x200B) return 0x20;
    // The three ranges are shifted as blocks into the upper half of a byte: U+0410 is 1040, less
    // 848 gives 0xC0; U+0390 gives 912 - 720 = 0xC0; U+0E01 gives 3585 - 3424 = 0xA1.
    if (c >= 0x0410 && c <= 0x044F) return uint8_t(c - 848);
    if (c >= 0x0390 && c <= 0x03CF) return uint8_t(c - 720);
    if (c >= 0x0E01 && c <= 0x0E5B) return uint8_t(c - 3424);
    // Anything else keeps its low byte, so characters up to U+00FF without an entry above stay
    // unchanged.
    return uint8_t(c);
}

// The text length is given in bytes, and no terminator is needed or written. The return value is
// the full converted length even when capacity cut the copy, so a result above capacity tells the
// caller that the output is incomplete.
uint32_t PackUtf16ToAnsi(const wchar_t* text, uint32_t byteLength, char* out, uint32_t capacity, uint32_t codePage) {
    if (!text || !out) return 0;
    const int chars = int(byteLength / 2);
    std::vector<char> buffer(byteLength / 2 + 1, 0);
    int n = chars ? WideToMultiByte(codePage, text, chars, buffer.data(), int(buffer.size())) : 0;
    // When the system conversion gives nothing, each unit is mapped to one byte by
    // UnicodeToCp1252Char. Text that starts with a zero unit skips this and yields 0.
    if (n <= 0 && chars > 0 && text[0] != 0) {
        for (int i = 0; i < chars; ++i) buffer[i] = char(UnicodeToCp1252Char(text[i]));
        n = chars;
    }
    if (n < 0) n = 0;
    uint32_t copied = std::min<uint32_t>(uint32_t(n), capacity);
    std::memcpy(out, buffer.data(), copied);
    return uint32_t(n);
}

int AnsiToWideChars(wchar_t* out, const char* text, uint32_t* byteCount) {
    if (!out || !text) return 0;
    // Without byteCount the text must be zero-terminated, and the terminator is converted too. The
    // output needs room for as many units as there are input bytes.
    uint32_t count = byteCount ? *byteCount : uint32_t(std::strlen(text) + 1);
    std::mbstate_t state{};
    for (uint32_t i = 0; i < count; ++i) {
        wchar_t c;
        // One byte is offered at a time under the current C locale, so a byte that does not form a
        // whole character by itself ends the conversion with 0.
        size_t r = std::mbrtowc(&c, text + i, 1, &state);
        if (r == size_t(-1) || r == size_t(-2)) {
            if (byteCount) *byteCount = 0;
            return 0;
        }
        out[i] = r == 0 ? 0 : c;
    }
    // The same variable goes in as input bytes and comes back as output bytes: 5 becomes 10.
    if (byteCount) *byteCount = count * 2;
    return 1;
}
