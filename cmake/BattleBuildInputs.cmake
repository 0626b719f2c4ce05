# The files a battle's course depends on: its code, the engine pieces it runs on and the level
# design with the scenes and prefabs it is built from.
function(battle_build_inputs out root)
  # In a build, a new or removed file configures again; in the digest script there is no build.
  if(CMAKE_SCRIPT_MODE_FILE)
    set(watch "")
  else()
    set(watch CONFIGURE_DEPENDS)
  endif()
  file(GLOB_RECURSE found ${watch}
       ${root}/game/battle/*.cpp ${root}/game/battle/*.h
       ${root}/game/data/*.cpp ${root}/game/data/*.h
       ${root}/game/ui/*.cpp ${root}/game/ui/*.h
       ${root}/engine/core/*.cpp ${root}/engine/core/*.h
       ${root}/engine/physics/*.cpp ${root}/engine/physics/*.h
       ${root}/engine/routine/*.cpp ${root}/engine/routine/*.h
       ${root}/engine/tween/*.cpp ${root}/engine/tween/*.h
       ${root}/assets/config/* ${root}/tools/configdb/*
       ${root}/assets/prefabs/*.json ${root}/assets/scenes/*.json
       ${root}/assets/GameResConfig.json)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
