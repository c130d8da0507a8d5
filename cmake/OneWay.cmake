# The compiler-resolved check of docs/one-way.md (tests/platform/OneWayByAstTests.cpp): a part of the tests, built
# only where clang's and LLVM's development files are (Debian's clang-14, libclang-14-dev and llvm-14-dev) and the
# build runs on ninja. KINLOOM_ONEWAY says whether it is wanted: AUTO takes it where it can be built and says in one
# line when it is left out, ON insists (scripts/test and CI), OFF leaves it out. The program never needs it.
#
# Each unit is read with clang's own libraries once its target is compiled (kinloom-oneway-check unit), as a step of
# the build run again only when the unit's object is made again (the compiler read a changed file, or its command
# changed) or the check changes; the files the compiler read for the unit are those ninja recorded for its object. The
# test gathers what the steps kept. A plan step (kinloom-oneway-check plan) writes each unit's arguments and the
# precompiled headers of Qt, the standard library and GoogleTest the units are read over, one for each kind of unit,
# each only when what it is made of changes.
#
# KINLOOM_ONEWAY_PROGRAM: a check already built to use instead of building one (a test's own small build).
set(KINLOOM_ONEWAY AUTO CACHE STRING "The one-way check of the tests: AUTO, ON or OFF")
set_property(CACHE KINLOOM_ONEWAY PROPERTY STRINGS AUTO ON OFF)
set(KINLOOM_ONEWAY_PROGRAM "" CACHE FILEPATH "A one-way check already built, to use instead of building one")
set(KINLOOM_ONEWAY_DIR ${CMAKE_BINARY_DIR}/oneway)
set(KINLOOM_ONEWAY_ENABLED OFF)

# Why the check cannot be built here, in `out` (empty when it can); sets what building it needs in the caller.
function(kinloom_oneway_missing out)
  if(NOT CMAKE_GENERATOR MATCHES "Ninja")
    set(${out} "it reads what ninja recorded of each compile, and the build uses ${CMAKE_GENERATOR}" PARENT_SCOPE)
    return()
  endif()
  if(KINLOOM_ONEWAY_PROGRAM)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  find_program(KINLOOM_LLVM_CONFIG NAMES llvm-config-14 llvm-config)
  if(NOT KINLOOM_LLVM_CONFIG)
    set(${out} "llvm-config (llvm-14-dev) is not installed" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --includedir OUTPUT_VARIABLE include OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --libdir OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --bindir OUTPUT_VARIABLE bindir OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS ${include}/clang/Tooling/Tooling.h)
    set(${out} "clang's headers (libclang-14-dev) are not installed" PARENT_SCOPE)
    return()
  endif()
  # clang's and LLVM's libraries linked in, into a program that is not position-independent: the start-up of a
  # shared libLLVM, or of a position-independent program of its size (its relocations), would cost each unit's step
  # more than reading a small unit does.
  set(static "")
  foreach(lib clangTooling clangFrontend clangDriver clangSerialization clangParse clangSema clangEdit clangAnalysis
      clangASTMatchers clangAST clangLex clangBasic clangToolingCore clangRewrite clangAPINotes)
    find_library(KINLOOM_${lib} NAMES lib${lib}.a PATHS ${libdir} NO_DEFAULT_PATH)
    if(NOT KINLOOM_${lib})
      set(${out} "clang's library ${lib} (libclang-14-dev) is not installed" PARENT_SCOPE)
      return()
    endif()
    list(APPEND static ${KINLOOM_${lib}})
  endforeach()
  execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --link-static --libfiles core support option frontendopenmp mc
      mcparser bitreader profiledata binaryformat remarks bitstreamreader demangle textapi object debuginfodwarf
    OUTPUT_VARIABLE llvm_static OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(${out} "LLVM's static libraries (llvm-14-dev) are not installed" PARENT_SCOPE)
    return()
  endif()
  separate_arguments(llvm_static UNIX_COMMAND "${llvm_static}")
  # clang's own headers (stddef.h, the intrinsics) beside its libraries.
  set(resource ${libdir}/clang/${version})
  if(NOT EXISTS ${resource}/include/stddef.h)
    set(${out} "clang's resource folder ${resource} holds no stddef.h" PARENT_SCOPE)
    return()
  endif()
  set(KINLOOM_LLVM_INCLUDE ${include} PARENT_SCOPE)
  set(KINLOOM_CLANG_STATIC ${static} PARENT_SCOPE)
  set(KINLOOM_LLVM_STATIC ${llvm_static} PARENT_SCOPE)
  set(KINLOOM_CLANG_RESOURCE_DIR ${resource} PARENT_SCOPE)
  set(KINLOOM_CLANG_PROGRAM ${bindir}/clang++ PARENT_SCOPE)
  set(${out} "" PARENT_SCOPE)
