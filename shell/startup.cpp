#include "shell/startup.h"
#include "shell/wiring_check.h"

#include <ole2.h>
#include <shellapi.h>

#include <cwchar>
#include <cwctype>
#include <string>

#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/control_painters.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "view/rich_text_control.h"
#include "controls/strip_window.h"
#include "controls/tool_user_buttons.h"
#include "controls/dialog_fonts.h"
#include "controls/dialog_record.h"
#include "dialogs/file_dialog.h"
#include "dialogs/quick_path.h"
#include "graphics/bitmaps.h"
#include "graphics/colours.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/printer_devices.h"
#include "pictures/foreign_filters.h"
#include "pictures/picture_packing.h"
#include "pictures/linked_pictures.h"
#include "drawing/render/render_caches.h"
#include "shell/application_hooks.h"
#include "services/alpha_blend.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "shell/command_line.h"
#include "shell/dde_server.h"
#include "services/debug_log.h"
#include "shell/default_page.h"
#include "shell/about_splash.h"
#include "controls/frame_strips.h"
#include "controls/tool_tip.h"
#include "shell/document_load_ahead.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "services/help_context.h"
#include "controls/key_table.h"
#include "services/language_file.h"
#include "services/language_table.h"
#include "services/locale_defaults.h"
#include "shell/message_loop.h"
#include "graphics/painting_resources.h"
#include "graphics/pattern_tables.h"
#include "shell/document_module_exit.h"
#include "shell/printer_notice.h"
#include "services/program_folders.h"
#include "shell/recent_files.h"
#include "services/settings.h"
#include "docmodel/undo_list.h"
#include "services/shell_text.h"
#include "base/files_by_name.h"
#include "shell/shortcut_sets.h"
#include "shell/system_report.h"
#include "shell/version_texts.h"
#include "shell/view_options.h"
#include "shell/menus.h"
#include "controls/window_services.h"
#include "ole/ole_app_state.h"
#include "ole/other_programs.h"
#include "ole/registry_text.h"
#include "docmodel/editing_view.h"
#include "view/view_strip_states.h"
#include "view/view_windows.h"

