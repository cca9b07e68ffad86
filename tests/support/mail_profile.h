// The Windows profile's [Mail] MAPI value, which tells programs that a mail
// system is there: set to 1 for a test, as a user's profile with mail
// says it, and put back as it was afterwards, so that scenarios sharing a
// Wine prefix find the profile as it stood.
#pragma once
#include <windows.h>

#include <cwchar>
#include <string>

class MailProfileSaysMapi {
public:
    MailProfileSaysMapi() {
        wchar_t was[16] = L"";
        GetProfileStringW(L"Mail", L"MAPI", L"-", was, 16);
        absent_ = std::wcscmp(was, L"-") == 0;
        previous_ = was;
        WriteProfileStringW(L"Mail", L"MAPI", L"1");
    }
    ~MailProfileSaysMapi() { WriteProfileStringW(L"Mail", L"MAPI", absent_ ? nullptr : previous_.c_str()); }
    MailProfileSaysMapi(const MailProfileSaysMapi&) = delete;
    MailProfileSaysMapi& operator=(const MailProfileSaysMapi&) = delete;

private:
    bool absent_ = true;
    std::wstring previous_;
};
