# The library package: the public header, the core library (static,
# position-independent), deckpropConfig.cmake with its version file (the
# target deckprop::core) and deckprop.pc, in the install component
# "development"; the Debian package (CPack) holds the programs' component
# alone.
set(DECKPROP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/deckprop)
install(FILES include/deckprop/deckprop.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/deckprop COMPONENT development)
# The archive as the compiler made it; with link-time optimisation it also
# holds the machine code (-ffat-lto-objects), so any linker takes it.
install(FILES $<TARGET_FILE:deckprop_core> RENAME libdeckprop.a
  DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
if(DECKPROP_LTO)
  target_compile_options(deckprop_core PRIVATE -ffat-lto-objects)
endif()
include(CMakePackageConfigHelpers)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/deckpropConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/deckpropConfig.cmake
  INSTALL_DESTINATION ${DECKPROP_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/package/deckpropConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/deckpropConfig.cmake
  ${PROJECT_BINARY_DIR}/package/deckpropConfigVersion.cmake
  DESTINATION ${DECKPROP_CMAKE_DIR} COMPONENT development)
# deckprop.pc, its prefix found from where it is installed, so that
# `cmake --install --prefix` and DESTDIR may move it.
file(RELATIVE_PATH DECKPROP_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
configure_file(${PROJECT_SOURCE_DIR}/cmake/deckprop.pc.in
  ${PROJECT_BINARY_DIR}/package/deckprop.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/deckprop.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
# The Debian package is the programs and the manual page.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};deckprop;Unspecified;/")
