// Life of a Document record: creating, resetting to the empty default
// document, clearing and freeing.
#pragma once
#include <cstdint>

struct Document;

struct DefaultPageRecord {
    int16_t zero[2];
    int16_t width;
    int16_t height;
    int16_t margins[4];
    int32_t tabDistance;
};

Document* NewDocument(const DefaultPageRecord* page, int flag);
int ResetDocument(Document* doc, const DefaultPageRecord* page, int flag = 0);
void ClearDocument(Document* doc);
void FreeDocument(Document* doc);
