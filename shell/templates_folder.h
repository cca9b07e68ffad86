// Document templates: the template folder and the default template name
// kept in the settings, the description of native document files, the
// template list of the new-document dialog and a new document from the
// default template.
#pragma once
#include <windows.h>

struct ListItem;

// The new-document dialog (the template list 10, the description 11 and the
// set-as-default button 12).
constexpr int kNewDocumentDialog = 11622;
constexpr int kTemplateDescriptionCapacity = 257;

void LoadTemplateFolder(const wchar_t* programPath);
const wchar_t* TemplateFolder();  // with a trailing "\"
int SetTemplateFolder(const wchar_t* folder);
void GetDefaultTemplateName(wchar_t* out, int length);
int GetDefaultTemplateSubfolder(wchar_t* out, int length);
// 1 when the file opens for reading; the description (257 characters, may be
// null) is filled only for a native document file.
int ReadTemplateDescription(const wchar_t* path, wchar_t* description);
// The template the user chose last, and its description.
const wchar_t* ChosenTemplateDescription();
int FillTemplateList(HWND dialog, int listControl, ListItem* parent, const wchar_t* folder);
// Runs the new-document dialog; 1 with the chosen template's path.
int RunNewDocumentDialog(HWND owner, wchar_t* pathOut, int capacity);
