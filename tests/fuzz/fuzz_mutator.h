// The seeded mutator of the fuzz run: the same seed file and case number
// always give the same damaged copy, so a case found by a long run can be
// made again from its number alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A small, fast generator whose whole state is one 64-bit word.
class FuzzRandom {
public:
    explicit FuzzRandom(uint64_t seed) : state(seed) {}
    uint64_t Next();
    uint32_t Below(uint32_t bound);  // 0 when bound is 0

private:
    uint64_t state;
};

// The seed of one case: the run's seed, the reader and the case number.
uint64_t FuzzCaseSeed(uint64_t runSeed, const std::string& reader, uint32_t caseNumber);

// One to four damages of the seed's bytes: bit flips, bytes set, 16- and
// 32-bit values set at offsets, a cut and a duplicated block; an RTF seed
// also gets damages of its syntax (control-word numbers set to extremes,
// groups opened and never closed, closing braces removed, destinations
// repeated, binary counts past the end, deep nesting), an HTML seed damages
// of its markup (tags left open by the thousand, attributes repeated and
// huge, entities cut, comments and quotes never closed, closing tags lost,
// deep table nesting, character sets declared wrongly, very long lines,
// character references of thousands of digits), an XML member damages of
// its structure (see MutateXmlMember). `what`, when given,
// receives a short description of the damage.
bool LooksLikeRtf(const std::vector<uint8_t>& bytes);
bool LooksLikeHtml(const std::vector<uint8_t>& bytes);
bool LooksLikeXml(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> MutateBytes(const std::vector<uint8_t>& seed, uint64_t caseSeed, std::string* what = nullptr);

// One to three damages of the structure of an XML member of a text
// package: elements deleted, duplicated and nested thousands deep, numeric
// attributes set to 0, negative, huge or not a number, dangling style and
// list references, spans and repeats out of range, long chains of parent
// styles, broken UTF-8.
std::vector<uint8_t> MutateXmlMember(const std::vector<uint8_t>& member, uint64_t caseSeed, std::string* what);
// One to three damages of a plain text file where its reader guesses and
// splits: byte-order marks that the text does not follow, the text widened
// to UTF-16 and cut at an odd byte, lone surrogates, broken UTF-8, lines of
// a million characters, floods of line ends, form feeds and tabs, null and
// control bytes; now and then the byte damages of MutateBytes.
std::vector<uint8_t> MutateText(const std::vector<uint8_t>& seed, uint64_t caseSeed, std::string* what);
// An RTF file with the data of one of its embedded objects (the hex of an
// \objdata group: the object's header, its class and native data, often a
// whole compound file) damaged as bytes and written back as hex; one time
// in four the file's own syntax too. A file without object data gets
// MutateBytes.
std::vector<uint8_t> MutateRtfObject(const std::vector<uint8_t>& seed, uint64_t caseSeed, std::string* what);
// One to four damages inside the bytes [from, to) of b that keep its
// length, as a structure inside a sound file suffers them: bits flipped,
// bytes set, 16- and 32-bit values (aligned from `from`) set to the values
// counts and sizes go wrong with, a run set to 0 or 0xFF, a block copied
// over another.
void DamageRange(std::vector<uint8_t>& b, size_t from, size_t to, uint64_t caseSeed, std::string* what);
// Damage of a zip package: members' sizes, checksums, name lengths and
// offsets set to extremes in the local and central headers, or (one time
// in four) the byte damages of MutateBytes.
std::vector<uint8_t> DamageZip(const std::vector<uint8_t>& package, uint64_t caseSeed, std::string* what);
// The same, with only the headers of members whose names `spared` does not
// hold damaged (none spared: any member's), and never the byte damages.
std::vector<uint8_t> DamageZipMembers(const std::vector<uint8_t>& package, uint64_t caseSeed, std::string* what,
                                      const std::vector<std::string>& spared);
