# The compiler-resolved check of docs/one-way.md (tests/platform/OneWayByAstTests.cpp) reads every unit the build
# compiles with clang's own libraries, once: each unit is a step of the build (kinloom-oneway-check unit), run again
# only when the unit, a file it includes or the check itself changes, and the test gathers what the steps kept. The
# units are read over precompiled headers of Qt, the standard library and GoogleTest, one for each kind of unit,
# made by the check itself (kinloom-oneway-check pch) and remade only when what they are made of changes.
find_program(KINLOOM_LLVM_CONFIG NAMES llvm-config-14 llvm-config REQUIRED)
execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --includedir OUTPUT_VARIABLE KINLOOM_LLVM_INCLUDE
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --libdir OUTPUT_VARIABLE KINLOOM_LLVM_LIBDIR
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --version OUTPUT_VARIABLE KINLOOM_LLVM_VERSION
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# clang's and LLVM's libraries linked in, into a program that is not position-independent: the start-up of a shared
# libLLVM, or of a position-independent program of its size (its relocations), would cost each unit's step more than
# reading a small unit does.
set(KINLOOM_CLANG_STATIC "")
foreach(lib clangTooling clangFrontend clangDriver clangSerialization clangParse clangSema clangEdit clangAnalysis
    clangASTMatchers clangAST clangLex clangBasic clangToolingCore clangRewrite clangAPINotes)
  find_library(KINLOOM_${lib} NAMES lib${lib}.a PATHS ${KINLOOM_LLVM_LIBDIR} NO_DEFAULT_PATH REQUIRED)
  list(APPEND KINLOOM_CLANG_STATIC ${KINLOOM_${lib}})
endforeach()
execute_process(COMMAND ${KINLOOM_LLVM_CONFIG} --link-static --libfiles core support option frontendopenmp mc mcparser
    bitreader profiledata binaryformat remarks bitstreamreader demangle textapi object debuginfodwarf
  OUTPUT_VARIABLE KINLOOM_LLVM_STATIC OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(KINLOOM_LLVM_STATIC UNIX_COMMAND "${KINLOOM_LLVM_STATIC}")
# clang's own headers (stddef.h, the intrinsics) beside its libraries.
set(KINLOOM_CLANG_RESOURCE_DIR ${KINLOOM_LLVM_LIBDIR}/clang/${KINLOOM_LLVM_VERSION})
if(NOT EXISTS ${KINLOOM_CLANG_RESOURCE_DIR}/include/stddef.h)
  message(FATAL_ERROR "clang's resource folder ${KINLOOM_CLANG_RESOURCE_DIR} holds no stddef.h")
endif()

find_package(Threads REQUIRED)
set(oneway_sources ${PROJECT_SOURCE_DIR}/tests/oneway/OneWayCheck.cpp ${PROJECT_SOURCE_DIR}/tests/oneway/OneWayRules.cpp
  ${PROJECT_SOURCE_DIR}/tests/oneway/OneWayRules.h ${PROJECT_SOURCE_DIR}/tests/oneway/ShellWords.h)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/oneway/version/OneWayVersion.h
  COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR}/oneway/version/OneWayVersion.h "-DSOURCES=${oneway_sources}"
    -P ${PROJECT_SOURCE_DIR}/cmake/OneWayVersion.cmake
  DEPENDS ${oneway_sources} ${PROJECT_SOURCE_DIR}/cmake/OneWayVersion.cmake VERBATIM)
add_executable(kinloom-oneway-check ${oneway_sources} ${CMAKE_BINARY_DIR}/oneway/version/OneWayVersion.h)
set_target_properties(kinloom-oneway-check PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE OFF
  # clang's libraries are built without run-time type information; and a sanitizer build's checks would only slow
  # the reading of every unit, not check the program. C++17: clang 14 cannot compile its own JSON header as C++20
  # over GCC 12's library, and a sanitizer build compiles with clang.
  CXX_STANDARD 17
  COMPILE_OPTIONS "-fno-rtti;-Wall;-Wextra;-Wno-unused-parameter;-Wno-nonnull" LINK_OPTIONS "-no-pie")
target_include_directories(kinloom-oneway-check SYSTEM PRIVATE ${KINLOOM_LLVM_INCLUDE})
target_include_directories(kinloom-oneway-check PRIVATE ${CMAKE_BINARY_DIR}/oneway/version)
target_compile_definitions(kinloom-oneway-check PRIVATE KINLOOM_CLANG_RESOURCE_DIR="${KINLOOM_CLANG_RESOURCE_DIR}")
target_link_libraries(kinloom-oneway-check PRIVATE -Wl,--start-group ${KINLOOM_CLANG_STATIC} ${KINLOOM_LLVM_STATIC}
  -Wl,--end-group -Wl,--gc-sections z tinfo Threads::Threads ${CMAKE_DL_LIBS})

set(KINLOOM_ONEWAY_DIR ${CMAKE_BINARY_DIR}/oneway)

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

# One step of the build for each unit of the program and its tests: its result in oneway/units/<source>.result.
function(kinloom_oneway_results)
  set(pch_stamp ${KINLOOM_ONEWAY_DIR}/pch/stamp)
  add_custom_command(OUTPUT ${pch_stamp}
    COMMAND kinloom-oneway-check pch --build ${CMAKE_BINARY_DIR} --root ${PROJECT_SOURCE_DIR}
      --out-dir ${KINLOOM_ONEWAY_DIR}/pch --stamp ${pch_stamp} --depfile ${pch_stamp}.d
    DEPENDS kinloom-oneway-check ${CMAKE_BINARY_DIR}/compile_commands.json
    DEPFILE ${pch_stamp}.d
    COMMENT "Making the precompiled headers the one-way check reads units over" VERBATIM)
  kinloom_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(results "")
  set(autogen "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target STREQUAL "kinloom-oneway-check")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      list(APPEND autogen ${target}_autogen)
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE absolute)
      cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
      if(NOT relative MATCHES "^(src|tests)/" OR relative MATCHES "^tests/oneway/")
        continue()
      endif()
      set(result ${KINLOOM_ONEWAY_DIR}/units/${relative}.result)
      if(result IN_LIST results)
        continue() # a source compiled into two targets (the test support): its unit is read once
      endif()
      list(APPEND results ${result})
      add_custom_command(OUTPUT ${result}
        COMMAND kinloom-oneway-check unit --build ${CMAKE_BINARY_DIR} --root ${PROJECT_SOURCE_DIR}
          --pch-dir ${KINLOOM_ONEWAY_DIR}/pch --args ${KINLOOM_ONEWAY_DIR}/commands/${relative}.args --out ${result}
          --depfile ${result}.d ${absolute}
        DEPENDS kinloom-oneway-check ${absolute} ${pch_stamp}
        DEPFILE ${result}.d
        COMMENT "Reading ${relative} for a second way" VERBATIM)
    endforeach()
  endforeach()
  add_custom_target(kinloom_oneway ALL DEPENDS ${results})
  if(autogen)
    add_dependencies(kinloom_oneway ${autogen})
  endif()
endfunction()
