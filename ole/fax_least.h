// The least of the fax services that printing asks for until the fax
// program's support exists: no printer is a fax printer.
#pragma once

// 1 when the printer's driver is a known fax driver.
int IsFaxPrinter(const wchar_t* printerName);