namespace {

constexpr wchar_t kProfileSection[] = L"Dravinel";
wchar_t gFrameTitle[261] = L"Quillora Viewer";
bool gCommandLineGiven = false;
// Program pictures of documents and templates (image numbers).
uintptr_t gDocumentIcon = 0, gTemplateIcon = 0;

void LogStage(const wchar_t* stage) { LogPrintf(1, L"comInit: %s", stage); }

SettingName ProgramSection() { return SettingId(1012); }

// A message no window of the program is sent: a look for it finds none.
constexpr UINT kMessageNobodySends = WM_APP + 0x3FF0;

// The saved normal rectangle and maximised state; the show command used.
int PlaceFrame(HWND frame) {
    wchar_t text[64];
    GetSettingString(ProgramSection(), SettingId(18327), SettingName(L"0,0,0,0"), text, 64);
    int left = 0, top = 0, right = 0, bottom = 0;
    swscanf(text, L"%d,%d,%d,%d", &left, &top, &right, &bottom);
    const int show = GetSettingInt(ProgramSection(), SettingId(18324), 1) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    SetFrameFirstShow(true);
    WINDOWPLACEMENT wp = {sizeof wp};
    if ((left || top || right || bottom) && left < GetSystemMetrics(SM_CXSCREEN) &&
        top < GetSystemMetrics(SM_CYSCREEN)) {
        wp.rcNormalPosition = {left, top, right, bottom};
    } else {
        // A first start: the place the frame was made at is its normal one,
        // given as a later start gives the saved one. Maximised without it, a
        // system that leaves maximising to a window manager that is not there
        // keeps the frame's surface at that place's size while the frame lays
        // itself out for the whole screen.
        GetWindowPlacement(frame, &wp);
    }
    wp.flags = 0;
    wp.showCmd = UINT(show);
    wp.ptMaxPosition = {-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
    SetWindowPlacement(frame, &wp);
    ShowWindow(frame, show);
    SetFrameFirstShow(false);
    ShowWindow(App().mdiClientWindow, SW_HIDE);
    return show;
}

// One document window made maximised is already where it belongs; tiling
// would restore it only for it to be maximised again, laying its page out
// at both sizes. Only the place of the next new window is taken then.
void PlaceStartDocumentWindows(int show) {
    ApplicationRecord& app = App();
    HWND only = app.mdiClientWindow ? GetWindow(app.mdiClientWindow, GW_CHILD) : nullptr;
    if (show == SW_SHOWMAXIMIZED && only && !GetWindow(only, GW_HWNDNEXT) && IsZoomed(only)) {
        RECT& next = app.nextDocumentRect;
        GetClientRect(app.mdiClientWindow, &next);
        const int step = GetSystemMetrics(SM_CYCAPTION) + 2;
        next.left += step;
        next.top += step;
        return;
    }
    PlaceActiveDocumentWindow(&app.nextDocumentRect, false, show);
}

void StartDdeService() {
    LogStage(L"DDE");
    StartDdeServer();
}

void ShowStartMessage(const wchar_t* format, const wchar_t* path) {
    wchar_t text[600];
    swprintf(text, 600, format, path);
    MessageBoxW(GetFocus(), text, L"Quillora Viewer", MB_OK);
}

}  // namespace

int DebugLevelOfCommandLine(const wchar_t* commandLine, int current) {
    if (!commandLine) return current;
    const wchar_t* p = commandLine;
    while (*p && iswspace(*p)) ++p;
    if ((*p != L'/' && *p != L'-') || _wcsnicmp(p + 1, L"debug", 5) != 0) return current;
    const wchar_t digit = p[6];
    return digit >= L'1' && digit <= L'9' ? digit - L'0' : 1;
}

int MaximisedSettingOfPlacement(const WINDOWPLACEMENT& placement) {
    if (placement.showCmd == SW_SHOWMAXIMIZED) return 1;
    if (placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE)
        return (placement.flags & WPF_RESTORETOMAXIMIZED) ? 1 : 0;
    return 0;
}

void SaveDocumentWindowsMaximised() {
    HWND active = ActiveDocumentWindow();
    const bool maximised = !active || IsZoomed(active);
    WriteSettingString(ProgramSection(), SettingId(18325), maximised ? nullptr : L"0");
}

int ActivateRunningInstance(const wchar_t* commandLine) {
    HWND frame = FindWindowW(kFrameClassName, nullptr);
    if (!frame) return 0;
    SetForegroundWindow(frame);
    ShowWindow(frame, IsZoomed(frame) ? SW_SHOWMAXIMIZED : SW_RESTORE);
    if (commandLine && commandLine[0]) {
        COPYDATASTRUCT data = {kHandOverTag, DWORD((wcslen(commandLine) + 1) * 2),
                               const_cast<wchar_t*>(commandLine)};
        SendMessageW(frame, WM_COPYDATA, 0, LPARAM(&data));
    }
    return 1;
}

int RegisterControlClasses() {
    HINSTANCE instance = App().instance;
    if (!RegisterButtonClass(instance) || !RegisterScrollBarClass(instance) || !RegisterStaticClass(instance) ||
        !RegisterEditClass(instance) || !RegisterListBoxClass(instance) || !RegisterComboBoxClasses(instance) ||
        !RegisterListHeaderClass() || !RegisterDialogClass(instance) || !RegisterRichTextControlClass(instance))
        return 0;
    LogStage(L"Icons");
    if (!LoadButtonImages()) return 0;
    LoadUserButtons();
    LogStage(L"Res");
    DetectUiTheme();
    return 1;
}

int RunWinMain(HINSTANCE instance, HINSTANCE previous, const wchar_t* commandLine, int showCommand) {
    InstallApplicationHooks();
    if (ActivateRunningInstance(commandLine)) return 0;
    OSVERSIONINFOW version = {sizeof version};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&version)) {
#pragma GCC diagnostic pop
        MessageBoxA(nullptr, "unicows.dll not found\n", "qlv", MB_ICONERROR);
        return -1;
    }
    wchar_t logPath[MAX_PATH];
    GetModuleFileNameW(nullptr, logPath, MAX_PATH);
    if (wchar_t* slash = wcsrchr(logPath, L'\\')) slash[1] = 0;
    wcsncat(logPath, L"qllog.txt", MAX_PATH - wcslen(logPath) - 1);
    SetLogPath(logPath);
    if (!CreateApplicationRecord(instance)) return 0;
    App().previousInstance = previous;
    // Pictures and colours on 8-bit screens draw through one palette.
    CreateProgramPalette();

    // "Dirty" stays behind when a start dies before its frame stands, so
    // the next start logs.
    int level = GetProfileIntW(kProfileSection, L"Dirty", 0);
    if (!level) level = GetProfileIntW(kProfileSection, L"Debug", 0);
    WriteProfileStringW(kProfileSection, L"Dirty", L"1");
    gCommandLineGiven = commandLine && commandLine[0];
    SetLogLevel(DebugLevelOfCommandLine(commandLine, level));

    SetModuleFileName(nullptr);
    // Without a choice of its own the program speaks the system's language.
    App().interfaceLanguage = GetProfileIntW(kProfileSection, L"LID", GetSystemInterfaceLanguage());
    ReadLanguageTable();
    if (!LoadLanguageResources(kBuildNumber, kBuildCheckTextId)) {
        wchar_t path[261];
        BuildLanguageResourcePath(App().interfaceLanguage, path);
        ShowStartMessage(L"File %ls not found or invalid\n", path);
        return 0;
    }
    InitDefaultFont();
    if (!CreateScratchBitmapDC()) return -1;
    App().wheelMessage = RegisterWindowMessageW(L"MSWHEEL_ROLLMSG");
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    App().wheelScrollLines = int(lines);
    const std::wstring portable = std::wstring(App().programFolder) + L"portable.txt";
    App().portableMode = GetFileAttributesW(portable.c_str()) != INVALID_FILE_ATTRIBUTES;
    LogPrintf(1, L"StartMain");
    return StartMain(instance, previous, commandLine, showCommand);
}

