# Writes OUT, a source file defining replay::BattleBuildId() as a digest of the battle's code and
# data under ROOT. Run at build time (cmake -P); the file is replaced only when the digest moves.
include(${CMAKE_CURRENT_LIST_DIR}/BattleBuildInputs.cmake)
battle_build_inputs(files ${ROOT})
set(listing "")
foreach(f IN LISTS files)
  file(SHA256 ${f} digest)
  file(RELATIVE_PATH rel ${ROOT} ${f})
  string(APPEND listing "${rel} ${digest}\n")
endforeach()
string(SHA256 id "${listing}")
string(SUBSTRING ${id} 0 16 id)
file(WRITE ${OUT}.tmp
     "// Made by the build from the battle's code and data: do not edit.\n"
     "#include \"game/replay/BattleBuild.h\"\n\n"
     "const char* replay::BattleBuildId() { return \"${id}\"; }\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
