/*
 * Finds JSON files below the assets directory and parses them, reporting failures as text that
 * names the file and position. LocateJsonAsset rejects paths that climb out, tries exact names and
 * then falls back to a walk that ignores case. The relative path it returns has the spelling found
 * on disk and suits ReadJsonAsset, which opens the path as given, with no search of its own.
 * Syntax errors come back as a failed LoadResult, not as exceptions.
 */
#include "engine/assets/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/JsonText.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Also refuses the empty path. The check is on whole path components, so "a/../b" is rejected
// although it stays inside, while a file called "a..b" is accepted.
bool StaysInsideAssets(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

// The casts to unsigned char are required: tolower is undefined for the negative values a plain
// char can hold. Bytes are compared one by one, so this is meant for single-byte letters.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Walks `rel` below `root` one name at a time, taking the exact name when present and otherwise
// the first (in sorted order) that differs only in case.
std::optional<std::string> WalkIgnoringCase(const fs::path& root, const std::string& rel) {
    // The error_code overloads keep file system errors from throwing; a directory that cannot be
    // listed yields no names and so ends as not found.
    std::error_code ec;
    fs::path found;
    for (const auto& part : fs::path(rel)) {
        const fs::path dir = root / found;
        // The choice at each level is final: once a directory is taken, its differently cased
        // siblings are not tried, even if the rest of the path is missing below it.
        if (fs::exists(dir / part, ec)) {
            found /= part;
            continue;
        }
        std::vector<std::string> names;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        // Directory order is unspecified, so sorting makes the pick the same on each run when
        // several names differ only in case.
        std::sort(names.begin(), names.end());
        auto match = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
            return SameIgnoringCase(n, part.string());
        });
        if (match == names.end()) return std::nullopt;
        found /= *match;
    }
    if (!fs::is_regular_file(root / found, ec)) return std::nullopt;
    return found.generic_string();
}

std::string SyntaxReason(const std::string& what) {
    // The parser's text reads "[json.exception.parse_error.101] parse error at line 3, column
    // 5: syntax error ..."; keep what follows the position, which we give ourselves.
    const size_t column = what.find("column ");
    // If there is no column, colon becomes npos as well, and the code falls through to removing
    // just the bracketed prefix.
    const size_t colon = column == std::string::npos ? column : what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
    const size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

std::string LineAndColumn(const std::string& text, size_t byte) {
    // `byte` counts from 1 and may point one past the end (unexpected end of input).
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// For "levels/one" the candidates are "levels/one.json" and then "levels/one"; a path that already
// ends in .json is tried only as it stands.
std::optional<std::string> LocateJsonAsset(const std::string& path) {
    if (!StaysInsideAssets(path)) return std::nullopt;
    const fs::path root = Application::assetsPath();
    std::vector<std::string> candidates;
    // The length must exceed 5, so the bare name ".json" does not count as having an extension.
    const bool hasExt = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    if (!hasExt) candidates.push_back(path + ".json");
    candidates.push_back(path);
    std::error_code ec;
    for (const auto& c : candidates)
        if (fs::is_regular_file(root / c, ec)) return fs::path(c).generic_string();
    // Runs only after every exact candidate has failed, so an exact match of the later candidate
    // beats a case-insensitive match of the earlier one.
    for (const auto& c : candidates)
        if (auto found = WalkIgnoringCase(root, c)) return found;
    return std::nullopt;
}

std::string DisplayAssetPath(const std::string& assetPath) { return "assets/" + assetPath; }

LoadResult<JsonFile> ReadJsonAsset(const std::string& assetPath) {
    JsonFile f;
    f.assetPath = assetPath;
    f.display = DisplayAssetPath(assetPath);
    // Binary mode leaves line endings untouched, so the parser's byte offset and the count in
    // LineAndColumn refer to the same text.
    std::ifstream in(fs::path(Application::assetsPath()) / assetPath, std::ios::binary);
    if (!in) return LoadResult<JsonFile>::Failure(f.display + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Checked on the raw text, before the parser builds nested values from it.
    if (JsonText::NestingDepth(text) > JsonText::kMaxDepth)
        return LoadResult<JsonFile>::Failure(
            f.display + fmt::format(": nested deeper than {} levels", JsonText::kMaxDepth));
    try {
        f.doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        return LoadResult<JsonFile>::Failure(f.display + ": " + LineAndColumn(text, e.byte) + ": " +
                                             SyntaxReason(e.what()));
    } catch (const Json::exception& e) {
        return LoadResult<JsonFile>::Failure(f.display + ": " + e.what());
    }
    return LoadResult<JsonFile>::Success(std::move(f));
}

}  // namespace engine
