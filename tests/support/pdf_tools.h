#pragma once

#include <gtest/gtest.h>
#include <QFont>
#include <QList>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include <filesystem>
#include <string>
#include <vector>

namespace pos::test {

// The poppler and zbar command-line tools over a PDF document in memory, for
// the tests that run with Qt (the text is read with the receipt's font at hand).
// Each call fails the test (and answers empty) when its tool is missing or fails.
class PdfTools {
public:
    explicit PdfTools(const std::string& pdf);
    ~PdfTools();
    PdfTools(const PdfTools&) = delete;
    PdfTools& operator=(const PdfTools&) = delete;

    // pdftotext in reading order, Kangxi radicals read as their ideographs.
    std::string text() const;
    // pdftotext -bbox: the words with their boxes, in points from the page's top.
    struct Word {
        std::string text;
        double xMin, yMin, xMax, yMax;
        int page;
    };
    std::vector<Word> words() const;
    // pdffonts: the fonts' lines below the heading.
    std::vector<std::string> fonts() const;
    struct PageSize {
        double width, height;  // points
    };
    std::vector<PageSize> pages() const;
    // Renders every page with pdftoppm at `dpi` into `folder` as `stem`-N.png and
    // answers the files.
    std::vector<std::filesystem::path> renderPng(const std::filesystem::path& folder, const std::string& stem,
                                                 int dpi) const;
    // A copy of the document as `folder`/`name`, to look at.
    void saveAs(const std::filesystem::path& folder, const std::string& name) const {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(file_, folder / name, std::filesystem::copy_options::overwrite_existing);
    }
    // zbarimg: every code found in a picture.
    static std::vector<std::string> decodeBarcodes(const std::filesystem::path& png);

    // Where the tests leave pictures to look at: the build folder's "rendered/<topic>".
    static std::filesystem::path renderedFolder(const std::string& topic);

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// Whether `fragments` appear in `text` in this order, white space (ideographic
// space too) ignored;
// the message names the first that does not.
std::string missingInOrder(const std::string& text, const std::vector<std::string>& fragments);

namespace detail {

// Runs a command of fixed words and test-made file names; answers its output.
inline std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run: " << command;
        return output;
    }
    std::array<char, 65536> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (status != 0) ADD_FAILURE() << "failed (" << status << "): " << command;
    return output;
}

// The PDF writer names a glyph that an ideograph shares with a radical (口 and
// ⼝, 西 and ⻄, 金 and ⾦) by the radical's code point in the text layer; the
// printed page is the same either way. A radical is read back as the
// ideograph that the receipt's font draws with the same glyph.
inline std::string foldRadicals(const std::string& text) {
    static const std::map<uint, uint> ideographOf = [] {
        std::map<uint, uint> map;
        const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK JP")));
        auto glyphOf = [&](uint c) {
            const auto glyphs = font.glyphIndexesForString(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
            return glyphs.isEmpty() ? 0u : glyphs.front();
        };
        std::map<quint32, uint> byGlyph;
        for (uint c = 0x4E00; c <= 0x9FFF; ++c) {
            if (const quint32 g = glyphOf(c)) byGlyph.emplace(g, c);
        }
        for (uint r = 0x2E80; r <= 0x2FDF; ++r) {
            const quint32 g = glyphOf(r);
            if (const auto it = byGlyph.find(g); g != 0 && it != byGlyph.end()) map[r] = it->second;
        }
        return map;
    }();
    QList<uint> codes = QString::fromStdString(text).toUcs4();
    for (uint& c : codes) {
        if (const auto it = ideographOf.find(c); it != ideographOf.end()) c = it->second;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.data()), codes.size()).toStdString();
}

inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

inline std::string withoutSpace(const std::string& text) {
    static const std::string ideographicSpace = "\xE3\x80\x80";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, ideographicSpace.size(), ideographicSpace) == 0) {
            i += ideographicSpace.size() - 1;
            continue;
        }
        const char c = text[i];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != '\f') out += c;
    }
    return out;
}

}  // namespace detail

inline PdfTools::PdfTools(const std::string& pdf) {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("pos_pdf_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    file_ = folder_ / "document.pdf";
    std::ofstream(file_, std::ios::binary) << pdf;
}

inline PdfTools::~PdfTools() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

inline std::string PdfTools::text() const {
    return detail::foldRadicals(detail::run("pdftotext -enc UTF-8 " + detail::quoted(file_) + " -"));
}

inline std::vector<PdfTools::Word> PdfTools::words() const {
    const std::string html =
        detail::foldRadicals(detail::run("pdftotext -enc UTF-8 -bbox " + detail::quoted(file_) + " -"));
    std::vector<Word> words;
    int page = 0;
    const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::istringstream lines(html);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, word)) {
            words.push_back(Word{m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), page});
        }
    }
    return words;
}

inline std::vector<std::string> PdfTools::fonts() const {
    std::istringstream out(detail::run("pdffonts " + detail::quoted(file_)));
    std::vector<std::string> lines;
    int n = 0;
    for (std::string line; std::getline(out, line); ++n) {
        if (n >= 2 && !line.empty()) lines.push_back(line);  // below the heading and its rule
    }
    return lines;
}

inline std::vector<PdfTools::PageSize> PdfTools::pages() const {
    std::istringstream out(detail::run("pdfinfo -f 1 -l 1000 " + detail::quoted(file_)));
    std::vector<PageSize> pages;
    const std::regex size(R"(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)");
    for (std::string line; std::getline(out, line);) {
        std::smatch m;
        if (std::regex_search(line, m, size)) pages.push_back({std::stod(m[1]), std::stod(m[2])});
    }
    return pages;
}

inline std::vector<std::filesystem::path> PdfTools::renderPng(const std::filesystem::path& folder,
                                                              const std::string& stem, int dpi) const {
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(stem + "-", 0) == 0) std::filesystem::remove(entry.path());
    }
    detail::run("pdftoppm -png -r " + std::to_string(dpi) + " " + detail::quoted(file_) + " " +
                detail::quoted(folder / stem));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(stem + "-", 0) == 0) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline std::vector<std::string> PdfTools::decodeBarcodes(const std::filesystem::path& png) {
    std::istringstream out(detail::run("zbarimg --quiet --raw " + detail::quoted(png)));
    std::vector<std::string> codes;
    for (std::string line; std::getline(out, line);) {
        if (!line.empty()) codes.push_back(line);
    }
    return codes;
}

inline std::filesystem::path PdfTools::renderedFolder(const std::string& topic) {
    return std::filesystem::path(POS_BINARY_DIR) / "rendered" / topic;
}

inline std::string missingInOrder(const std::string& text, const std::vector<std::string>& fragments) {
    const std::string haystack = detail::withoutSpace(text);
    std::size_t from = 0;
    for (const auto& fragment : fragments) {
        const auto at = haystack.find(detail::withoutSpace(fragment), from);
        if (at == std::string::npos) return "\"" + fragment + "\" is missing after position " + std::to_string(from);
        from = at + detail::withoutSpace(fragment).size();
    }
    return {};
}

}  // namespace pos::test
