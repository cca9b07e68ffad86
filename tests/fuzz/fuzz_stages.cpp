#include "tests/fuzz/fuzz_stages.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "base/compound_file.h"
#include "base/compound_property_set.h"
#include "base/compound_stream.h"
#include "base/file_layer.h"
#include "base/memory_stream.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "graphics/device_context.h"
#include "pictures/metafile.h"
#include "htmlodf/odf_zip.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "nativefmt/file_detect.h"
#include "pictures/image_codec.h"
#include "nativefmt/load_dispatch.h"
#include "ole/ole_app_state.h"
#include "wordimport/word_export.h"
#include "wordimport/word_export_document.h"
#include "wordimport/word_importer.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/native_writer.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"
#include "view/view_cursor.h"

namespace {

constexpr int32_t kMaxReadBytes = 64 << 20;

std::string RunDetection(const std::wstring& path) {
    FileObject* file = OpenFileForDetection(path.c_str());
    const int32_t type = file ? DetectFileType(file) : kDetectedOther;
    if (file) FileClose(file);
    return std::string("type ") + std::to_string(type) + ", " + FileContentClassName(ClassifyFileContent(path.c_str()));
}

// Our own compound reader: open, and read every stream of the tree.
std::string RunCompoundReader(const std::wstring& path) {
    std::vector<CompoundTreeItem> items;
    int result = ReadOwnTree(path, &items);
    return "open " + std::to_string(result) + ", " + std::to_string(items.size()) + " elements";
}

uint32_t ReadPropertySet(CompoundFile* file, const wchar_t* name) {
    uint32_t properties = 0;
    PropertySetStream* set = new PropertySetStream;
    set->SetFile(file);
    if (set->Open(name, L"/", 0)) {
        for (uint32_t i = 0; i < set->GetSectionCount(); ++i) {
            PropertySection* section = set->GetSectionAt(i);
            if (!section) continue;
            for (uint32_t k = 0; k < section->GetPropertyCount(); ++k) {
                PropertyValue* v = section->GetPropertyAt(k);
                if (!v) continue;
                std::vector<uint8_t> bytes(v->Bytes().size() + 2);
                v->GetBytes(bytes.data(), uint32_t(bytes.size() - 2));
                for (uint32_t e = 0; e < v->GetEntryCount() && e < 4096; ++e) v->GetEntryName(e);
                PropertyValue::Release(v);
                ++properties;
            }
        }
    }
    PropertySetStream::Release(set);
    return properties;
}

std::string RunPropertySets(const std::wstring& path) {
    CompoundFile* file = new CompoundFile;
    file->writable = 0;
    uint32_t properties = 0;
    const int result = file->Open(path.c_str(), -1);
    if (result == 0) {
        properties += ReadPropertySet(file, L"\x05SummaryInformation");
        properties += ReadPropertySet(file, L"\x05DocumentSummaryInformation");
    }
    CompoundFile::Release(file);
    return "open " + std::to_string(result) + ", " + std::to_string(properties) + " properties";
}

// The file layer's open, which may hand a compound file to the system's
// storage, and a read of everything it gives.
std::string RunFileLayer(const std::wstring& path) {
    FileObject* f = FileOpen(path.c_str(), L"rb");
    if (!f) return "not opened";
    std::vector<uint8_t> buffer(65536);
    int32_t total = 0;
    for (int32_t got; total < kMaxReadBytes && (got = FileRead(buffer.data(), 1, 65536, f)) > 0;) total += got;
    const int32_t kind = FileGetKind(f);
    FileClose(f);
    return std::string(kind == kFileKindStorageStream ? "content stream" : "plain file") + ", " +
           std::to_string(total) + " bytes";
}

void IgnoreLoadMessage(uint32_t, const wchar_t*) {}

// The readers need the shipped language file (the RTF reader's keyword
// list, the load messages); the build puts it one folder above the driver.
void UseShippedLanguageFile() {
    static bool done = false;
    if (done) return;
    done = true;
    std::wstring folder = TestProgramFolder();
    folder.pop_back();
    static LanguageFolderScope scope(folder.substr(0, folder.find_last_of(L'\\') + 1));
    LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId);
}

