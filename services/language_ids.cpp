#include "services/language_ids.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "services/application_record.h"

namespace {
const uint16_t kLanguageIds[kLanguageIdCount] = {
    0, 1024, 1025, 2049, 3073, 4097, 5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337, 15361,
    16385, 1026, 1027, 1028, 2052, 3076, 4100, 5124, 1029, 1030, 1031, 29703, 2055, 30727, 3079, 4103, 5127,
    1032, 1033, 2057, 3081, 4105, 5129, 6153, 7177, 8201, 9225, 10249, 11273, 12297, 13321, 14345, 15369,
    16393, 17417, 1034, 2058, 3082, 4106, 5130, 6154, 7178, 8202, 9226, 10250, 11274, 12298, 13322, 14346,
    15370, 16394, 17418, 18442, 19466, 20490, 1035, 1036, 2060, 3084, 4108, 5132, 6156, 7180, 8204, 9228,
    10252, 11276, 12300, 13324, 14348, 15372, 1037, 1038, 1039, 1040, 2064, 1041, 1042, 2066, 1043, 2067,
    1044, 2068, 1045, 1046, 2070, 1047, 1048, 2072, 1049, 2073, 1050, 2074, 3098, 4122, 5146, 6170, 7194,
    8218, 1051, 1052, 1053, 2077, 1054, 1055, 1056, 2080, 1057, 1058, 1059, 1060, 1061, 1062, 1063, 2087,
    1064, 1065, 1066, 1067, 1068, 2092, 1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079,
    1080, 1081, 1082, 1083, 2107, 3131, 4155, 5179, 6203, 7227, 8251, 9275, 1084, 2108, 1085, 1086, 2110,
    1087, 1088, 1089, 1090, 1091, 2115, 1092, 1093, 2117, 1094, 2118, 1095, 1096, 1097, 1098, 1099, 1100,
    1101, 1102, 1103, 1104, 2128, 1105, 2129, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 2137, 1114,
    1115, 1116, 1117, 1118, 1119, 2143, 1120, 2144, 1121, 2145, 1122, 1123, 1124, 1125, 1126, 1127, 1128,
    1129, 1130, 1131, 2155, 3179, 1132, 1136, 1137, 1138, 1139, 2163, 1140, 1141, 1143, 1144, 1145, 1153,
    1142, 1146, 1148};

struct CodePageRow {
    uint16_t codePage;
    const uint16_t* ids;
    int count;
};

bool Contains(const uint16_t* ids, int count, int id) {
    for (int i = 0; i < count; ++i)
        if (ids[i] == uint16_t(id)) return true;
    return false;
}

const uint16_t k874[] = {1054};
const uint16_t k932[] = {1041};
const uint16_t k936[] = {2052, 4100};
const uint16_t k949[] = {1042};
const uint16_t k950[] = {1028, 3076, 5124};
const uint16_t k1250[] = {1029, 1038, 1045, 1048, 1050, 1051, 1052, 1060, 1068, 1091, 2072, 2074, 4122, 5146, 6170};
const uint16_t k1251[] = {1026, 1049, 1058, 1059, 1067, 1071, 1087, 1088,
                          1092, 1104, 2073, 2092, 2115, 3098, 7194, 8218};
const uint16_t k1252[] = {
    1027,  1030,  1031,  1033,  1034,  1035,  1036,  1039,  1040,  1043,  1044,  1046,  1053,  1057,
    1069,  1078,  1080,  1086,  1089,  2055,  2057,  2058,  2060,  2064,  2067,  2068,  2070,  2077,
    2110,  3079,  3081,  3082,  3084,  4103,  4105,  4106,  4108,  5127,  5129,  5130,  5132,  6153,
    6154,  6156,  7177,  7178,  7180,  8201,  8202,  8204,  9225,  9226,  9228,  10249, 10250, 10252,
    11273, 11274, 11276, 12297, 12298, 12300, 13321, 13322, 13324, 14345, 14346, 14348, 15370, 15372,
    16394, 17417, 17418, 18442, 19466, 20490, 29703, 30727};
const uint16_t k1253[] = {1032};
const uint16_t k1254[] = {1055};
const uint16_t k1255[] = {1037};
const uint16_t k1256[] = {1025, 1056, 1065, 2049, 2080, 2137, 3073, 4097, 5121, 6145,
                          7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337, 15361, 16385};
const uint16_t k1257[] = {1061, 1062, 1063, 2087};
const uint16_t k1258[] = {1066};
const uint16_t k1361[] = {2066};
#define N(a) int(sizeof(a) / sizeof(a[0]))
const CodePageRow kCodePages[] = {
    {874, k874, N(k874)},     {932, k932, N(k932)},     {936, k936, N(k936)},     {949, k949, N(k949)},
    {950, k950, N(k950)},     {1250, k1250, N(k1250)},  {1251, k1251, N(k1251)},  {1252, k1252, N(k1252)},
    {1253, k1253, N(k1253)},  {1254, k1254, N(k1254)},  {1255, k1255, N(k1255)},  {1256, k1256, N(k1256)},
    {1257, k1257, N(k1257)},  {1258, k1258, N(k1258)},  {1361, k1361, N(k1361)}};

struct BaseRow {
    uint16_t base;
    const uint16_t* ids;
    int count;
};
const uint16_t kSelfBase[] = {0,    1024, 1026, 1030, 29703, 1031, 30727, 2055, 2057, 1033, 1061, 1035, 1036,
                              3084, 1032, 1040, 2064, 1050, 1062,  1063, 1043,  1044, 1045, 2070, 1046, 1048,
                              1049, 1053, 3098, 1051, 1060, 2058,  3082, 1029,  1055, 1058, 1038};
const uint16_t kTo2055[] = {3079, 4103, 5127};
const uint16_t kTo2057[] = {3081, 5129, 6153, 7177, 10249, 11273, 12297, 13321, 14345, 15369, 16393, 17417};
const uint16_t kTo1033[] = {4105, 8201, 9225};
const uint16_t kTo1036[] = {2060, 4108, 5132, 6156, 7180, 8204, 9228, 10252, 11276, 12300, 13324, 14348, 15372};
const uint16_t kTo1063[] = {2087};
const uint16_t kTo1043[] = {2067};
const uint16_t kTo1044[] = {2068};
const uint16_t kTo1048[] = {2072};
const uint16_t kTo1049[] = {2073};
const uint16_t kTo1053[] = {2077};
const uint16_t kTo1050[] = {2074, 4122, 6170};
const uint16_t kTo1024[] = {5146};
const uint16_t kTo3082[] = {1034};
const uint16_t kTo2058[] = {4106,  5130,  6154,  7178,  8202,  9226,  10250, 11274, 12298,
                            13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490};
const uint16_t kTo3098[] = {7194};
const BaseRow kBases[] = {{2055, kTo2055, N(kTo2055)}, {2057, kTo2057, N(kTo2057)}, {1033, kTo1033, N(kTo1033)},
                          {1036, kTo1036, N(kTo1036)}, {1063, kTo1063, N(kTo1063)}, {1043, kTo1043, N(kTo1043)},
                          {1044, kTo1044, N(kTo1044)}, {1048, kTo1048, N(kTo1048)}, {1049, kTo1049, N(kTo1049)},
                          {1053, kTo1053, N(kTo1053)}, {1050, kTo1050, N(kTo1050)}, {1024, kTo1024, N(kTo1024)},
                          {3082, kTo3082, N(kTo3082)}, {2058, kTo2058, N(kTo2058)}, {3098, kTo3098, N(kTo3098)}};

const uint16_t kEastAsian[] = {1028, 1041, 1042, 1144, 2052, 2066, 3076, 4100, 5124};
const uint16_t kComplex[] = {1025,  1037,  1054,  1056,  1065,  1072,  1081,  1085,  1093,  1094,  1095,
                             1096,  1097,  1098,  1099,  1100,  1101,  1102,  1103,  1105,  1107,  1108,
                             1109,  1111,  1112,  1113,  1114,  1119,  1120,  1121,  1123,  1125,  2049,
                             2080,  2117,  2118,  2129,  2137,  2144,  2145,  3073,  4097,  5121,  6145,
                             7169,  8193,  9217,  10241, 11265, 12289, 13313, 14337, 15361, 16385};
const uint16_t kRightToLeft[] = {1025, 1037, 1056, 1065,  1114,  1125,  2049,  2080,  2118,  3073,  4097, 5121,
                                 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337, 15361, 16385};

// Language-dependent pictures: per asked id, the id for the default column
// and for each listed interface language.
const uint16_t kPictureLanguages[10] = {0, 1031, 3082, 1046, 1049, 1036, 1038, 1055, 1041, 2052};
const uint16_t kPictureMap[][11] = {
    {6272, 6273, 6274, 6274, 6273, 6274, 6273, 6275, 6273, 6273, 6273},
    {6276, 6278, 6277, 6279, 6279, 6281, 6280, 6277, 6294, 6278, 6278},
    {6282, 6283, 6283, 6284, 6284, 6285, 6284, 6286, 6286, 6283, 6283},
    {10007, 10016, 10022, 10025, 10025, 10028, 10019, 10022, 10651, 10016, 10016},
    {10009, 10018, 10024, 10027, 10027, 10030, 10021, 10024, 10653, 10018, 10018},
    {10010, 10031, 10034, 10034, 10031, 10034, 10031, 10617, 10031, 10031, 10031},
    {10012, 10033, 10036, 10036, 10033, 10036, 10033, 10619, 10033, 10033, 10033},
    {10013, 10040, 10040, 10043, 10043, 10046, 10043, 10620, 10620, 10040, 10040},
    {10015, 10042, 10042, 10045, 10045, 10048, 10045, 10622, 10622, 10042, 10042},
    {10049, 10049, 10049, 10623, 10623, 10626, 10623, 10629, 10629, 10049, 10049},
    {10051, 10051, 10051, 10625, 10625, 10628, 10625, 10631, 10631, 10051, 10051},
    {10052, 10052, 10052, 10054, 10054, 10055, 10053, 10635, 10634, 10636, 10056},
    {10093, 10093, 10096, 10102, 10102, 10105, 10108, 10640, 10637, 10643, 10646}};
}  // namespace