endfunction()

if(NOT KINLOOM_ONEWAY STREQUAL "OFF")
  kinloom_oneway_missing(missing)
  if(missing AND KINLOOM_ONEWAY STREQUAL "ON")
    message(FATAL_ERROR "KINLOOM_ONEWAY is ON, but the one-way check of the tests cannot be built: ${missing}")
  elseif(missing)
    message(STATUS "The one-way check of the tests is left out: ${missing}")
  else()
    set(KINLOOM_ONEWAY_ENABLED ON)
  endif()
else()
  message(STATUS "The one-way check of the tests is left out (KINLOOM_ONEWAY is OFF)")
endif()

if(KINLOOM_ONEWAY_ENABLED AND KINLOOM_ONEWAY_PROGRAM)
  add_executable(kinloom-oneway-check IMPORTED)
  set_target_properties(kinloom-oneway-check PROPERTIES IMPORTED_LOCATION ${KINLOOM_ONEWAY_PROGRAM})
elseif(KINLOOM_ONEWAY_ENABLED)
  find_package(Threads REQUIRED)
  set(oneway_sources ${PROJECT_SOURCE_DIR}/tests/oneway/OneWayCheck.cpp ${PROJECT_SOURCE_DIR}/tests/oneway/OneWayRules.cpp
    ${PROJECT_SOURCE_DIR}/tests/oneway/OneWayRules.h ${PROJECT_SOURCE_DIR}/tests/oneway/UnitText.cpp
    ${PROJECT_SOURCE_DIR}/tests/oneway/UnitText.h ${PROJECT_SOURCE_DIR}/tests/oneway/ShellWords.h)
  add_custom_command(OUTPUT ${KINLOOM_ONEWAY_DIR}/version/OneWayVersion.h
    COMMAND ${CMAKE_COMMAND} -DOUT=${KINLOOM_ONEWAY_DIR}/version/OneWayVersion.h "-DSOURCES=${oneway_sources}"
      -P ${PROJECT_SOURCE_DIR}/cmake/OneWayVersion.cmake
    DEPENDS ${oneway_sources} ${PROJECT_SOURCE_DIR}/cmake/OneWayVersion.cmake VERBATIM)
  add_executable(kinloom-oneway-check ${oneway_sources} ${KINLOOM_ONEWAY_DIR}/version/OneWayVersion.h)
  set_target_properties(kinloom-oneway-check PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE OFF
    # clang's libraries are built without run-time type information; and a sanitizer build's checks would only slow
    # the reading of every unit, not check the program. C++17: clang 14 cannot compile its own JSON header as C++20
    # over GCC 12's library, and a sanitizer build compiles with clang.
    CXX_STANDARD 17
    COMPILE_OPTIONS "-fno-rtti;-Wall;-Wextra;-Wno-unused-parameter;-Wno-nonnull"
    LINK_OPTIONS "-no-pie;-static-libstdc++;-static-libgcc")
  target_include_directories(kinloom-oneway-check SYSTEM PRIVATE ${KINLOOM_LLVM_INCLUDE})
  target_include_directories(kinloom-oneway-check PRIVATE ${KINLOOM_ONEWAY_DIR}/version)
  target_compile_definitions(kinloom-oneway-check PRIVATE KINLOOM_CLANG_RESOURCE_DIR="${KINLOOM_CLANG_RESOURCE_DIR}"
    KINLOOM_CLANG_PROGRAM="${KINLOOM_CLANG_PROGRAM}")
  target_link_libraries(kinloom-oneway-check PRIVATE -Wl,--start-group ${KINLOOM_CLANG_STATIC} ${KINLOOM_LLVM_STATIC}
    -Wl,--end-group -Wl,--gc-sections z tinfo Threads::Threads ${CMAKE_DL_LIBS})
  # clang makes and frees a great many small records as it reads a unit: mimalloc does that with a third less
  # processor time than the C library's allocator, most of it the system's.
  find_library(KINLOOM_ONEWAY_ALLOCATOR NAMES mimalloc)
  if(KINLOOM_ONEWAY_ALLOCATOR)
    target_link_options(kinloom-oneway-check PRIVATE "LINKER:--push-state,--no-as-needed" ${KINLOOM_ONEWAY_ALLOCATOR}
      "LINKER:--pop-state")
    target_compile_definitions(kinloom-oneway-check PRIVATE KINLOOM_ONEWAY_MIMALLOC)
  endif()