std::string RunLoadDispatch(const std::wstring& path) {
    UseShippedLanguageFile();
    SetLoadMessageHook(IgnoreLoadMessage);
    Document* doc = NewDocument(nullptr, 0);
    int32_t result = -1;
    if (doc) {
        wchar_t buffer[261] = {};
        wcsncpy(buffer, path.c_str(), 260);
        result = LoadDocumentByType(doc, buffer, kTypeNative, 1);
        FreeDocument(doc);
    }
    SetLoadMessageHook(nullptr);
    return result > 0 ? "loaded" : "refused";
}

// What the viewer does with a file it opens: the load dispatch, the
// layout to the last page, and every page painted as printed, here into a
// small memory bitmap (the page-dump tool's path at its lowest dpi).
bool gReportPhases = false;

std::string RenderAs(const std::wstring& path, int32_t type) {
    constexpr int kDpi = 24;
    // Processor time beside the clock's: on a busy machine the clock says
    // little about the work.
    auto cpuMs = [] {
        FILETIME created, exited, kernel, user;
        if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return uint64_t(0);
        auto ticks = [](const FILETIME& f) { return uint64_t(f.dwHighDateTime) << 32 | f.dwLowDateTime; };
        return (ticks(kernel) + ticks(user)) / 10000;
    };
    DWORD tick = GetTickCount();
    uint64_t cpu = cpuMs();
    std::string phases;
    auto phase = [&](const char* name) {
        const DWORD now = GetTickCount();
        const uint64_t cpuNow = cpuMs();
        phases += std::string(phases.empty() ? "" : ", ") + name + " " + std::to_string(now - tick) + " ms (cpu " +
                  std::to_string(cpuNow - cpu) + ")";
        tick = now;
        cpu = cpuNow;
    };
    UseShippedLanguageFile();
    SetLoadMessageHook(IgnoreLoadMessage);
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return "no document";
    wchar_t buffer[261] = {};
    wcsncpy(buffer, path.c_str(), 260);
    std::string result = "refused";
    if (LoadDocumentByType(doc, buffer, type, 0) > 0) {
        phase("load");
        RestartLayoutAtPage(doc, 0, 1);
        RelayoutToPage(doc, 0x7FFF, 1);
        phase("layout");
        if (doc->pageCount > doc->body.areaCount) doc->pageCount = doc->body.areaCount;
        int painted = 0;
        if (View* view = NewView(doc)) {
            view->windowless = 1;
            for (int page = 0; page < doc->pageCount; ++page) {
                const StoryArea& area = doc->body.areas[page];
                const int32_t w = std::max<int32_t>(1, int32_t(int64_t(area.width) * kDpi / 1200));
                const int32_t h = std::max<int32_t>(1, int32_t(int64_t(area.height) * kDpi / 1200));
                if (int64_t(w) * h > (16 << 20)) continue;
                DeviceContext* dc = CreateMemoryDeviceContext(nullptr, w, h);
                if (!dc) continue;
                SetLogicalScale(dc, 1200, 1200, nullptr);
                SetDeviceScale(dc, kDpi, kDpi, nullptr);
                SetDCTextAlign(dc, TA_BASELINE);
                SetDCBackColour(dc, COLORREF(-1));
                dc->kind = kDCPrinterLike;
                DrawPageForPrinting(view, dc, page, GetPageDrawFlags(view, dc, 0), 0);
                dc->kind = kDCMemory;
                ReleaseMemoryDeviceContext(dc);
                ++painted;
            }
            FreeView(view);
        }
        result = std::to_string(doc->pageCount) + " pages, " + std::to_string(painted) + " painted";
        phase("paint");
        if (gReportPhases) result += " (" + phases + ")";
    }
    FreeDocument(doc);
    SetLoadMessageHook(nullptr);
    return result;
}

