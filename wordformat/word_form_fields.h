// Form-field data of Word documents: the settings of a text, check-box or
// drop-down field (FFDATA) and the entries of a drop-down list, in the
// Word 97 form (UTF-16 strings) and the Word 6/95 form (8-bit strings).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kFormFieldStrings = 7;  // name, default text, format, help, status, entry macro, exit macro

constexpr uint16_t kFormFieldExactSize = 0x0400;  // a check box's size is hps, not its text's

struct FormFieldData {
    uint16_t flags = 0;  // iType 0-1, iRes 2-6, fOwnHelp 7, fOwnStat 8, fProt 9, fSize 10, iTypeTxt 11-13, fRecalc 14, fHasListBox 15
    uint16_t cch = 0, hps = 0, wDef = 0;
    bool fResUndefined = false;
    bool present[kFormFieldStrings] = {};
    std::wstring strings[kFormFieldStrings];
    int Type() const { return flags & 3; }
    int Result() const { return (flags >> 2) & 31; }
};

struct DropDownList {
    std::vector<std::wstring> entries;
    std::vector<uint16_t> offsets;  // Word 6/95 form
    uint16_t sizeLess10 = 0;
    uint32_t countWord = 0;
    uint16_t offsetsAt = 10;
};

void ResetFormFieldData(FormFieldData* ffd);
// Bytes used; 0 without a record or bytes, or when they end inside the record.
uint32_t UnpackFormFieldData(FormFieldData* ffd, const uint8_t* bytes, uint32_t available);
void FreeFormFieldData(FormFieldData* ffd);
int PackFormFieldData97(const FormFieldData* ffd, uint8_t* buffer, uint32_t capacity, uint32_t* size);
int PackFormFieldData6(const FormFieldData* ffd, uint8_t* buffer, uint32_t capacity, uint32_t* size);

void ResetDropDownList(DropDownList* list);
uint32_t UnpackDropDownList(DropDownList* list, const uint8_t* bytes, uint32_t available);
void FreeDropDownList(DropDownList* list);
int AddDropDownEntry(DropDownList* list, const wchar_t* text);
uint32_t GetDropDownListSize(DropDownList* list, int version);
int PackDropDownList97(DropDownList* list, uint8_t* buffer, uint32_t capacity, uint32_t* size);
int PackDropDownList6(DropDownList* list, uint8_t* buffer, uint32_t capacity, uint32_t* size);