int FindLanguageIdIndex(int languageId) {
    for (int i = 0; i < kLanguageIdCount; ++i)
        if (kLanguageIds[i] == uint16_t(languageId) && languageId >= 0 && languageId < 65536) return i;
    return -32768;
}

int GetLanguageIndex(int languageId) {
    int index = FindLanguageIdIndex(languageId);
    return index < 0 ? 0 : index;
}

int GetLanguageIdAt(int position) {
    return position >= 0 && position < kLanguageIdCount ? kLanguageIds[position] : 0;
}

int GetCodePageOfLanguage(int languageId) {
    for (const CodePageRow& row : kCodePages)
        if (Contains(row.ids, row.count, languageId & 0xFFFF)) return row.codePage;
    return 0;
}

int GetBaseLanguageId(int languageId) {
    if (Contains(kSelfBase, N(kSelfBase), languageId & 0xFFFF)) return languageId & 0xFFFF;
    for (const BaseRow& row : kBases)
        if (Contains(row.ids, row.count, languageId & 0xFFFF)) return row.base;
    return 1024;
}

int IsEastAsianLanguage(int languageId) { return Contains(kEastAsian, N(kEastAsian), languageId & 0xFFFF); }
int IsComplexScriptLanguage(int languageId) { return Contains(kComplex, N(kComplex), languageId & 0xFFFF); }
int IsRightToLeftLanguage(int languageId) { return Contains(kRightToLeft, N(kRightToLeft), languageId & 0xFFFF); }

