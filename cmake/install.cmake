# What an installation holds (scripts/package.sh makes the Debian package of it): the programs,
# libShellVlx in a folder of the program's own (no other program links it) with the command the
# file managers run, the desktop entries, the message file type, the icon, the AppStream
# metainfo and the file managers' actions.
include(GNUInstallDirs)
set(PLUMEROC_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/plumeroc)
set_target_properties(shellvlx PROPERTIES INSTALL_RPATH "\$ORIGIN/../${PLUMEROC_PRIVATE_LIBDIR}")
install(TARGETS plumeroc-cli shellvlx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ShellVlx LIBRARY DESTINATION ${PLUMEROC_PRIVATE_LIBDIR})
if(TARGET plumeroc)
  install(TARGETS plumeroc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
set(data ${PROJECT_SOURCE_DIR}/data)
set(share ${CMAKE_INSTALL_DATADIR})
install(FILES ${data}/plumeroc.desktop ${data}/plumeroc-message.desktop DESTINATION ${share}/applications)
install(FILES ${data}/plumeroc.xml DESTINATION ${share}/mime/packages)
install(FILES ${data}/plumeroc.svg DESTINATION ${share}/icons/hicolor/scalable/apps)
install(FILES ${data}/fr.plumeroc.Plumeroc.metainfo.xml DESTINATION ${share}/metainfo)
install(FILES ${data}/filemanagers/plumeroc-send-by-mail.desktop DESTINATION ${share}/kio/servicemenus)
install(FILES ${data}/filemanagers/plumeroc-send-by-mail.nemo_action DESTINATION ${share}/nemo/actions)
# Nautilus and Thunar keep their actions per user: a script and an action to copy.
install(PROGRAMS "${data}/filemanagers/Envoyer par e-mail" DESTINATION ${share}/plumeroc/nautilus-scripts)
install(FILES ${data}/filemanagers/thunar-uca.xml DESTINATION ${share}/plumeroc/thunar)
