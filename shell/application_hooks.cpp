/*
 * Fills the hook tables through which the service, view and tool layers reach menus, dialogs,
 * document loading and drawing code without naming it. InstallApplicationHooks does this in one
 * pass, partly by calling installers and partly by assigning single entries. It reports no
 * failure, and a hook can be relied on only after its line here has run.
 */
#include "shell/application_hooks.h"

#include "controls/button_images.h"
#include "dialogs/message_box.h"
#include "drawing/drawing_model_install.h"
#include "dialogs/graphics/colour_list.h"
#include "graphics/primitives.h"
#include "dialogs/layout/file_prompt_dialog.h"
#include "dialogs/nativefmt/password_dialog.h"
#include "nativefmt/document_protection.h"
#include "officedrawing/shape_objects.h"
#include "ole/document_ole.h"
#include "ole/fax_sending.h"
#include "shell/builtin_readers.h"
#include "shell/dde_server.h"
#include "shell/document_open.h"
#include "shell/document_activation.h"
#include "shell/document_load.h"
#include "shell/frame_window.h"
#include "shell/menu_state.h"
#include "shell/drawing_host_registration.h"
#include "controls/frame_strips.h"
#include "shell/menus.h"
#include "shell/open_dialog.h"
#include "shell/options_sheet.h"
#include "shell/zoom_dialog.h"
#include "services/application_record.h"
#include "services/service_hooks.h"
#include "shell/view_options.h"
#include "shell/window_framework_install.h"
#include "tools/search_walk.h"
#include "tools/tool_hooks.h"
#include "view/section_layout_dialog.h"
#include "docmodel/editing_view.h"
#include "view/view_record.h"
#include "view/view_shell_hooks.h"
#include "view/view_tool_hooks.h"
#include "view/view_notifications_install.h"
#include "view/view_refresh.h"

void InstallApplicationHooks() {
    InstallServiceHooks();
    InstallBuiltInReaders();
    InstallWindowFrameworkHooks();
    // Set after InstallServiceHooks, so this entry and the other service entries below win over
    // anything that call puts in the same places.
    GetServiceHooks().setStripItemText = SetItemTextOnStrips;
    InstallStripColourHooks();
    // The lambda reads the instance when a menu is loaded, not when the hook is installed.
    GetServiceHooks().loadMenu = [](int menuId) { return LoadMenuResource(App().instance, menuId); };
    GetServiceHooks().viewOptions = GlobalViewOptions;
    GetServiceHooks().setViewOptions = SetGlobalViewOptions;
    GetServiceHooks().saveViewOptions = SaveViewOptions;
    InstallMessageBoxHooks();
    InstallSearchHooks();
    InstallViewToolHooks();
    ViewToolHooks& tools = GetViewToolHooks();
    // The frame window is looked up on each call, so it need not exist yet while the hooks are
    // installed.
    tools.openFiles = [](Document* doc, View* view) { OpenFilesCommand(App().frameWindow, doc, view); };
    tools.editInWordProcessor = EditInWordProcessor;
    tools.runOptionsDialog = RunOptionsDialog;
    tools.openRecentFileOfCommand = OpenRecentFileOfCommand;
    tools.runZoomDialog = [](View* view) { return RunZoomDialog(view); };
    ViewShellHooks& shell = GetViewShellHooks();
    shell.activateDocumentMenus = ActivateDocumentMenus;
    shell.buildDocumentKeyTable = BuildDocumentKeyTable;
    shell.setFrameMenu = SetFrameMenu;
    shell.initViewMenuPopup = InitViewMenuPopup;
    shell.updateMenuState = UpdateMenuStateAll;
    shell.addDocumentToRecentFiles = AddDocumentToRecentFiles;
    shell.findDocumentByPath = FindDocumentByPath;
    shell.openDocumentWindow = [](const wchar_t* path) { return OpenDocumentWindow(path); };
    // LoadDocument is overloaded; this wrapper picks the form with three arguments and the next
    // one the form with seven, which also takes the view.
    shell.loadDocument = [](Document* doc, const wchar_t* path, int type) { return LoadDocument(doc, path, type); };
    shell.loadDocumentIntoView = [](Document* doc, View* view, const wchar_t* path, int type, int asNew, int setTitle,
                                    int noReuseCheck) {
        return LoadDocument(doc, view, path, type, asNew, setTitle, noReuseCheck);
    };
    shell.trackPopupMenu = TrackPopupMenuTimed;
    shell.isPopupMenuActive = IsPopupMenuActive;
    shell.destroyMenu = DestroyOwnMenu;
    InstallViewNotifications();
    InstallLayoutViewHooks();
    InstallSectionPageSetup();
    // The functions are matched to their entries by position alone, here and in the fax client
    // below, so their order must follow the structure's fields.
    SetButtonImageHooks({DrawButtonImage, LookUpCachedIcon, FindButtonImageNumber});
    RegisterDrawingHost();
    InstallDrawingModelHooks();
    SetFaxDdeClient({DdeInstanceId, DdeConnectWithRetry, DdeDisconnectConversation, DdeTransaction});
    InstallOleObjectHooks();
    // The prompt receives two strings but shows only the second, the name.
    SetMissingPicturePrompt([](HWND owner, const wchar_t*, const wchar_t* name) { return ShowYesNoPrompt(owner, name); });
    SetPasswordPrompt(RunPasswordDialogPrompt);
    SetEditingAccessRequest(AskForFullAccess);
}
