// Editing options of the application's options record that the editing
// commands read; the options dialog sets them.
#pragma once

// Typographic quotes: 0 off, 1-4 a fixed style, 5 the style of the text's
// language.
int GetTypographicQuoteOption();
void SetTypographicQuoteOption(int option);

// The measurement option: non-zero shows indents in centimetres, else in
// inches.
int GetMeasurementOption();
void SetMeasurementOption(int option);
