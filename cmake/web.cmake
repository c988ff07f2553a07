# The web build (emcmake): the libraries come from TOLLBERRY_WEB_DEPS (built by
# scripts/web_deps.sh from Debian's source packages), the header-only ones from Debian's own
# headers. Defines the same targets and variables the desktop's find_package calls do, so the
# rest of the build description is shared.
set(TOLLBERRY_WEB_DEPS "" CACHE PATH "Install prefix of the web build's libraries")
if(NOT EXISTS "${TOLLBERRY_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${TOLLBERRY_WEB_DEPS}': build with scripts/web.sh")
endif()
set(WEB_LIB "${TOLLBERRY_WEB_DEPS}/lib")
set(WEB_INC "${TOLLBERRY_WEB_DEPS}/include")

# Debian's header-only libraries, each folder linked on its own: /usr/include as a whole would
# bring the system's C library headers in over emscripten's.
set(WEB_SYSTEM_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
foreach(dir nlohmann spdlog fmt CLI glm stb)
  if(NOT EXISTS "${WEB_SYSTEM_HEADERS}/${dir}")
    file(MAKE_DIRECTORY "${WEB_SYSTEM_HEADERS}")
    file(CREATE_LINK "/usr/include/${dir}" "${WEB_SYSTEM_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

# Threads: the services' exchanges run on worker threads as on the desktop. Tail calls: the
# routines hand over from one coroutine to the next by symmetric transfer.
# -O2: as fast as -O3 here and a smaller download. -Os would save 5 % of the download (2.60 MB
# gzipped against 2.75) for about a quarter more of the page's time a frame, which a phone pays.
set(TOLLBERRY_WEB_OPT "-O2" CACHE STRING "The web build's optimization level (compile and link)")
set(CMAKE_CXX_FLAGS_RELEASE "${TOLLBERRY_WEB_OPT} -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${TOLLBERRY_WEB_OPT} -DNDEBUG")
set(WEB_COMPILE_FLAGS -pthread -mtail-call -fexceptions)
add_compile_options(${WEB_COMPILE_FLAGS})
# The stand-ins for what the web toolchain lacks (<coroutine>, libepoxy) come first.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
include_directories(SYSTEM "${WEB_SYSTEM_HEADERS}")

function(web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LIBS}"
    INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}" INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
endfunction()
web_library(SQLite::SQLite3 LIBS "${WEB_LIB}/libsqlite3.a" INCLUDES "${WEB_INC}")
web_library(nlohmann_json::nlohmann_json)
web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
web_library(spdlog::spdlog DEFINES "SPDLOG_HEADER_ONLY;SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
web_library(CLI11::CLI11)
web_library(glm::glm)
web_library(Threads::Threads)
web_library(SDL2::SDL2 LIBS "${WEB_LIB}/libSDL2.a" INCLUDES "${WEB_INC}/SDL2")
web_library(SDL2_ttf::SDL2_ttf LIBS
  "${WEB_LIB}/libSDL2_ttf.a;${WEB_LIB}/libharfbuzz.a;${WEB_LIB}/libfreetype.a"
  INCLUDES "${WEB_INC}/SDL2")
web_library(SDL2_mixer::SDL2_mixer LIBS "${WEB_LIB}/libSDL2_mixer.a" INCLUDES "${WEB_INC}/SDL2")
web_library(PkgConfig::EPOXY)
web_library(PkgConfig::STB)
web_library(CURL::libcurl)
set(BULLET_INCLUDE_DIRS "${WEB_INC}/bullet")
set(BULLET_LIBRARIES "${WEB_LIB}/libBulletCollision.a;${WEB_LIB}/libLinearMath.a")

# The page's memory: a 20-level session uses about 23 MiB of it (5.7 MiB of stack and data,
# malloc's arena about 17), so it starts at 64 MiB and may still grow (a phone's larger
# pictures). A shared memory (threads) cannot move when it grows, so the browser reserves its
# maximum up front: 512 MiB rather than the default 2 GiB keeps that reservation possible in a
# phone's 32-bit browser.
set(TOLLBERRY_WEB_INITIAL_MEMORY 67108864 CACHE STRING "The web page's starting memory, bytes")
set(TOLLBERRY_WEB_MAXIMUM_MEMORY 536870912 CACHE STRING "The most the web page's memory grows to")

# What the page holds: the program, its content at the place an installed game keeps it, the
# fonts and icons where the system keeps them, and the ranking's flags at the size shown.
# The page is downloaded whole, so the text fonts keep only the scripts of the game's five
# languages (Latin with Vietnamese, Cyrillic) and the flags only those the ranking names.
function(tollberry_web_program target)
  find_program(PYFTSUBSET pyftsubset REQUIRED)
  find_program(PYTHON3 python3 REQUIRED)
  set(noto /usr/share/fonts/truetype/noto)
  set(packed_dir "${CMAKE_BINARY_DIR}/packed")
  set(made)
  foreach(weight Regular Bold)
    set(font "${packed_dir}/fonts/NotoSans-${weight}.ttf")
    add_custom_command(OUTPUT "${font}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${packed_dir}/fonts"
      COMMAND ${PYFTSUBSET} "${noto}/NotoSans-${weight}.ttf"
        "--unicodes=U+0020-024F,U+0300-036F,U+0400-04FF,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2190-21FF,U+2212,U+FFFD"
        "--layout-features=*" "--output-file=${font}"
      DEPENDS "${noto}/NotoSans-${weight}.ttf" VERBATIM)
    list(APPEND made "${font}")
    list(APPEND packed "${font}@${noto}/NotoSans-${weight}.ttf")
  endforeach()
  set(flags_stamp "${packed_dir}/flags.stamp")
  add_custom_command(OUTPUT "${flags_stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${packed_dir}/flags"
    COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/web/pack_flags.py"
      "${CMAKE_SOURCE_DIR}/content/data/countries.json" /usr/share/iso-flags-png-320x240
      "${packed_dir}/flags"
    COMMAND ${CMAKE_COMMAND} -E touch "${flags_stamp}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/pack_flags.py" "${CMAKE_SOURCE_DIR}/content/data/countries.json"
    VERBATIM)
  list(APPEND made "${flags_stamp}")
  list(APPEND packed "${packed_dir}/flags@/usr/share/iso-flags-png-320x240")
  # The icon font keeps only the icons the sources and content name (a few dozen of its two
  # thousand), with its stylesheet cut to match, at the places the system keeps them.
  set(icon_font /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
  set(icon_sheet /usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss)
  set(icons_dir "${packed_dir}/icons")
  file(GLOB_RECURSE icon_namers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/content/*.json")
  add_custom_command(OUTPUT "${icons_dir}/MaterialIcons-Regular.ttf" "${icons_dir}/_variables.scss"
    COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/web/pack_icons.py" ${PYFTSUBSET} "${icon_font}"
      "${icon_sheet}" "${icons_dir}/MaterialIcons-Regular.ttf" "${icons_dir}/_variables.scss"
      "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/content"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/pack_icons.py" "${icon_font}" "${icon_sheet}" ${icon_namers}
    VERBATIM)
  list(APPEND made "${icons_dir}/MaterialIcons-Regular.ttf" "${icons_dir}/_variables.scss")
  list(APPEND packed "${icons_dir}/MaterialIcons-Regular.ttf@${icon_font}"
    "${icons_dir}/_variables.scss@${icon_sheet}")
  add_custom_target(${target}_packed DEPENDS ${made})
  add_dependencies(${target} ${target}_packed)
  list(APPEND packed "${CMAKE_SOURCE_DIR}/content@/usr/share/tollberry")
  set(preload)
  foreach(p ${packed})
    list(APPEND preload "SHELL:--preload-file ${p}")
  endforeach()
  target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/web/stb_implementations.c"
    "${CMAKE_SOURCE_DIR}/web/dl_iterate_phdr.c")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/site")
  target_link_options(${target} PRIVATE ${WEB_COMPILE_FLAGS} ${preload}
    -sUSE_PTHREADS=1 -sPTHREAD_POOL_SIZE=4
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sINITIAL_MEMORY=${TOLLBERRY_WEB_INITIAL_MEMORY} -sALLOW_MEMORY_GROWTH=1
    -sMAXIMUM_MEMORY=${TOLLBERRY_WEB_MAXIMUM_MEMORY}
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lhtml5.js
    "SHELL:-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs','_malloc','_free','_mallinfo']"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','stringToUTF8','lengthBytesUTF8','HEAP8']"
    # SDL's audio resumes the page's audio context on the first touch with these (read from a
    # file: their dollar signs do not survive the generated makefiles).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
    -sMINIFY_HTML=0 -sENVIRONMENT=web,worker
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/fetch.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${made}
    "${CMAKE_SOURCE_DIR}/web/shell.html;${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/fetch.js")
endfunction()
