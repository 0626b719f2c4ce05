/*
 * Produces fuzz inputs in two stages: LoadSeeds turns files into a list of strings, and Mutator
 * copies a randomly picked one and edits the copy in one to four rounds. Choices are drawn through
 * Pick from a single generator, so the sequence of outputs depends on the order of the Pick calls
 * and on the order of the seeds. Adding, dropping or moving a draw changes the inputs that follow
 * for the same seed number. The stored seeds are not edited after construction.
 */
#include "Mutator.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps bytes and line endings as they are on disk. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The suite's module is a JSON array behind "export default".
bool AddSuiteCases(const std::string& text, std::vector<std::string>& out) {
    const std::size_t start = text.find("export default");
    if (start == std::string::npos) return false;
    // The 14 skipped characters are the length of "export default". Parsing with exceptions off
    // yields a discarded value on bad JSON, which is not an array, so the caller falls back to
    // using the whole file as one seed.
    const auto cases = nlohmann::json::parse(text.substr(start + 14), nullptr, false);
    if (!cases.is_array()) return false;
    for (const auto& c : cases)
        if (c.is_object() && c.contains("input") && c["input"].is_string())
            out.push_back(c["input"].get<std::string>());
    // True means the module was recognised, even when no case had a text input; the file then adds
    // no seeds at all.
    return true;
}

void AddFile(const fs::path& p, std::vector<std::string>& out) {
    std::string text = ReadFile(p);
    if (p.extension() == ".js" && AddSuiteCases(text, out)) return;
    out.push_back(std::move(text));
}

const std::vector<std::string>& Tokens() {
    // Mostly values just past a limit: 4294967296 is one above the unsigned 32-bit range,
    // -2147483649 one below the signed one, and 1e400 is too large for a double. The two
    // 300-character runs open nesting that is not closed.
    static const std::vector<std::string> tokens = {"1e400",
                                                    "-1e400",
                                                    "1e-400",
                                                    "4294967296",
                                                    "-2147483649",
                                                    "9223372036854775808",
                                                    "-0",
                                                    "0.5",
                                                    "null",
                                                    "true",
                                                    "\"\"",
                                                    "[]",
                                                    "{}",
                                                    "\"\xff\"",
                                                    "\xfe",
                                                    "\xc3",
                                                    "\"\\ud800\"",
                                                    "\"\\u0000\"",
                                                    std::string(300, '['),
                                                    std::string(300, '{'),
                                                    "{\"a\":",
                                                    "\"steps\"",
                                                    "\"datas\"",
                                                    "\"int\"",
                                                    "\"float\"",
                                                    "\"string\"",
                                                    ",",
                                                    ":"};
    return tokens;
}

}  // namespace

std::vector<std::string> LoadSeeds(const std::vector<std::string>& paths) {
    std::vector<std::string> seeds;
    for (const auto& path : paths) {
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            AddFile(path, seeds);
            continue;
        }
        // The error_code overloads make a missing path count as neither file nor folder, so it is
        // skipped without an exception.
        if (!fs::is_directory(path, ec)) continue;
        for (const auto& e : fs::recursive_directory_iterator(path, ec))
            if (e.is_regular_file(ec)) AddFile(e.path(), seeds);
    }
    return seeds;
}

Mutator::Mutator(std::vector<std::string> seeds, std::uint32_t seed)
    : seeds_(std::move(seeds)), random_(seed) {
    // Pick(0) returns 0, so with an empty list Next would read an element that does not exist.
    if (seeds_.empty()) seeds_.push_back("{}");
}

std::string Mutator::Next() {
    std::string s = seeds_[Pick(seeds_.size())];
    const std::size_t rounds = 1 + Pick(4);
    for (std::size_t i = 0; i < rounds; ++i)
        MutateOnce(s);
    return s;
}

void Mutator::MutateOnce(std::string& s) {
    // The + 1 allows the position after the last byte: for "abc" the result is 0 to 3, and 3
    // appends. Cases that need an existing byte check for that end position themselves.
    const std::size_t at = Pick(s.size() + 1);
    switch (Pick(6)) {
        case 0:  // flip bits of one byte
            // The mask is 1 to 255, never 0, so the chosen byte really changes.
            if (!s.empty()) s[Pick(s.size())] ^= static_cast<char>(1 + Pick(255));
            break;
        case 1:  // insert a byte
            s.insert(at, 1, static_cast<char>(Pick(256)));
            break;
        case 2:  // remove a range
            // Removes at most 16 bytes and stays inside the text: with 10 bytes and at = 7, one to
            // three go.
            if (at < s.size()) s.erase(at, 1 + Pick(std::min<std::size_t>(s.size() - at, 16)));
            break;
        case 3: {  // repeat a range
            if (at >= s.size()) break;
            const std::string piece = s.substr(at, 1 + Pick(32));
            // The copy lands in front of the original: "abcd" with at = 1 and a piece of "bc"
            // becomes "abcbcd".
            s.insert(at, piece);
            break;
        }
        case 4: {  // splice in a piece of another seed
            const std::string& other = seeds_[Pick(seeds_.size())];
            const std::size_t from = Pick(other.size() + 1);
            // The piece is 0 to 63 bytes long and may start at the other seed's end, so this round
            // can leave the text unchanged.
            s.insert(at, other.substr(from, Pick(64)));
            break;
        }
        default:  // a token that has broken readers before
            s.insert(at, Tokens()[Pick(Tokens().size())]);
            break;
    }
}

}  // namespace fuzz