std::string RunRender(const std::wstring& path) { return RenderAs(path, kTypeNative); }

// With OLE started as the program starts it, so that embedded objects are
// read into the document's container and drawn from their storages.
std::string RunWithOle(const std::wstring& path) {
    static const bool started = InitDocumentLinkSource(GetModuleHandleW(nullptr), kQlvLinkSourceClassId, kTextAppTitle) == 1;
    return RenderAs(path, kTypeNative) + (started ? "" : ", without OLE");
}
// The cases have no document's name: HTML pages and text packages are
// read by type, then laid out and painted like every other document.
std::string RunHtml(const std::wstring& path) { return RenderAs(path, kTypeHtml); }
std::string RunOpenDocument(const std::wstring& path) { return RenderAs(path, kTypeOpenDocument); }

// A damaged XML member packed as the package's content (or styles) and
// read as a text package.
std::string RunOpenDocumentXml(const std::wstring& path) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    // Cases are named by their run, not their seed: the root says which member it was.
    const std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 4096));
    const bool styles = head.find("document-styles") != std::string::npos;
    const std::wstring package = path + L".odt";
    std::vector<ZipMember> members = {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                      {styles ? "styles.xml" : "content.xml", std::string(bytes.begin(), bytes.end())}};
    if (styles) members.push_back({"content.xml", "<office:document-content><office:body><office:text><text:p>x"
                                                  "</text:p></office:text></office:body></office:document-content>"});
    if (!WriteZipPackage(package, members)) return "package not written";
    std::string result = RunOpenDocument(package);
    DeleteFileW(package.c_str());
    return result;
}

// Reading, playing at no turn and at a quarter turn, and rendering into a
// bitmap, as pictures in documents and on the clipboard are.
std::string RunMetafilePlayer(const std::wstring& path) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    if (bytes.size() < 22) return "too short";
    int played = 0;
    for (uint32_t angle : {0u, 9000u}) {
        GraphicsCanvas canvas(64, 64);
        MemoryReader reader(bytes.data(), int32_t(bytes.size()));
        MetafileLink link = {};
        link.background = RGB(255, 255, 255);
        played += DrawMetafileFile(canvas.dc(), reader, &link, 0, 0, 600, 600, angle) ? 1 : 0;
    }
    MemoryReader reader(bytes.data(), int32_t(bytes.size()));
    HMETAFILE hmf = nullptr;
    RECT rect = {0, 0, 48, 48}, bounds = {0, 0, 1000, 1000};
    HANDLE bitmap = ScaleMetafileIntoRect(&reader, 0, nullptr, &hmf, &rect, &bounds, false, 0);
    if (bitmap) DeleteObject(bitmap);
    if (hmf) DeleteMetaFile(hmf);
    return played == 2 ? "played, played turned" : played ? "played once" : "not played";
}

// A picture codec on the file and on the same bytes in memory, as the
// picture loader and the packed pictures of documents read them.
template <typename Codec>
std::string RunPictureCodec(const std::wstring& path) {
    std::string result;
    for (int memory = 0; memory < 2; ++memory) {
        std::vector<uint8_t> bytes = memory ? ReadWholeFile(path) : std::vector<uint8_t>();
        Codec codec;
        const int ok = memory ? codec.Read(bytes.data(), 0, uint32_t(bytes.size()), kCodecMemory)
                              : codec.Read(path.c_str(), 0, 0, 0);
        if (ok) {
            result += (memory ? ", memory " : "file ") + std::to_string(codec.picture.header.biWidth) + "x" +
                      std::to_string(codec.picture.header.biHeight);
        } else {
            result += memory ? ", memory refused" : "file refused";
        }
        ReleaseCodecPicture(&codec.picture);
    }
    return result;
}

}  // namespace

