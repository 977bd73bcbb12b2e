# Install rules of the targets listed in TIRVAK_INSTALL_TARGETS, the public
# headers, a pkg-config file and a CMake package config:
#
#   find_package(tirvak)        gives tirvak::talv (static), tirvak::talv_shared
#                               and tirvak_LEXICON_DIR
#   pkg-config tirvak           -ltalv; --variable=lexicondir
#
# Both files find the prefix from where they lie, so an installed tree can be
# moved (or installed with --prefix) and still be found whole.
include(CMakePackageConfigHelpers)

set(TIRVAK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/tirvak)
set(TIRVAK_INSTALL_LEXICONDIR ${CMAKE_INSTALL_DATADIR}/tirvak)

# A listed target that this configuration does not build (a program under
# TIRVAK_BUILD_TOOLS=OFF) is left out.
set(TIRVAK_BUILT_INSTALL_TARGETS "")
foreach(target IN LISTS TIRVAK_INSTALL_TARGETS)
  if(TARGET ${target})
    list(APPEND TIRVAK_BUILT_INSTALL_TARGETS ${target})
  endif()
endforeach()
install(TARGETS ${TIRVAK_BUILT_INSTALL_TARGETS} EXPORT tirvakTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/tirvak DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

install(EXPORT tirvakTargets NAMESPACE tirvak:: DESTINATION ${TIRVAK_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tirvakConfig.cmake.in
  ${CMAKE_BINARY_DIR}/tirvakConfig.cmake
  INSTALL_DESTINATION ${TIRVAK_INSTALL_CMAKEDIR}
  PATH_VARS TIRVAK_INSTALL_LEXICONDIR)
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/tirvakConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/tirvakConfig.cmake ${CMAKE_BINARY_DIR}/tirvakConfigVersion.cmake
  DESTINATION ${TIRVAK_INSTALL_CMAKEDIR})

# pkg-config: the prefix as seen from the .pc file's own directory.
file(RELATIVE_PATH TIRVAK_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" TIRVAK_PC_TO_PREFIX "${TIRVAK_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tirvak.pc.in ${CMAKE_BINARY_DIR}/tirvak.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tirvak.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