endif()

# Every target of `dir` and the folders below it.
function(kinloom_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kinloom_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# One step of the build for each unit of the program and its tests, its result in oneway/units/<target>/<source>.result,
# run once the unit's target is compiled; and a target of them for each target (kinloom_oneway_<target>), all of them in
# kinloom_oneway.
function(kinloom_oneway_results)
  if(NOT KINLOOM_ONEWAY_ENABLED)
    return()
  endif()
  set(plan_stamp ${KINLOOM_ONEWAY_DIR}/pch/stamp)
  add_custom_command(OUTPUT ${plan_stamp}
    COMMAND kinloom-oneway-check plan --build ${CMAKE_BINARY_DIR} --root ${PROJECT_SOURCE_DIR}
      --out-dir ${KINLOOM_ONEWAY_DIR}/pch --stamp ${plan_stamp} --depfile ${plan_stamp}.d
    DEPENDS kinloom-oneway-check ${CMAKE_BINARY_DIR}/compile_commands.json
    DEPFILE ${plan_stamp}.d
    COMMENT "Planning the one-way check's reading of each unit" VERBATIM)
  add_custom_target(kinloom_oneway_plan DEPENDS ${plan_stamp})
  add_custom_target(kinloom_oneway ALL)
  kinloom_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
        OR target STREQUAL "kinloom-oneway-check")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(own "")
    foreach(source ${sources})
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE absolute)
      cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
      if(NOT relative MATCHES "^(src|tests)/" OR relative MATCHES "^tests/oneway/")
        continue()
      endif()
      get_source_file_property(header_only ${absolute} HEADER_FILE_ONLY)
      if(header_only)
        continue()
      endif()
      # A source compiled for several targets (the test support) is read with each one's command.
      set(result ${KINLOOM_ONEWAY_DIR}/units/${target}/${relative}.result)
      list(APPEND own ${result})
      add_custom_command(OUTPUT ${result}
        COMMAND kinloom-oneway-check unit --build ${CMAKE_BINARY_DIR} --root ${PROJECT_SOURCE_DIR}
          --pch-dir ${KINLOOM_ONEWAY_DIR}/pch --args ${KINLOOM_ONEWAY_DIR}/commands/${target}/${relative}.args
          --out ${result} --depfile ${result}.d ${absolute}
        DEPENDS kinloom-oneway-check ${absolute}
        DEPFILE ${result}.d
        COMMENT "Reading ${relative} for a second way" VERBATIM)
    endforeach()
    if(own)
      # Each unit is read after its target is compiled (ninja has recorded what the compiler read for it) and
      # after the plan; neither is a reason to read it again (an order, not a dependency).
      add_custom_target(kinloom_oneway_${target} DEPENDS ${own})
      add_dependencies(kinloom_oneway_${target} ${target} kinloom_oneway_plan)
      add_dependencies(kinloom_oneway kinloom_oneway_${target})
    endif()
  endforeach()
endfunction()