void ReportRenderPhases(bool on) { gReportPhases = on; }
std::string RenderDocumentAs(const std::wstring& path, int32_t type) { return RenderAs(path, type); }

bool WriteAsWord(const std::wstring& from, int32_t type, const std::wstring& to, int documentType) {
    UseShippedLanguageFile();
    SetLoadMessageHook(IgnoreLoadMessage);
    Document* doc = NewDocument(nullptr, 0);
    bool written = false;
    if (doc) {
        wchar_t buffer[261] = {};
        wcsncpy(buffer, from.c_str(), 260);
        WordImporter writer;
        written = LoadDocumentByType(doc, buffer, type, 0) > 0 &&
                  WriteWordDocumentFile(&writer, doc, to.c_str(), WordVersionForDocumentType(documentType)) == 1;
        FreeDocument(doc);
    }
    SetLoadMessageHook(nullptr);
    return written;
}

std::string RunOfficeDrawing(const std::wstring& path);  // fuzz_stage_officedrawing.cpp
std::string RunPicturesInDocuments(const std::wstring& path);  // fuzz_stage_pictures.cpp
std::string RunPicturesInWord(const std::wstring& path);
std::string RunProtectedWord(const std::wstring& path);

const std::vector<FuzzStage>& FuzzStages() {
    static const std::vector<FuzzStage> stages = {
        {"detect", "doc;doc95;doc-other;dot;ole;pwd;pwi;rtf;wmf;@native", RunDetection},
        {"compound", "doc;doc95;dot;ole", RunCompoundReader},
        {"propsets", "doc;dot;ole", RunPropertySets},
        {"filelayer", "@contents;@native;doc;dot;ole", RunFileLayer},
        {"load", "doc;doc95;dot;ole;pwd;pwi;rtf;@native", RunLoadDispatch},
        // The document stages: each case loaded, laid out to its end and
        // every page painted. RTF and Word documents each have a stage of
        // their own, so that the run counts them apart; "render" takes the
        // other document formats. Text packages are damaged as XML inside
        // the package (see MutateCase); "odfxml" packs a damaged member
        // alone.
        {"render", "pwd;pwi;txt;@native", RunRender},
        // The same formats counted apart, plain text with damages of its
        // encodings and lines (see MutateCase).
        {"text", "txt", RunRender},
        {"pocketword", "pwd;pwi", RunRender},
        {"native", "@native", RunRender},
        // The RTF and Word stages run with OLE started, as the program does,
        // so that the objects the files embed are loaded and drawn.
        {"rtf", "rtf", RunWithOle},
        {"word", "doc;doc95;dot", RunWithOle},
        {"word95", "doc95", RunWithOle},
        // Word files with only their pictures' stream damaged (MutateCase).
        {"worddata", "doc;dot", RunWithOle},
        {"protected", "@protected", RunProtectedWord},
        // Sound Word files whose style sheet or list tables alone are
        // damaged, in place.
        {"wordstyles", "doc;doc95;dot", RunWithOle},
        // Embedded objects damaged inside sound Word and RTF files, read
        // with OLE started.
        {"wordole", "@objectpool", RunWithOle},
        {"rtfole", "@rtfobject", RunWithOle},
        // Damaged pictures set into RTF, text packages, HTML pages and Word.
        {"pictdoc", "png;jpeg;gif;tiff;@oldjpeg;bmp;wmf;emf", RunPicturesInDocuments},
        // The same pictures inside Word 97 and Word 6 files our writer wrote.
        {"pictword", "png;jpeg;gif;tiff;bmp;wmf;emf", RunPicturesInWord},
        {"html", "html;html/pages", RunHtml},
        {"odf", "odt;ott;sxw;stw", RunOpenDocument},
        {"odfxml", "@odfxml", RunOpenDocumentXml},
        // Text packages whose content is sound and whose other members
        // (styles, manifest, pictures, thumbnails, objects) are damaged.
        {"odfmembers", "odt;ott;sxw;stw", RunOpenDocument},
        {"metafile", "wmf", RunMetafilePlayer},
        {"bmp", "bmp", RunPictureCodec<BmpCodec>},
        {"gif", "gif", RunPictureCodec<GifCodec>},
        {"jpeg", "jpeg", RunPictureCodec<JpegCodec>},
        {"png", "png", RunPictureCodec<PngCodec>},
        {"tiff", "tiff;@oldjpeg", RunPictureCodec<TiffCodec>},
        {"pcx", "pcx", RunPictureCodec<PcxCodec>},
        {"tga", "tga", RunPictureCodec<TgaCodec>},
        {"pcd", "pcd", RunPictureCodec<PhotoCdCodec>},
        {"miscraster", "iff;ras;pnm;xbm;ximg", RunPictureCodec<MiscRasterCodec>},
        {"metafilecodec", "wmf;emf", RunPictureCodec<MetafileCodec>},
        {"officedrawing", "doc;dot", RunOfficeDrawing},
    };
    return stages;
}

