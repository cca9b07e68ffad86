/*
 * Gathers the document's grid and snap fields into one options value and writes such a value back;
 * both functions must keep the same field pairing, or a value read and set again would land in
 * other fields.
 */
#include "docmodel/header_footer_options.h"

Document::HeaderFooterOptions GetHeaderFooterOptions(const Document* doc) {
    Document::HeaderFooterOptions o = {};
    o.words[0] = doc->gridHorizontal;
    o.words[1] = doc->gridVertical;
    o.words[2] = uint32_t(doc->snapToGrid);
    o.switchWord = uint16_t(doc->snapSecond);
    o.optionByte = doc->gridOption;
    o.distance = doc->gridValue;
    return o;
}

void SetHeaderFooterOptions(Document* doc, const Document::HeaderFooterOptions& o) {
    doc->gridHorizontal = o.words[0];
    doc->gridVertical = o.words[1];
    doc->snapToGrid = int32_t(o.words[2]);
    doc->snapSecond = int16_t(o.switchWord);
    doc->gridOption = o.optionByte;
    doc->gridValue = o.distance;
}
