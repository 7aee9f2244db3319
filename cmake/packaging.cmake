# Installing and packaging: the programs and tools in bin/, the manual pages,
# the desktop entry, an icon drawn by the lab, and a .deb through CPack.
# The programs' own install rules sit beside their targets in the root file;
# the .deb moves bin/ to games/, as Debian keeps a games package's programs.
include(GNUInstallDirs)

find_program(GZIP_PROGRAM gzip REQUIRED)

# dpkg and lintian expect 0755 directories whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(VANTREL_DEB_RELEASE 1)
set(vantrel_package_dir ${PROJECT_BINARY_DIR}/packaging)
set(vantrel_package_files)

# Copies a file into the build's packaging folder and gzips it there; -n keeps
# the name and time out of the header so that the package is reproducible.
function(vantrel_gzip source name)
  set(output ${vantrel_package_dir}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${vantrel_package_dir}/${name}
    COMMAND ${GZIP_PROGRAM} -9nf ${vantrel_package_dir}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(vantrel_package_files ${vantrel_package_files} ${output} PARENT_SCOPE)
endfunction()

# ---------------------------------------------------------------- the tools
# The sweep and plot scripts go beside the programs under their installed names.
install(PROGRAMS tools/sweep DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vantrel-sweep)
install(PROGRAMS tools/plot DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vantrel-plot)

# ---------------------------------------------------------------- manual pages
# Each page's footer takes the project's version.
set(vantrel_pages vantrel-lab vantrel-sweep vantrel-plot)
if(TARGET vantrel)
  list(APPEND vantrel_pages vantrel)
endif()
foreach(page ${vantrel_pages})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.6 ${vantrel_package_dir}/${page}.6.in @ONLY)
  vantrel_gzip(${vantrel_package_dir}/${page}.6.in ${page}.6)
  install(FILES ${vantrel_package_dir}/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
# The world file's format, a section 5 page.
configure_file(${PROJECT_SOURCE_DIR}/man/vantrel-world.5 ${vantrel_package_dir}/vantrel-world.5.in @ONLY)
vantrel_gzip(${vantrel_package_dir}/vantrel-world.5.in vantrel-world.5)
install(FILES ${vantrel_package_dir}/vantrel-world.5.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)

# ---------------------------------------------------------------- desktop entry and icon
# The icon is a small seeded world, so it is drawn anew whenever the world's
# rules change. The desktop icon directories take square sizes only; a 320x200
# picture belongs in pixmaps, where any size is looked up.
if(TARGET vantrel)
  set(icon ${vantrel_package_dir}/vantrel.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND vantrel-lab --seed 7 --adapter cga --bugs 30 --ticks 1000 --png ${icon}
    DEPENDS vantrel-lab
    COMMENT "Drawing the icon"
    VERBATIM)
  list(APPEND vantrel_package_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

# ---------------------------------------------------------------- Debian documents
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${vantrel_package_dir}/changelog.Debian.in @ONLY)
vantrel_gzip(${vantrel_package_dir}/changelog.Debian.in changelog.Debian)
install(FILES ${vantrel_package_dir}/changelog.Debian.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(vantrel_package_files ALL DEPENDS ${vantrel_package_files})

# ---------------------------------------------------------------- the .deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "VANTREL team")
set(CPACK_PACKAGE_CONTACT "VANTREL team <vantrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "artificial-life simulation of bugs that evolve as they graze")
set(CPACK_PACKAGE_DESCRIPTION
  "A population of up to 100 bugs lives on a graphics screen whose pixels are
bacteria. Each bug steps, eats, splits when old and well fed, and starves when
it finds no food; over the generations selection shapes the six genes that
weigh its turns. A short dialog in the terminal sets the population and how
the bacteria grow back, then the world runs in a window.

The package also holds vantrel-lab, which runs the world headless from a seed
and writes dumps, CSV series, summaries and PNG pictures, and two tools for
experiments: vantrel-sweep runs many seeded runs through GNU parallel and
gathers their summaries, and vantrel-plot draws a run or a sweep as a chart.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VANTREL_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_games.cmake)
# Library dependencies come from the binaries themselves, as Debian names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tools' own needs: the sweep runs on GNU parallel, the plot on matplotlib.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "parallel, python3, python3-matplotlib")
include(CPack)
