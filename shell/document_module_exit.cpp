#include "shell/document_module_exit.h"

#include <initializer_list>

#include "shell/about_splash.h"
#include "shell/application_record.h"
#include "shell/key_table.h"
#include "shell/message_loop.h"
#include "shell/settings.h"
#include "shell/view_options.h"

void DeleteObsoleteSettings() {
    const SettingName program = SettingId(kProgramSectionId);
    for (const wchar_t* key : {L"OLE", L"CtrlStrip", L"StatusStrip"}) WriteSettingString(program, key, nullptr);
    for (const wchar_t* section : {L"Setup", L"Btnbar", L"SpellCheck", L"History"})
        WriteSettingString(section, nullptr, nullptr);
}

void ExitDocumentModule() {
    DeleteObsoleteSettings();
    WriteWin32Info();
    SaveViewOptions();
    ApplicationRecord& app = App();
    SetActiveKeyTable(nullptr);
    FreeKeyTable(app.globalKeyTable);
    app.globalKeyTable = app.activeKeyTable = nullptr;
}
