# One core library (files at the subsystem's root and its sub-folders but ui/) and one ui library
# (files under ui/) per subsystem folder. Sources are globbed, so a new file needs no edit here.

# Subsystems in layer order: a library may use only those before it.
set(KINLOOM_SUBSYSTEMS platform model shell diagrams editor gedcom sources pictures tools reports merge publishing)
set(KINLOOM_CORE_LIBS "")
set(KINLOOM_UI_LIBS "")

function(kinloom_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER files EXCLUDE REGEX "^${dir}/ui/")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Moc must see a header that appears in an already configured tree (a new file, a merge): the globbed headers are
# named as inputs of the target's moc step, so a header newer than its last run runs it again.
function(kinloom_moc_watches target)
  set(headers ${ARGN})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  if(headers)
    set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${headers})
  endif()
endfunction()

function(kinloom_subsystem sub)
  set(dir ${CMAKE_SOURCE_DIR}/src/${sub})
  kinloom_sources(core_srcs ${dir})
  file(GLOB_RECURSE ui_srcs CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)

  # Core libraries see Qt Core and Gui only: no Widgets include path, no Widgets link.
  if(core_srcs)
    add_library(kinloom_${sub} STATIC ${core_srcs})
    kinloom_moc_watches(kinloom_${sub} ${core_srcs})
    target_include_directories(kinloom_${sub} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(kinloom_${sub} PUBLIC Qt6::Core Qt6::Gui ${KINLOOM_CORE_LIBS})
    if(sub STREQUAL "platform")
      target_link_libraries(kinloom_${sub} PUBLIC SQLite::SQLite3)
    endif()
    if(sub STREQUAL "model")
      target_link_libraries(kinloom_${sub} PUBLIC ICU::uc ICU::i18n)
    endif()
    if(sub STREQUAL "shell")
      target_link_libraries(kinloom_${sub} PUBLIC PkgConfig::HUNSPELL)
    endif()
    if(sub STREQUAL "pictures")
      # Thumbnails are decoded on worker threads; picture metadata is read with exiv2.
      target_link_libraries(kinloom_${sub} PUBLIC Qt6::Concurrent PkgConfig::EXIV2)
    endif()
    target_compile_definitions(kinloom_${sub} PUBLIC QT_NO_KEYWORDS KINLOOM_VERSION="${PROJECT_VERSION}")
    list(APPEND KINLOOM_CORE_LIBS kinloom_${sub})
    set(KINLOOM_CORE_LIBS ${KINLOOM_CORE_LIBS} PARENT_SCOPE)
  endif()
  if(ui_srcs)
    add_library(kinloom_${sub}_ui STATIC ${ui_srcs})
    kinloom_moc_watches(kinloom_${sub}_ui ${ui_srcs})
    target_link_libraries(kinloom_${sub}_ui PUBLIC ${KINLOOM_CORE_LIBS} ${KINLOOM_UI_LIBS} Qt6::Widgets Qt6::PrintSupport)
    if(sub STREQUAL "shell")
      # The update check; HTTPS through Qt's OpenSSL backend.
      target_link_libraries(kinloom_${sub}_ui PUBLIC Qt6::Network)
    endif()
    list(APPEND KINLOOM_UI_LIBS kinloom_${sub}_ui)
    set(KINLOOM_UI_LIBS ${KINLOOM_UI_LIBS} PARENT_SCOPE)
  endif()
endfunction()

# The ASAN_OPTIONS of a test binary that can drive Qt WebEngine in the sanitizer build: one that links the web pages'
# and map windows (kinloom_publishing_ui), directly or through the whole program, whose walks open every window of
# the menus. Qt WebEngine's own libraries, built without the sanitizer, free objects in WebContentsAdapter's
# destructor with a sized delete whose size is not the one they were made with; AddressSanitizer reports that as
# new-delete-type-mismatch, a fault inside the library, not in our code. Its suppressions file cannot silence that
# report by library, so the tests of those binaries run without that one check (appended to the ASAN_OPTIONS that
# scripts/test --sanitize sets); every other check stays on in them, and every check in all other binaries.
set(KINLOOM_WEBENGINE_ASAN "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")

# Whether `target` links Qt WebEngine's windows: the publishing windows' library or the whole program.
function(kinloom_links_webengine target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(links FALSE)
  foreach(lib kinloom_publishing_ui kinloom_app)
    if(lib IN_LIST libs)
      set(links TRUE)
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Every test has a time limit of its own (its TIMEOUT), wherever the suite is run: a plain ctest too. The test binary
# is told the same limit (--kinloom-time-limit, tests/support/TestSupport.h) and, a little before it, names what
# the test stood in and ends; ctest's own limit only ends what that could not. The walks over every window take
# longest: their binary's tests get KINLOOM_WALK_SECONDS.
set(KINLOOM_TEST_SECONDS 600)
set(KINLOOM_WALK_SECONDS 900)

# Hands a GoogleTest binary's tests to ctest, each run on Qt's offscreen platform (or the ENVIRONMENT given) within
# SECONDS (KINLOOM_TEST_SECONDS by default); EXCLUDE names tests (a GoogleTest filter) that the caller hands over
# itself, FILTER the only tests handed over.
function(kinloom_discover_tests target)
  cmake_parse_arguments(arg "" "EXCLUDE;FILTER;SECONDS;ENVIRONMENT" "" ${ARGN})
  if(NOT arg_SECONDS)
    set(arg_SECONDS ${KINLOOM_TEST_SECONDS})
  endif()
  if(NOT arg_ENVIRONMENT)
    set(arg_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set(filter "")
  if(arg_EXCLUDE)
    set(filter TEST_FILTER "-${arg_EXCLUDE}")
  elseif(arg_FILTER)
    set(filter TEST_FILTER "${arg_FILTER}")
  endif()
  set(properties ENVIRONMENT "${arg_ENVIRONMENT}" TIMEOUT ${arg_SECONDS})
  set(webengine FALSE)
  if(KINLOOM_SANITIZE)
    kinloom_links_webengine(${target} webengine)
  endif()
  if(webengine)
    list(APPEND properties ENVIRONMENT_MODIFICATION "${KINLOOM_WEBENGINE_ASAN}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${filter} EXTRA_ARGS --kinloom-time-limit=${arg_SECONDS}
    PROPERTIES ${properties})
endfunction()

# One GoogleTest binary per library: tests/<sub>/*.cpp for the core library, tests/<sub>/ui/*.cpp for the ui one.
function(kinloom_tests sub)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${sub})
  kinloom_sources(core_tests ${dir})
  file(GLOB_RECURSE ui_tests CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  # From the shell up, each test starts from the program's first-run defaults (tests/support/TestSupport.h).
  list(FIND KINLOOM_SUBSYSTEMS ${sub} layer)
  list(FIND KINLOOM_SUBSYSTEMS shell shell_layer)
  set(first_run "")
  if(layer GREATER_EQUAL shell_layer)
    set(first_run ${CMAKE_SOURCE_DIR}/tests/support/FirstRunDefaults.cpp)
  endif()
  if(core_tests AND TARGET kinloom_${sub})
    add_executable(kinloom_${sub}_tests ${core_tests} ${first_run})
    target_link_libraries(kinloom_${sub}_tests PRIVATE kinloom_${sub} kinloom_test_support GTest::gmock)
    kinloom_use_allocator(kinloom_${sub}_tests)
    # KINLOOM_<sub>_TESTS_DISCOVERY: what the caller says of handing them over (EXCLUDE of those it hands over itself)
    kinloom_discover_tests(kinloom_${sub}_tests ${KINLOOM_${sub}_TESTS_DISCOVERY})
  endif()
  if(ui_tests AND TARGET kinloom_${sub}_ui)
    add_executable(kinloom_${sub}_ui_tests ${ui_tests} ${first_run})
    target_link_libraries(kinloom_${sub}_ui_tests PRIVATE kinloom_${sub}_ui kinloom_test_support_ui GTest::gmock)
    kinloom_use_allocator(kinloom_${sub}_ui_tests)
    kinloom_discover_tests(kinloom_${sub}_ui_tests)
  endif()
endfunction()
