# What a Linux installation carries beside the programs, and the Debian package of all of it
# (tools/dev.sh package: cpack in build/release).
# - the manual pages quillan-cli(1) and quillan(1) and the bash completion, made at build time
#   by cli_docs from quillan-cli's command table and the tool's usage texts (the same texts
#   as --help), the pages compressed as Debian keeps them;
# - the AppStream metadata and the copyright file;
# - the package: its version from project(), its dependencies found by dpkg-shlibdeps in the
#   programs' shared libraries.
if(CMAKE_CROSSCOMPILING OR WIN32 OR NOT TARGET cli_docs OR NOT TARGET quillan-cli
   OR NOT TARGET quillan)
  return()
endif()
include(GNUInstallDirs)

set(QUILLAN_APPSTREAM_ID org.quillan.Quillan)

set(docs ${CMAKE_BINARY_DIR}/docs)
set(doc_outputs ${docs}/quillan-cli.1 ${docs}/quillan.1 ${docs}/quillan-cli.bash-completion)
add_custom_command(OUTPUT ${doc_outputs} ${docs}/quillan-cli.1.gz ${docs}/quillan.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
  COMMAND cli_docs ${docs}
  COMMAND gzip -9nkf ${docs}/quillan-cli.1 ${docs}/quillan.1
  DEPENDS cli_docs
  COMMENT "Manual pages and bash completion from quillan-cli's command table")
add_custom_target(quillan_docs ALL DEPENDS ${doc_outputs})

install(FILES ${docs}/quillan-cli.1.gz ${docs}/quillan.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs}/quillan-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quillan-cli)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillan.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${QUILLAN_APPSTREAM_ID}.metainfo.xml)
install(FILES ${PROJECT_SOURCE_DIR}/resources/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillan)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillan")
set(CPACK_PACKAGE_CONTACT "Quillan maintainers <maintainers@users.noreply.c-seed-43d27c06.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "encrypt and decrypt text with a password")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillan encrypts and decrypts text with a password in a small window: pick\n"
    "one of twenty ciphers, type the password and the text, and carry the result\n"
    "(a list of numbers, or a text of letters and digits) around by copy and\n"
    "paste. quillan-cli does the same on the command line and runs the crypto\n"
    "library's commands: Base64, digests, a zlib container, file encryption and\n"
    "RSA signatures.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
