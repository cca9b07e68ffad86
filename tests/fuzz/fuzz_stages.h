// The readers a fuzz case runs through, one row each. An importer joins
// the run by adding its row: its name, the corpus folders its seeds come
// from, and the function that reads one file the way the viewer would.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FuzzStage {
    const char* name;
    // Folders of the corpus, separated by ';'. "@native" stands for native
    // documents the run writes itself (plain and inside a compound file),
    // "@contents" for the corpus's compound files written anew by our own
    // writer with a "CONTENTS" stream, which the file layer hands to the
    // system's storage when they are sound. "@protected" stands for the
    // encrypted Word files of the corpus (by the names their makers gave).
    const char* seeds;
    // Reads one file; the result is a few words on what came of it.
    std::string (*run)(const std::wstring& path);
};

const std::vector<FuzzStage>& FuzzStages();
// By hand (fuzz_driver one): the stages that lay out and paint say how
// long loading, layout and painting each took.
void ReportRenderPhases(bool on);
// A file loaded as the type given, laid out to its end and every page
// painted, as the document stages do; a few words on what came of it.
std::string RenderDocumentAs(const std::wstring& path, int32_t type);
// The file loaded as the type given and written by our Word writer as the
// document type given (2 Word 97, 13 Word 6/95); false when either failed.
bool WriteAsWord(const std::wstring& from, int32_t type, const std::wstring& to, int documentType);
const FuzzStage* FindFuzzStage(const std::string& name);

// The generated seeds of "@native", written into the folder given.
std::vector<std::wstring> WriteNativeSeeds(const std::wstring& folder);

// The generated seeds of "@odfxml": the XML members of the corpus's text
// packages, each a file of its own ("odfxml_content_*", "odfxml_styles_*"),
// so that the mutations reach the XML and not only the package around it.
std::vector<std::wstring> WriteOdfXmlSeeds(const std::wstring& folder);

// The generated seeds of "@objectpool" and "@rtfobject": copies of the
// Word files among those given that embed objects ("objectpool_*"), and
// RTF files each embedding one of their objects as RTF writers embed
// them, its storage as the object's native data ("rtfobject_*.rtf"), beside
// copies of the corpus's RTF files that hold object data.
std::vector<std::wstring> WriteObjectSeeds(const std::wstring& folder, const std::vector<std::wstring>& wordFiles,
                                           const std::vector<std::wstring>& rtfFiles);

// The generated seeds of "@oldjpeg": TIFF files of old-style JPEG
// ("oldjpeg_*.tif"), which the corpus has only one of.
std::vector<std::wstring> WriteOldJpegSeeds(const std::wstring& folder);

// The generated seeds of "@contents": each compound file rewritten with a
// "CONTENTS" stream beside its own streams.
std::vector<std::wstring> WriteContentsSeeds(const std::wstring& folder, const std::vector<std::wstring>& compoundFiles);