void ApplyInterfaceStyle() {
    DetectUiTheme();
    ReloadDialogFonts();
    // The stock objects take the new look's colours.
    FreeStockBrushes(1);
    InitStockObjects();
}

void ReadApplicationSettings() {
    ApplicationRecord& app = App();
    const SettingName section = ProgramSection();
    app.option18363 = GetSettingInt(section, SettingId(18363), 0);
    app.pictureMemoryLimit = GetSettingInt(section, SettingId(18383), 0x100000);
    app.wordExtensionDefault = GetSettingInt(section, SettingId(18384), 0);
    // Saved as "0" when off, so the choice has to be read back here.
    app.useSystemFileDialog = GetSettingInt(section, SettingId(18385), 1);
    wchar_t title[261];
    CopyWideText(title, gFrameTitle, 261);
    GetSettingString(section, SettingId(18326), gFrameTitle, title, 261);
    CopyWideText(gFrameTitle, title, 261);
}

void SaveAppSettings() {
    const ApplicationRecord& app = App();
    const SettingName section = ProgramSection();
    wchar_t number[16];
    // A key at its default is removed: the next start reads the default.
    auto put = [&](int key, const wchar_t* value) { WriteSettingString(section, SettingId(key), value); };
    auto decimal = [&](int value) {
        swprintf(number, 16, L"%d", value);
        return number;
    };
    put(18318, app.showToolTips ? nullptr : L"0");
    const int limit = GetNotifyTableCount();
    put(18320, limit == 99 ? nullptr : decimal(limit));
    put(18385, app.useSystemFileDialog ? nullptr : L"0");
    put(18384, app.wordExtensionDefault ? decimal(app.wordExtensionDefault) : nullptr);
    // The large-buttons choice of the options (bit 1), not the scale the
    // running program took at its start (bit 0).
    put(18372, (app.displayFlags & 2) ? L"1" : nullptr);
    put(18447, app.documentFontChoice ? decimal(app.documentFontChoice) : nullptr);
    put(18448, app.dialogFontChoice ? decimal(app.dialogFontChoice) : nullptr);
    put(18494, app.updateCheck ? nullptr : L"0");
    put(18496, app.option18496 ? nullptr : L"0");
}

