/*
 * Writes a test's own JSON text into the scratch folder, truncating any earlier copy.
 */
#include "JsonTestAssets.h"

#include <fstream>

namespace gapshot_test {

void ScratchAssets::Write(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "JsonData" / (name + ".json"), std::ios::binary) << text;
}

}  // namespace gapshot_test
