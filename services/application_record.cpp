#include "services/application_record.h"

#include <cstring>

#include "base/memory.h"
#include "services/settings.h"

namespace {
ApplicationRecord gFallbackRecord;
ApplicationRecord* gApplicationRecord = nullptr;
}  // namespace

ApplicationRecord& App() { return gApplicationRecord ? *gApplicationRecord : gFallbackRecord; }

ApplicationRecord* CreateApplicationRecord(HINSTANCE instance) {
    if (!gApplicationRecord) {
        gApplicationRecord = static_cast<ApplicationRecord*>(AllocMem(sizeof(ApplicationRecord)));
        if (!gApplicationRecord) return nullptr;
        std::memset(static_cast<void*>(gApplicationRecord), 0, sizeof(ApplicationRecord));
    }
    ApplicationRecord& app = *gApplicationRecord;
    app.instance = instance;
    app.platformId = 2;
    app.waitForMessages = 1;
    app.frameEnabled = 1;
    if (!app.recentFileCount) app.recentFileCount = 4;
    if (!app.workBlockA) app.workBlockA = AllocMem(kWorkBlockBytes);
    if (!app.workBlockB) app.workBlockB = AllocMem(kWorkBlockBytes);
    if (!app.workBlockA || !app.workBlockB) {
        FreeApplicationRecord();
        return nullptr;
    }
    std::memset(app.workBlockA, 0, kWorkBlockBytes);
    std::memset(app.workBlockB, 0, kWorkBlockBytes);
    return gApplicationRecord;
}

void FreeWorkBlocks() {
    ApplicationRecord& app = App();
    FreeMem(app.workBlockA);
    FreeMem(app.workBlockB);
    app.workBlockA = app.workBlockB = nullptr;
}

void FreeApplicationRecord() {
    if (!gApplicationRecord) return;
    FreeWorkBlocks();
    FreeMem(gApplicationRecord);
    gApplicationRecord = nullptr;
}

void ReadControlSettings() {
    ApplicationRecord& app = App();
    app.option18322 = GetSettingInt(SettingId(1012), SettingId(18322), 1);
    app.hotTracking = GetSettingInt(SettingId(1012), SettingId(18323), 1);
    app.showToolTips = GetSettingInt(SettingId(1012), SettingId(18318), 1);
    const int large = GetSettingInt(SettingId(1012), SettingId(18372), 0);
    app.displayFlags = large ? 3 : 0;
    app.iconScaleNumerator = large ? 3 : 1;
    app.iconScaleDenominator = large ? 2 : 1;
    ArrowCursor();
}

HCURSOR ArrowCursor() {
    ApplicationRecord& app = App();
    if (!app.arrowCursor) app.arrowCursor = LoadCursorW(nullptr, IDC_ARROW);
    return app.arrowCursor;
}
