// EPS files: the header and bounding box, copies, and EPS pictures sent to
// the tests' PostScript printer, whose page ghostscript measures.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "graphics/device_context.h"
#include "pictures/eps_files.h"
#include "graphics/print_job.h"
#include "pictures/linked_pictures.h"
#include "tests/support/test_paths.h"

namespace {

// Builds a small EPS text. The comment lines are joined as they stand, so each must bring its own
// newline, or it would run into %%EndComments.
std::string Plain(const std::string& comments, const std::string& body = "newpath 0 0 moveto 200 100 lineto stroke\n") {
    return "%!PS-Adobe-3.0 EPSF-3.0\n" + comments + "%%EndComments\n" + body;
}

// Puts a 32-byte binary header before the PostScript: the magic, the offset 32 and the length of
// the text, with zeros for the absent previews. The seven words fill bytes 0 to 27, and 0xFF in
// bytes 28 and 29 stands for a checksum that is not used.
std::string WithDosHeader(const std::string& ps) {
    std::string out(32, '\0');
    const uint32_t words[7] = {kEpsMagic, 32, uint32_t(ps.size()), 0, 0, 0, 0};
    memcpy(&out[0], words, sizeof words);
    out[28] = out[29] = char(0xFF);
    return out + ps;
}

// The cases fix where a box counts. An "(atend)" entry is passed over for a later box in the same
// comments, giving 70, and the HiRes line is not taken instead. A box behind %%EndComments or
// behind a line that is no comment is not found, nor is one in an empty file.
TEST(EpsFiles, HeaderAndBoundingBox) {
    struct Case {
        std::string file;
        bool found;
        double urx;
    } cases[] = {
        {Plain("%%BoundingBox: 0 0 200 100\n"), true, 200},
        {WithDosHeader(Plain("%%BoundingBox: 10 20 300 400\n")), true, 300},
        {Plain("%%Title: box after comments\n%%Creator: the tests\n%%BoundingBox: 0 0 50 60\n"), true, 50},
        {Plain("%%BoundingBox: (atend)\n%%HiResBoundingBox: 0 0 1 1\n%%BoundingBox: 5 5 70 80\n"), true, 70},
        {"%!PS-Adobe-3.0 EPSF-3.0\nnewpath\n%%BoundingBox: 0 0 10 10\n", false, 0},
        {Plain("%%BoundingBox: (atend)\n") + "%%BoundingBox: 0 0 9 9\n", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        MemoryReader r(c.file.data(), int32_t(c.file.size()));
        EpsHeader h;
        EpsBoundingBox box = {};
        EXPECT_EQ(ReadEpsHeader(r, 0, &h, &box), c.found) << c.file;
        // The box is compared only when one was expected.
        if (c.found) {
            EXPECT_EQ(box.urx, c.urx) << c.file;
        }
    }
}

TEST(EpsFiles, APlainCopyGetsTheBinaryHeader) {
    const std::string plain = Plain("%%BoundingBox: 0 0 200 100\n");
    MemoryReader r(plain.data(), int32_t(plain.size()));
    MemoryWriter w;
    ASSERT_TRUE(CopyEpsFile(r, w));
    const uint8_t* data = nullptr;
    const int32_t n = w.GetData(&data, 0);
    // The copy grows by exactly the header, whose offset and length words then point at the
    // unchanged text.
    ASSERT_EQ(n, int32_t(plain.size() + 32));
    uint32_t words[3];
    memcpy(words, data, sizeof words);
    EXPECT_EQ(words[0], kEpsMagic);
    EXPECT_EQ(words[1], 32u);
    EXPECT_EQ(words[2], plain.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data) + 32, plain.size()), plain);
    // A file that already has the header is copied as it is.
    const std::string dos = WithDosHeader(plain);
    MemoryReader r2(dos.data(), int32_t(dos.size()));
    MemoryWriter w2;
    ASSERT_TRUE(CopyEpsFile(r2, w2));
    // An equal length shows that no second 32-byte header was put in front.
    EXPECT_EQ(w2.GetData(&data, 0), int32_t(dos.size()));
}

// A file that can't be opened reads as empty text, which lets InkBox poll for a file that does not
// exist yet.
std::string ReadAll(const std::wstring& path) {
    std::string out;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return out;
    char buffer[8192];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    fclose(f);
    return out;
}