int GetLocalePrefixLanguage(const wchar_t* text) {
    static const struct {
        const wchar_t* prefix;
        int id;
    } kPrefixes[] = {{L"de_", 1031}, {L"en_UK", 2057}, {L"en_", 1033}, {L"es_", 3082},
                     {L"pt_", 2070}, {L"hu_", 1038},   {L"ru_", 1049}, {L"no_", 1044},
                     {L"af_", 1078}, {L"tr_", 1055},   {L"he_", 1037}};
    if (text)
        for (const auto& p : kPrefixes)
            if (wcsncmp(text, p.prefix, wcslen(p.prefix)) == 0) return p.id;
    return 1024;
}

int GetEnglishFallbackLanguage(int languageId) { return languageId == 1033 ? 2057 : 1033; }

int MapLanguagePictureId(int pictureId) {
    int column = 1;  // the default column
    for (int c = 1; c < 10; ++c)
        if (kPictureLanguages[c] == App().interfaceLanguage) column = c + 1;
    for (const auto& row : kPictureMap)
        if (row[0] == pictureId) return row[column];
    return pictureId;
}

int ConvertByteCharsToUnicode(int codePage, wchar_t* text) {
    int n = 0;
    for (; text[n]; ++n) {
        char byte = char(text[n] & 0xFF);
        wchar_t wide = 0;
        if (MultiByteToWideChar(UINT(codePage), 0, &byte, 1, &wide, 1) == 1) text[n] = wide;
    }
    return n;
}

void* GetCurrentKeyboardLayout() { return GetKeyboardLayout(0); }

void BeforeTypingHook() {}