int StartSettingsStage() {
    ApplicationRecord& app = App();
    InitUserName(app.userName);
    // Dates, numbers, units and the ANSI code page as the user's locale has them.
    LoadCountrySettings();
    app.dialogClassName = kDialogClassName;
    app.stripClassName = kStripClassName;
    app.childClassName = kViewInnerClass;
    // Settings live in the settings folder, never in whatever folder the
    // program was started from.
    CopyWideText(app.settingsFolder, GetProgramFolder(kFolderSettings), 261);
    const int made = CreateFolderPath(app.settingsFolder);
    InitSettingsFiles();
    return made;
}

int StartMain(HINSTANCE instance, HINSTANCE previous, const wchar_t* commandLine, int showCommand) {
    ApplicationRecord& app = App();
    app.instance = instance;
    LogStage(L"Ole2");
    if (!InitDocumentLinkSource(instance, kQlvLinkSourceClassId, kTextAppTitle)) return -1;

    StartSettingsStage();
    // The printer the documents are laid out on is asked for while the
    // windows are made.
    StartPrinterLookahead();
    WriteSystemReport(instance);
    StartMenus();
    app.documentFontChoice = GetSettingInt(ProgramSection(), SettingId(18447), 0);
    app.dialogFontChoice = GetSettingInt(ProgramSection(), SettingId(18448), 0);
    app.updateCheck = GetSettingInt(ProgramSection(), SettingId(18494), 1);
    app.option18496 = GetSettingInt(ProgramSection(), SettingId(18496), 1);
    LoadFileDialogChoice();

    LogStage(L"CmdLine");
    const std::vector<std::wstring> items = SplitCommandLineItems(commandLine);

    if (!previous && !RegisterFrameClass(instance)) return -1;
    // The language chosen in the options, when it is not the one loaded.
    const int language = GetSettingInt(ProgramSection(), SettingId(18393), app.interfaceLanguage);
    if (language != app.interfaceLanguage) {
        app.interfaceLanguage = language;
        CreateDialogFonts();
        FreeLanguageResources();
        LoadLanguageResources(kBuildNumber, kBuildCheckTextId);
    }
    GetLanguageString(TEXT_ID(1011), gFrameTitle, 261);
    ReadControlSettings();
    ReadApplicationSettings();
    InitPictureMemoryBudget(1);
    LoadPictureMemoryBudget();

    app.stripFocusLocked = GetSettingInt(ProgramSection(), SettingId(16803), 0);

    LogStage(L"Controls");
    if (!RegisterControlClasses()) return -1;
    LoadViewOptions();
    gDocumentIcon = LoadProgramIcon(nullptr, 6026, 1);
    gTemplateIcon = LoadProgramIcon(nullptr, 6027, 1);
    LogStage(L"Register");
    CacheWindowsVersion();

    LogStage(L"InitMenu");
    app.frameMenu = LoadMenuResource(instance, 900);
    app.documentMenu = LoadMenuResource(instance, 2000);
    app.windowMenu = nullptr;

    // What a document's read takes of the program (its colours, the page a
    // new document gets, the picture filters, the clipboard formats) is made
    // first: the document of the command line is then read on a thread of
    // its own while the windows are made.
    LogStage(L"Colors");
    if (!LoadBuiltInColours()) {
        ShutdownApplication();
        ExitApplication(0);
    }
    LogPrintf(1, L"wpInit: %s", L"Format");
    if (!InitDefaultPageRecord(nullptr) || !wpInit(instance)) {
        ShutdownApplication();
        ExitApplication(0);
    }
    LogStage(L"Import");
    BuildForeignFilterTable();
    StartReadAhead(items);

    LogStage(L"CreateMain");
    HWND frame = CreateWindowLogged(kFrameClassName, gFrameTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, app.frameMenu, instance, nullptr);
    if (!frame) {
        ShutdownApplication();
        ExitApplication(0);
    }
    app.frameWindow = frame;
    SetOleContainerFrame(frame);
    app.currentFrameMenu = app.frameMenu;
    SetMenuHelpBase(31200);

    LogStage(L"Menuhelp");
    SetSystemMenuHelp(frame, app.mdiClientWindow, GetSystemMenu(frame, FALSE), instance, 31100, 31119, 31100);

    LogStage(L"DragDrop");
    DragAcceptFiles(frame, TRUE);
    SetBusyCursor(frame, 0);
    // No title window for a program started hidden or minimised.
    if (showCommand != SW_HIDE && showCommand != SW_SHOWMINIMIZED && showCommand != SW_MINIMIZE &&
        showCommand != SW_SHOWMINNOACTIVE)
        ShowSplashWindow();
    InstallMessageHook(frame);
    SetHelpContext(100);

    LogStage(L"CtlStrips");
    CreateToolStrips(frame);

    LogStage(L"WindowSize");
    PlaceFrame(frame);

    LogStage(L"Treeview");
    LoadListBoxImages();
    LogStage(L"Brushes");
    CreateDocumentBrushes(instance);

    LogStage(L"appData");
    LogPrintf(1, L"wpInit: %s", L"Quickpath");
    LoadQuickPaths();
    LoadRecentFileCount();
    app.globalKeyTable = BuildCurrentShortcutTable();
    if (!app.globalKeyTable) {
        ShutdownApplication();
        ExitApplication(0);
    }
    LogPrintf(1, L"wpInit: %s", L"Printer");
    // The notice and the formatting devices ask the system of one printer:
    // once.
    KeepPrinterAnswers();
    ShowPrinterNotices(frame);
    // Documents are laid out on the configured printer.
    StartFormattingDevices();
    DropPrinterAnswers();
    SetActiveKeyTable(nullptr);

    // Announcing the service to every top-level window takes a while, so
    // the documents of the command line show first; a file printed from
    // it may go to the fax program, which is reached through the service.
    bool printsAtStart = false;
    for (const std::wstring& item : items) printsAtStart = printsAtStart || ParseCommandLineItem(item).print;
    if (printsAtStart) {
        // The fax program a file is printed to may start the program
        // through its verbs: written first.
        RegisterFileTypes(app.programFolder, app.programBaseName, 0);
        StartDdeService();
    }
    // The files of the command line open even when second starts queued
    // theirs meanwhile; only the empty document is left out then.
    LogPrintf(1, L"appCmdList Start");
    RunCommandLines(items, QueuedCommandLineCount() == 0, false);
    DropReadAhead();
    // Started without a document: nothing for most buttons to work on.
    if (!FirstView()) ShowNoDocumentStrips();
    LogPrintf(1, L"appCmdList End");
    SendMessageW(frame, kMessageRelayout, 0, 0);
    // The document window in front shows maximised when new windows are.
    PlaceStartDocumentWindows(GetSettingInt(ProgramSection(), SettingId(18325), 1) ? SW_SHOWMAXIMIZED : SW_SHOW);
    DestroySplashWindow();

    LogStage(L"ShowWindow");
    ShowWindow(app.mdiClientWindow, SW_SHOW);
    InvalidateRect(frame, nullptr, TRUE);
    UpdateWindow(frame);
    // A system that composes windows from what the program drew (Wine's)
    // puts it on the screen when the program next finds no message waiting.
    // A look for a message nobody sends shows page 1 now instead of after
    // the service below and the first messages.
    MSG none;
    PeekMessageW(&none, nullptr, kMessageNobodySends, kMessageNobodySends, PM_NOREMOVE);
    // The strips' tooltip, left until page 1 shows.
    GetToolTipWindow();
    // Ending the busy state repaints the status line at once: after page 1.
    SetBusyCursor(nullptr, 0);
    // The shell's verbs name this program; writing them, when they name
    // another copy, takes a few hundred requests that nothing before page 1
    // needs.
    if (!printsAtStart) RegisterFileTypes(app.programFolder, app.programBaseName, 0);
    // Other programs reach the service once the message loop runs.
    if (!printsAtStart) StartDdeService();
    // Asking every drive letter for its kind takes a while; only the file
    // dialogs need the answer.
    app.firstRemoteDrive = FindFirstNetworkDrive();
    app.startupComplete = 1;
    LogWiringCheck();
    SendMessageW(frame, WM_SETFOCUS, 0, 0);
    RunQueuedCommandLines();
    WriteProfileStringW(kProfileSection, L"Dirty", nullptr);
    SetIdleMessageTarget(GetWindow(app.mdiClientWindow, GW_CHILD) ? frame : nullptr);
    if (!gCommandLineGiven) PostMessageW(frame, WM_COMMAND, 5601, 0);

    LogStage(L"Dispatch");
    RunMessageLoop();
    ShutdownApplication();
    ExitApplication(0);
}