// Gives "name,port" for the default printer, or an empty text when there is none or it can't be
// queried.
std::wstring DefaultPrinterText() {
    wchar_t name[256];
    DWORD size = 256;
    if (!GetDefaultPrinterW(name, &size)) return L"";
    HANDLE p = nullptr;
    if (!OpenPrinterW(name, &p, nullptr)) return L"";
    DWORD needed = 0;
    // The first call only reports the size needed. The second fills the block, and the port name
    // points into that block, so it is copied while the block lives.
    GetPrinterW(p, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    std::wstring text;
    if (GetPrinterW(p, 2, block.data(), needed, &needed))
        text = std::wstring(name) + L"," + reinterpret_cast<PRINTER_INFO_2W*>(block.data())->pPortName;
    ClosePrinter(p);
    return text;
}

// Ghostscript's ink box of the first page (points), or false.
bool InkBox(const std::wstring& ps, double box[4]) {
    // Wine's Z: drive shows the Unix root, so this looks for /usr/bin/gs. Without it there is
    // nothing to measure.
    if (GetFileAttributesW(L"Z:\\usr\\bin\\gs") == INVALID_FILE_ATTRIBUTES) return false;
    const std::wstring out = ps + L".bbox";
    // A result left by an earlier run would otherwise be taken for this one's by the polling
    // below.
    DeleteFileW(out.c_str());
    auto unix = [](const std::wstring& p) {
        // Drops the drive letter and colon: Z:\tmp\a.ps becomes /tmp/a.ps.
        std::wstring u = p.substr(2);
        for (wchar_t& c : u)
            if (c == L'\\') c = L'/';
        return u;
    };
    // The bbox device reports on the error stream, so a shell is needed to redirect it into the
    // file.
    std::wstring command = L"Z:\\bin\\sh -c \"/usr/bin/gs -q -dNOPAUSE -dBATCH -sDEVICE=bbox " + unix(ps) + L" 2> " +
                           unix(out) + L"\"";
    // CreateProcessW may write into its command line, so it gets a writable, terminated copy.
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The end is recognised by the file's content, not by the process handle: up to 300 looks, 100
    // ms apart, about 30 seconds.
    for (int tries = 0; tries < 300; ++tries) {
        Sleep(100);
        const std::string text = ReadAll(out);
        const size_t at = text.find("%%HiResBoundingBox:");
        // The line counts only once its newline is there, so a half-written box is not parsed.
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            return sscanf(text.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2],
                          &box[3]) == 4;
    }
    return false;
}