const FuzzStage* FindFuzzStage(const std::string& name) {
    for (const FuzzStage& s : FuzzStages())
        if (name == s.name) return &s;
    return nullptr;
}

std::vector<std::wstring> WriteNativeSeeds(const std::wstring& folder) {
    NativeFileSpec recipe;
    recipe.records.push_back(NativeRecord{17, 2, NativeBytes(false).U16(1).Bytes()});
    NativeParagraph paragraph;
    for (const wchar_t* c = L"A native document for the fuzz run."; *c; ++c) paragraph.text.push_back(uint16_t(*c));
    paragraph.text.push_back(13);
    // The body text's offsets are absolute: it follows the header, the
    // document block and the two directory entries.
    const uint32_t at = 12 + 10 + 8 * 2 + 2;
    recipe.records.push_back(NativeRecord{4, 0, NativeBodyText({paragraph}, 315, false, false, true, at)});
    const std::string plain = BuildNativeFile(recipe);
    std::vector<std::wstring> written;
    const std::wstring plainPath = folder + L"\\native.qld", wrappedPath = folder + L"\\native_in_compound.qld";
    if (WriteWholeFile(plainPath, std::vector<uint8_t>(plain.begin(), plain.end()))) written.push_back(plainPath);
    // The same document in the "CONTENTS" stream of a compound file.
    if (FileObject* f = FileOpen(wrappedPath.c_str(), L"ws")) {
        bool ok = FileWrite(plain.data(), 1, int32_t(plain.size()), f) == int32_t(plain.size()) && FileCommit(f) == 0;
        FileClose(f);
        if (ok) written.push_back(wrappedPath);
    }
    return written;
}

std::vector<std::wstring> WriteOldJpegSeeds(const std::wstring& folder) {
    std::vector<std::wstring> written;
    for (const auto& [w, h] : {std::pair{16, 16}, std::pair{97, 70}}) {
        const std::wstring file = folder + L"\\oldjpeg_" + std::to_wstring(w) + L"x" + std::to_wstring(h) + L".tif";
        const std::string bytes = OldJpegTiffBytes(w, h);
        if (WriteWholeFile(file, std::vector<uint8_t>(bytes.begin(), bytes.end()))) written.push_back(file);
    }
    return written;
}

