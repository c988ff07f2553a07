# A file in a web/ folder takes the place of the file of the same name one folder up (the
# desktop's); on the desktop the web/ folders are left out.
function(tollberry_pick_target_sources var)
  set(picked)
  foreach(f ${${var}})
    get_filename_component(dir "${f}" DIRECTORY)
    get_filename_component(name "${f}" NAME)
    # Matched below the source folder only: the clone itself may sit in a folder named web.
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${f}")
    if(rel MATCHES "(^|/)web/")
      if(EMSCRIPTEN)
        list(APPEND picked "${f}")
      endif()
    elseif(NOT EMSCRIPTEN OR NOT EXISTS "${dir}/web/${name}")
      list(APPEND picked "${f}")
    endif()
  endforeach()
  set(${var} ${picked} PARENT_SCOPE)
endfunction()