TEST(EpsFiles, SentToThePostScriptPrinterWherePlaced) {
    const std::wstring printer = DefaultPrinterText();
    if (printer.find(L"Test Printer,") != 0) GTEST_SKIP() << "the test prefix has no test printer";
    // The printer's port is a file path: the job's PostScript is deleted and read back there.
    const std::wstring port = printer.substr(printer.find(L',') + 1);
    // A filled box of the whole bounding box, and a body long enough for
    // three escapes.
    std::string body = "0 0 moveto 200 0 lineto 200 100 lineto 0 100 lineto closepath fill\n";
    while (body.size() < 70000) body += "% padding of the PostScript part, sent in 32000-byte pieces\n";
    // This marker is searched for in the output to show that the last piece arrived too.
    body += "% the last line\n";
    const std::string eps = WithDosHeader(Plain("%%BoundingBox: 0 0 200 100\n", body));
    // Turned pictures fill only their left half, so that the ink shows
    // which way they were turned.
    const std::string half = WithDosHeader(Plain(
        "%%BoundingBox: 0 0 200 100\n", "0 0 moveto 100 0 lineto 100 100 lineto 0 100 lineto closepath fill\n"));
    struct Case {
        const char* name;
        uint32_t turns;
        // Cropping leaves the expected box as it was, because what remains of the solid fill still
        // covers the whole placed rectangle.
        int32_t crop[4];
        double box[4];  // expected ink box, points from the lower left
    } cases[] = {
        // 400 by 200 logical units of 1/1200 inch at (1200, 1200): one inch
        // in from the paper's top left corner, 24 by 12 points.
        {"turn 0", 0, {0, 0, 0, 0}, {72, 792 - 72 - 12, 96, 792 - 72}},
        {"crop left half", 0, {5000, 0, 0, 0}, {72, 792 - 72 - 12, 96, 792 - 72}},
        // Turned pages: the box is where the turned device puts the
        // rectangle (worked out below from the device context).
        {"turn 1", 1, {0, 0, 0, 0}, {}},
        {"turn 2", 2, {0, 0, 0, 0}, {}},
        {"turn 3", 3, {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        DeleteFileW(port.c_str());
        PrintJob job = {};
        wcscpy(job.title, L"eps");
        job.unitsX = job.unitsY = 1200;
        job.copies = 1;
        job.portrait = 1;
        // At 1200 units per inch this is 8.5 by 11 inches; the 792 in the expected boxes is 11
        // inches in points.
        job.pageWidth = 10200;
        job.pageHeight = 13200;
        job.supportsCopyCount = 1;
        DeviceContext* dc = OpenPrintJob(nullptr, printer.c_str(), &job, nullptr);
        ASSERT_NE(dc, nullptr);
        ASSERT_TRUE(StartJobPage(dc));
        SetDCOrientation(dc, c.turns * 9000);
        double expected[4];
        memcpy(expected, c.box, sizeof expected);
        if (c.turns) {
            // The rectangle's corners on the paper, in points from its
            // lower left corner (the device starts at the printable area).
            int32_t corners[4] = {1200, 1200, 1600, 1400};
            // Maps the two points in place. A turn can swap which one is left or upper, hence the
            // minimums below.
            MapPointsToDevice(dc, corners, 2);
            // The turned device's origin moves the rectangle back onto the
            // paper, an inch in from its top left corner.
            ShiftDeviceOrigin(dc, 225 - std::min(corners[0], corners[2]), 225 - std::min(corners[1], corners[3]),
                              nullptr);
            // The inked left half: 200 of the 400 units across.
            corners[0] = 1200, corners[1] = 1200, corners[2] = 1400, corners[3] = 1400;
            // The logical corners are set afresh and mapped again, because the first mapping was
            // made with the old origin.
            MapPointsToDevice(dc, corners, 2);
            const POINT offset = GetPhysicalPageOffset();
            const double dpi = GetDCCaps(dc, LOGPIXELSX);
            // Device pixels become points from the paper's edge: (225 + 75) * 72 / 300 = 72.
            // PostScript counts y from the bottom, so y is taken from 792.
            const double x0 = (corners[0] + offset.x) * 72 / dpi, x1 = (corners[2] + offset.x) * 72 / dpi;
            const double y0 = 792 - (corners[1] + offset.y) * 72 / dpi, y1 = 792 - (corners[3] + offset.y) * 72 / dpi;
            // After a turn either corner may be the lower left, so the box is put in order for the
            // comparison.
            expected[0] = std::min(x0, x1);
            expected[2] = std::max(x0, x1);
            expected[1] = std::min(y0, y1);
            expected[3] = std::max(y0, y1);
        }
        LinkedPictureRecord pic = {};
        memcpy(pic.crop, c.crop, sizeof pic.crop);
        const std::string& picture = c.turns ? half : eps;
        MemoryReader r(picture.data(), int32_t(picture.size()));
        EXPECT_TRUE(SendEpsToPrinter(dc, r, &pic, 1200, 1200, 400, 200));
        ASSERT_TRUE(EndJobPage(dc));
        // The job is ended before the port file is read, so that the file is complete.
        ASSERT_TRUE(EndPrintJob(dc));
        const std::string ps = ReadAll(port);
        EXPECT_NE(ps.find("%%BeginDocument: Wine passthrough"), std::string::npos) << c.name;
        EXPECT_NE(ps.find("/b4_Inc_state save def"), std::string::npos) << c.name;
        // The half picture used for turned pages has no such last line.
        if (!c.turns) {
            EXPECT_NE(ps.find("% the last line"), std::string::npos) << c.name;
        }
        EXPECT_NE(ps.find("b4_Inc_state restore"), std::string::npos) << c.name;
        // Both cases without a turn use the same name, so the second replaces the first's copy.
        // InkBox removes the old result for the same reason.
        const std::wstring copy = BuildOutputPath((L"print_eps_turn" + std::to_wstring(c.turns) + L".ps").c_str());
        CopyFileW(port.c_str(), copy.c_str(), FALSE);
        double box[4];
        if (!InkBox(copy, box)) continue;  // ghostscript absent
        printf("%s: ink box %.1f %.1f %.1f %.1f (placed %.1f %.1f %.1f %.1f)\n", c.name, box[0], box[1], box[2], box[3],
               expected[0], expected[1], expected[2], expected[3]);
        // One point of tolerance absorbs rounding to device pixels.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], 1.0) << c.name << " " << i;
    }
}

}  // namespace