void ShutdownApplication() {
    ApplicationRecord& app = App();
    RemoveMessageHook();
    if (app.frameWindow && IsWindow(app.frameWindow)) {
        SaveDocumentWindowsMaximised();
        WINDOWPLACEMENT wp = {sizeof wp};
        if (GetWindowPlacement(app.frameWindow, &wp)) {
            wchar_t text[64];
            const RECT& r = wp.rcNormalPosition;
            swprintf(text, 64, L"%d,%d,%d,%d", int(r.left), int(r.top), int(r.right), int(r.bottom));
            WriteSettingString(ProgramSection(), SettingId(18327), text);
            WriteSettingInt(ProgramSection(), SettingId(18324), MaximisedSettingOfPlacement(wp));
        }
        WriteSettingString(ProgramSection(), SettingId(18494), app.updateCheck ? nullptr : L"0");
        DragAcceptFiles(app.frameWindow, FALSE);
        SaveToolStrips();
        LogPrintf(1, L"Shutdown: %s", L"DDE");
        StopDdeServer();
        // The frame destroys the menu it holds: its own, never the documents'.
        SetFrameMenu(nullptr, nullptr, 0);
    }
    LogPrintf(1, L"Shutdown: %s", L"Memory");
    if (app.frameWindow && IsWindow(app.frameWindow)) {
        app.shuttingDown = 1;
        DestroyWindow(app.frameWindow);
    }
    app.frameWindow = nullptr;
    app.mdiClientWindow = nullptr;
    DestroyOwnMenu(app.frameMenu);
    app.frameMenu = app.currentFrameMenu = nullptr;
    LogPrintf(1, L"Shutdown: %s", L"AppCleanup");
    ExitDocumentModule();
    FreeShortcutSets();
    FreePictureCache();
    FreeRegionCache();
    FreeForeignFilterTable();
    FreeBuiltInColours();
    FlushIniFiles();
    FreeListBoxImages();
    FreeListHeaderCursors();
    FreeUserButtons();
    LogPrintf(1, L"Shutdown: %s", L"CleanupDialog");
    FreeButtonImages();
    FreeLanguageResources();
    ReleaseAlphaBlend();
    FreeWorkBlocks();
    LogPrintf(1, L"Shutdown: %s", L"Complete");
    TerminateOle();
}

void ExitApplication(int code) {
    LogPrintf(1, L"Exit %d", code);
    DeleteProgramPalette();
    ExitProcess(UINT(code));
}
