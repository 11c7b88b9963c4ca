# The generated resources the desktop host reads at run time: the art pack,
# the level databases and the game font. desktop/CMakeLists.txt makes the
# host depend on them; the check below runs once every folder has been
# added and stops the configuration when one of them is missing or the
# host does not depend on it, so that building the host alone (scripts/play)
# always builds what it shows.

set(ORBIS_HOST_RESOURCE_TARGETS artpack_resources level_databases game_ui_font)

function(orbis_check_host_resources host)
  if(NOT TARGET ${host})
    message(FATAL_ERROR "the desktop host target ${host} does not exist")
  endif()
  get_target_property(deps ${host} MANUALLY_ADDED_DEPENDENCIES)
  if(NOT deps)
    set(deps "")
  endif()
  foreach(resource ${ORBIS_HOST_RESOURCE_TARGETS})
    if(NOT TARGET ${resource})
      message(FATAL_ERROR "the resource target ${resource} the host needs does not exist")
    endif()
    if(NOT resource IN_LIST deps)
      message(FATAL_ERROR "the desktop host ${host} does not depend on ${resource}: "
                          "a build of ${host} alone would run without it")
    endif()
  endforeach()
endfunction()
