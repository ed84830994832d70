# The game framework every module shares, built from framework/ (its folders and its root files).
set(FRAMEWORK_DIR ${PROJECT_SOURCE_DIR}/framework)
file(GLOB_RECURSE FRAMEWORK_SOURCES CONFIGURE_DEPENDS ${FRAMEWORK_DIR}/*.cpp)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
add_library(framework STATIC ${FRAMEWORK_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(framework PUBLIC ${FRAMEWORK_DIR})
target_link_libraries(framework PUBLIC rt_media PkgConfig::SODIUM)