std::vector<std::wstring> WriteOdfXmlSeeds(const std::wstring& folder) {
    std::vector<std::wstring> written;
    const char* const members[] = {"content.xml", "styles.xml", nullptr};
    const std::wstring unpacked = folder + L"\\odfxml_unpacked";
    for (const wchar_t* kind : {L"odt", L"ott", L"sxw", L"stw"}) {
        const std::wstring corpus = CorpusPath(kind);
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((corpus + L"\\*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            CreateDirectoryW(unpacked.c_str(), nullptr);
            if (ExtractZipArchive((corpus + L"\\" + fd.cFileName).c_str(), unpacked.c_str(), members)) {
                for (const wchar_t* member : {L"content", L"styles"}) {
                    const std::wstring from = unpacked + L"\\" + member + L".xml";
                    const std::wstring to = folder + L"\\odfxml_" + member + L"_" + fd.cFileName + L".xml";
                    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) written.push_back(to);
                }
            }
            DeleteFileW((unpacked + L"\\content.xml").c_str());
            DeleteFileW((unpacked + L"\\styles.xml").c_str());
            RemoveDirectoryW(unpacked.c_str());
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    return written;
}

std::vector<std::wstring> WriteContentsSeeds(const std::wstring& folder, const std::vector<std::wstring>& compoundFiles) {
    std::vector<std::wstring> written;
    for (const std::wstring& source : compoundFiles) {
        std::vector<CompoundTreeItem> items;
        if (ReadOwnTree(source, &items) != 0) continue;
        const std::wstring path = folder + L"\\contents_" + source.substr(source.find_last_of(L'\\') + 1);
        CompoundFile* file = new CompoundFile;
        bool ok = file->Create(path.c_str()) == 0;
        const std::vector<uint8_t>* first = nullptr;
        for (const CompoundTreeItem& item : items) {
            if (!ok || item.type != kEntryStream || item.path.size() > 200) continue;
            const size_t cut = item.path.find_last_of(L'/');
            CompoundStream* s = nullptr;
            if (file->CreateStream(item.path.substr(0, cut + 1).c_str(), item.path.substr(cut + 1).c_str(), &s) != 0) continue;
            s->Write(item.bytes.data(), uint32_t(item.bytes.size()));
            CompoundStream::Release(s);
            if (!first || item.bytes.size() > first->size()) first = &item.bytes;
        }
        // The largest stream once more as the content stream.
        CompoundStream* s = nullptr;
        if (ok && first && file->CreateStream(L"/", L"CONTENTS", &s) == 0) {
            s->Write(first->data(), uint32_t(first->size()));
            CompoundStream::Release(s);
        } else {
            ok = false;
        }
        ok = ok && file->Flush();
        CompoundFile::Release(file);
        if (ok) written.push_back(path);
        else DeleteFileW(path.c_str());
    }
    return written;
}

namespace {

// The program name an object's "\1CompObj" stream gives (after its header,
// the user type and the clipboard format); empty when it gives none.
std::string ObjectProgramName(const std::vector<uint8_t>& compObj) {
    MemoryReader in(compObj.data(), int32_t(compObj.size()));
    uint32_t length = 0;
    auto skipString = [&] { return in.ReadU32(&length) && length < 4096 && in.Read(nullptr, int32_t(length)); };
    if (!in.Read(nullptr, 28) || !skipString() || !in.ReadU32(&length)) return {};
    if (length == 0xFFFFFFFF || length == 0xFFFFFFFE) {
        if (!in.Read(nullptr, 4)) return {};
    } else if (length >= 4096 || !in.Read(nullptr, int32_t(length))) {
        return {};
    }
    if (!in.ReadU32(&length) || length == 0 || length >= 256 || uint32_t(in.Remaining()) < length) return {};
    std::string name(reinterpret_cast<const char*>(in.CurrentAddress()), length);
    name.resize(strnlen(name.c_str(), name.size()));
    return name;
}

// An object's data as an RTF group holds it: the header of an embedded
// object (version, format 2), its class, empty topic and item, the native
// data, and no presentation after it.
std::vector<uint8_t> EmbeddedObjectData(const std::string& programName, const std::vector<uint8_t>& native) {
    NativeBytes b(false);
    b.U32(0x0501).U32(2).U32(uint32_t(programName.size() + 1));
    for (char c : programName) b.U8(uint8_t(c));
    b.U8(0).U32(0).U32(0).U32(uint32_t(native.size()));
    std::string bytes = b.Bytes();
    bytes.append(native.begin(), native.end());
    NativeBytes tail(false);
    tail.U32(0x0501).U32(0);
    bytes += tail.Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::wstring> WriteObjectSeeds(const std::wstring& folder, const std::vector<std::wstring>& wordFiles,
                                           const std::vector<std::wstring>& rtfFiles) {
    std::vector<std::wstring> written;
    auto nameOf = [](const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); };
    for (const std::wstring& source : rtfFiles) {
        const std::vector<uint8_t> bytes = ReadWholeFile(source);
        const std::string text(bytes.begin(), bytes.end());
        const std::wstring path = folder + L"\\rtfobject_" + nameOf(source);
        if (text.find("\\objdata") != std::string::npos && WriteWholeFile(path, bytes)) written.push_back(path);
    }
    int objects = 0;
    for (const std::wstring& source : wordFiles) {
        std::vector<CompoundTreeItem> items;
        if (ReadOwnTree(source, &items) != 0) continue;
        // The object storages: "/ObjectPool/_1234/" and the streams under them.
        std::map<std::wstring, std::vector<const CompoundTreeItem*>> storages;
        for (const CompoundTreeItem& item : items) {
            if (item.type != kEntryStream || item.path.compare(0, 12, L"/ObjectPool/") != 0) continue;
            const size_t cut = item.path.find(L'/', 12);
            if (cut != std::wstring::npos && item.path.find(L'/', cut + 1) == std::wstring::npos)
                storages[item.path.substr(0, cut + 1)].push_back(&item);
        }
        if (storages.empty()) continue;
        const std::wstring copy = folder + L"\\objectpool_" + nameOf(source);
        if (WriteWholeFile(copy, ReadWholeFile(source))) written.push_back(copy);
        int fromThisFile = 0;
        for (const auto& [storage, streams] : storages) {
            if (++fromThisFile > 2) break;
            // The storage alone, as a compound file of its own.
            const std::wstring object = folder + L"\\object_storage.bin";
            CompoundFile* file = new CompoundFile;
            bool ok = file->Create(object.c_str()) == 0;
            std::string programName;
            std::vector<uint8_t> packaged;
            for (const CompoundTreeItem* item : streams) {
                const std::wstring name = item->path.substr(storage.size());
                if (name == L"\x01" L"CompObj") programName = ObjectProgramName(item->bytes);
                // A packaged file's native data are its native stream's, after their length.
                if (name == L"\x01" L"Ole10Native" && item->bytes.size() > 4)
                    packaged.assign(item->bytes.begin() + 4, item->bytes.end());
                CompoundStream* s = nullptr;
                if (!ok || file->CreateStream(L"/", name.c_str(), &s) != 0) continue;
                s->Write(item->bytes.data(), uint32_t(item->bytes.size()));
                CompoundStream::Release(s);
            }
            ok = ok && file->Flush();
            CompoundFile::Release(file);
            const std::vector<uint8_t> native = !packaged.empty() ? packaged : ok ? ReadWholeFile(object) : std::vector<uint8_t>();
            DeleteFileW(object.c_str());
            if (native.empty()) continue;
            if (programName.empty()) programName = "Package";
            static const char digits[] = "0123456789abcdef";
            std::string hex;
            const std::vector<uint8_t> data = EmbeddedObjectData(programName, native);
            for (size_t k = 0; k < data.size(); ++k) {
                hex += digits[data[k] >> 4];
                hex += digits[data[k] & 15];
                if (k % 64 == 63) hex += "\r\n";
            }
            const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}Before the object "
                                    "{\\object\\objemb\\objw2400\\objh1200{\\*\\objclass " + programName +
                                    "}{\\*\\objdata " + hex + "}{\\result {\\b object}}} after it.\\par Another line.\\par}";
            const std::wstring path = folder + L"\\rtfobject_" + std::to_wstring(++objects) + L"_" + nameOf(source) + L".rtf";
            if (WriteWholeFile(path, std::vector<uint8_t>(rtf.begin(), rtf.end()))) written.push_back(path);
        }
    }
    return written;
}
