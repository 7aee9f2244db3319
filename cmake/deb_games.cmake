# Run by CPack between staging and packing: a Debian games package keeps its
# programs in /usr/games, where the plain install puts them in bin/.
set(prefix "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(CPACK_GENERATOR STREQUAL "DEB" AND IS_DIRECTORY "${prefix}/bin" AND NOT EXISTS "${prefix}/games")
  file(RENAME "${prefix}/bin" "${prefix}/games")
endif()
