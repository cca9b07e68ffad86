// Numbering definitions. So far the default definition of a new document.
#pragma once
#include <cstdint>

struct Document;

struct NumberingDef {
    int16_t type;  // 0 none
    int16_t labelAttributes;
    int16_t start;
    int16_t indent;
};

void InitDefaultNumberingDef(NumberingDef* def);
int AddNumberingDef(Document* doc, const NumberingDef* def);
