#pragma once
// The corpus runner's inputs: seeds read from files (whole files, or the cases of the JSON parsing
// test suite's module), and mutations of them made from one seeded random source, so that a run
// is repeated exactly from its seed.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

// Every regular file under each path (a file or a folder). The JSON test suite's module
// ("export default [{"name": ..., "input": ...}, ...]") gives one seed per case.
std::vector<std::string> LoadSeeds(const std::vector<std::string>& paths);

class Mutator {
  public:
    Mutator(std::vector<std::string> seeds, std::uint32_t seed);
    // A seed changed one to four times: bytes flipped, inserted, removed or repeated, a piece of
    // another seed spliced in, or a token that has broken readers before (huge numbers, deep
    // nesting, bytes that are not UTF-8, the wrong type).
    std::string Next();

  private:
    std::size_t Pick(std::size_t n) {
        return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(random_) : 0;
    }
    void MutateOnce(std::string& s);

    std::vector<std::string> seeds_;
    std::mt19937 random_;
};

}  // namespace fuzz
